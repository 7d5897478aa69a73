/*
 * Turns the platform's time zones into the entries of a selection list. platformZones() reads each
 * zone's offset, name and reference-year transitions, groupTimeZones() gathers alike zones, and
 * groupAndLabelZones() sorts the groups and writes their labels. Groups hold pointers into the
 * caller's zone vector, so that vector must stay alive and unchanged while they are used; the
 * final labels and ids are copies. The long names sit in a process-wide cache behind a mutex,
 * while the other steps share no state.
 */
#include "frontend/core/features/settings/TimeZoneList.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>

namespace korvane::frontend::settings {

namespace {

// The dot stops at a line break and the anchor holds the match to the start, so an identifier
// whose first line has no "/" has no region.
const QRegularExpression& regionPattern() {
    static const QRegularExpression pattern(QStringLiteral("^(.*)/"));
    return pattern;
}

// Unanchored, unlike the region's pattern, so a "/" on a later line still yields a city.
const QRegularExpression& cityPattern() {
    static const QRegularExpression pattern(QStringLiteral(".*/(.*)"));
    return pattern;
}

// The locale's long standard-time names of the zones, asked once per locale and zone: they cost
// most of the list's time and do not change while the program runs.
class DisplayNames {
public:
    // Members initialise in declaration order: locale, lock, then names, so the shared hash is
    // touched only under the mutex. The lock lasts as long as the object, which also keeps the
    // names reference valid, since no other thread can insert a locale meanwhile.
    DisplayNames() : lock(&mutex), names(namesByLocale()[locale.name()]) {}
    QString of(const QByteArray& id, const QTimeZone& zone) {
        const auto known = names.constFind(id);
        if (known != names.constEnd()) return *known;
        return *names.insert(id, zone.displayName(QTimeZone::StandardTime, QTimeZone::LongName, locale));
    }

private:
    static QHash<QString, QHash<QByteArray, QString>>& namesByLocale() {
        static QHash<QString, QHash<QByteArray, QString>> byLocale;
        return byLocale;
    }
    static QMutex mutex;
    const QLocale locale;
    QMutexLocker lock;
    QHash<QByteArray, QString>& names;
};
QMutex DisplayNames::mutex;

// Tests the name's prefix only, so a name such as "UTC+03:00" counts too if the zone had no
// transitions.
bool isPlainUtc(const ZoneInfo& zone) {
    return zone.displayName.startsWith(QLatin1String("UTC")) && zone.transitions.empty();
}

// On one line of printable ASCII, which every zone identifier is, the patterns split at the last
// "/"; that is done without them.
bool isPlainText(const QString& id) {
    return std::all_of(id.begin(), id.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

}  // namespace

QString regionOfZone(const QString& id) {
    if (isPlainText(id)) {
        const int slash = id.lastIndexOf(QLatin1Char('/'));
        return slash < 0 ? QStringLiteral("Unknown region") : id.left(slash);
    }
    const auto match = regionPattern().match(id);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("Unknown region");
}

QString cityOfZone(const QString& id) {
    if (isPlainText(id)) {
        const int slash = id.lastIndexOf(QLatin1Char('/'));
        // "Etc/" gives an empty city, not the unknown text, which callers look for by the word
        // "Unknown".
        return slash < 0 ? QStringLiteral("Unknown city") : id.mid(slash + 1).replace(QLatin1Char('_'), QLatin1Char(' '));
    }
    const auto match = cityPattern().match(id);
    return match.hasMatch() ? match.captured(1).replace(QLatin1Char('_'), QLatin1Char(' '))
                            : QStringLiteral("Unknown city");
}

QString utcOffsetLabel(int standardOffset) {
    // The sign is written separately; dividing -12600 itself would give -3 and -30 instead of 03
    // and 30. Seconds beyond a full minute are dropped.
    const int magnitude = std::abs(standardOffset);
    return QStringLiteral("UTC%1%2:%3")
        .arg(standardOffset >= 0 ? QLatin1Char('+') : QLatin1Char('-'))
        .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
        .arg((magnitude % 3600) / 60, 2, 10, QLatin1Char('0'));
}

std::vector<ZoneInfo> platformZones() {
    const QDateTime reference(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime yearStart(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC);
    std::vector<ZoneInfo> zones;
    const QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
    zones.reserve(static_cast<std::size_t>(ids.size()));
    DisplayNames names;
    for (const QByteArray& id : ids) {
        const QTimeZone zone(id);
        ZoneInfo info;
        info.id = id;
        // Daylight time is left out here, so southern zones, in summer at the reference, still get
        // their standard offset.
        info.standardOffset = zone.standardTimeOffset(reference);
        info.displayName = names.of(id, zone);
        for (const QTimeZone::OffsetData& transition : zone.transitions(yearStart, reference)) {
            info.transitions.push_back({transition.atUtc.toMSecsSinceEpoch(), transition.daylightTimeOffset});
        }
        zones.push_back(std::move(info));
    }
    return zones;
}

std::vector<ZoneGroup> groupTimeZones(const std::vector<ZoneInfo>& zones) {
    std::vector<ZoneGroup> groups;
    // The groups whose first zone has an offset and a region, in the order they were started.
    QHash<QPair<int, QString>, std::vector<std::size_t>> groupsByOffsetAndRegion;
    const auto startGroup = [&](const ZoneInfo& zone, const QString& region) {
        // Taken before the push below, the size is the new group's index. Indices stay valid when
        // the groups vector reallocates; pointers to groups would not.
        groupsByOffsetAndRegion[qMakePair(zone.standardOffset, region)].push_back(groups.size());
        groups.push_back({&zone});
    };
    for (const ZoneInfo& zone : zones) {
        const QString id = QString::fromLatin1(zone.id);
        const bool plainUtc = isPlainUtc(zone);
        const QString region = regionOfZone(id);
        if (cityOfZone(id).contains(QLatin1String("Unknown"))) {
            // Such a group has no city to show, so groupAndLabelZones() gives it no entry.
            if (plainUtc) startGroup(zone, region);
            continue;
        }
        if (plainUtc) {
            startGroup(zone, region);
            continue;
        }
        std::vector<std::size_t>& candidates = groupsByOffsetAndRegion[qMakePair(zone.standardOffset, region)];
        const auto fits = std::find_if(candidates.begin(), candidates.end(), [&](std::size_t group) {
            // Comparing with the first zone is enough, as each later member matched it on joining.
            // A fourth alike zone finds the group full and starts another, which the fifth then
            // joins.
            return groups[group].size() < 3 && groups[group].front()->transitions == zone.transitions;
        });
        if (fits != candidates.end()) {
            groups[*fits].push_back(&zone);
        } else {
            candidates.push_back(groups.size());
            groups.push_back({&zone});
        }
    }
    return groups;
}

bool zoneGroupLessThan(const ZoneGroup& left, const ZoneGroup& right) {
    const bool leftUtc = left.front()->displayName.startsWith(QLatin1String("UTC"));
    const bool rightUtc = right.front()->displayName.startsWith(QLatin1String("UTC"));
    // When just one side is UTC, the left goes first exactly if the right is the UTC one.
    if (leftUtc != rightUtc) return rightUtc;
    return left.front()->standardOffset < right.front()->standardOffset;
}

ZoneLabels groupAndLabelZones(const std::vector<ZoneInfo>& zones) {
    std::vector<ZoneGroup> groups = groupTimeZones(zones);
    std::sort(groups.begin(), groups.end(), zoneGroupLessThan);
    ZoneLabels result;
    for (const ZoneGroup& group : groups) {
        QString cities;
        for (const ZoneInfo* zone : group) {
            const QString city = cityOfZone(QString::fromLatin1(zone->id));
            if (city.contains(QLatin1String("Unknown"))) continue;
            if (!cities.isEmpty()) cities += QStringLiteral(", ");
            cities += city;
            // Checked after adding, so a label may pass 80 characters by its last city, but no
            // city is cut short.
            if (cities.size() > 80) break;
        }
        if (cities.isEmpty()) continue;
        // Label and zone id are added together, so the same index finds both.
        result.labels.append(utcOffsetLabel(group.front()->standardOffset) + QLatin1Char('(') + cities + QLatin1Char(')'));
        result.zones.push_back(group.front()->id);
    }
    return result;
}

}  // namespace korvane::frontend::settings
