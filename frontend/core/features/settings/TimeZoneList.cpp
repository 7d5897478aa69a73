#include "frontend/core/features/settings/TimeZoneList.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>

namespace korvane::frontend::settings {

namespace {

const QRegularExpression& regionPattern() {
    static const QRegularExpression pattern(QStringLiteral("^(.*)/"));
    return pattern;
}

const QRegularExpression& cityPattern() {
    static const QRegularExpression pattern(QStringLiteral(".*/(.*)"));
    return pattern;
}

bool isPlainUtc(const ZoneInfo& zone) {
    return zone.displayName.startsWith(QLatin1String("UTC")) && zone.transitions.empty();
}

}  // namespace

QString regionOfZone(const QString& id) {
    const auto match = regionPattern().match(id);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("Unknown region");
}

QString cityOfZone(const QString& id) {
    const auto match = cityPattern().match(id);
    return match.hasMatch() ? match.captured(1).replace(QLatin1Char('_'), QLatin1Char(' '))
                            : QStringLiteral("Unknown city");
}

QString utcOffsetLabel(int standardOffset) {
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
    for (const QByteArray& id : ids) {
        const QTimeZone zone(id);
        ZoneInfo info;
        info.id = id;
        info.standardOffset = zone.standardTimeOffset(reference);
        // The locale's display name costs most of the list's time.
        info.displayName = zone.displayName(QTimeZone::StandardTime, QTimeZone::LongName);
        for (const QTimeZone::OffsetData& transition : zone.transitions(yearStart, reference)) {
            info.transitions.push_back({transition.atUtc.toMSecsSinceEpoch(), transition.daylightTimeOffset});
        }
        zones.push_back(std::move(info));
    }
    return zones;
}

ZoneLabels groupAndLabelZones(const std::vector<ZoneInfo>& zones) {
    std::vector<std::vector<const ZoneInfo*>> groups;
    std::vector<QString> groupRegions;  // the region of each group's first zone
    for (const ZoneInfo& zone : zones) {
        const QString id = QString::fromLatin1(zone.id);
        const bool plainUtc = isPlainUtc(zone);
        const QString region = regionOfZone(id);
        if (cityOfZone(id).contains(QLatin1String("Unknown"))) {
            if (plainUtc) {
                groups.push_back({&zone});
                groupRegions.push_back(region);
            }
            continue;
        }
        if (plainUtc) {
            groups.push_back({&zone});
            groupRegions.push_back(region);
            continue;
        }
        std::size_t fits = 0;
        for (; fits < groups.size(); ++fits) {
            const ZoneInfo& first = *groups[fits].front();
            if (groups[fits].size() < 3 && first.standardOffset == zone.standardOffset && groupRegions[fits] == region &&
                first.transitions == zone.transitions)
                break;
        }
        if (fits < groups.size()) {
            groups[fits].push_back(&zone);
        } else {
            groups.push_back({&zone});
            groupRegions.push_back(region);
        }
    }
    std::sort(groups.begin(), groups.end(), [](const auto& left, const auto& right) {
        const bool leftUtc = left.front()->displayName.startsWith(QLatin1String("UTC"));
        const bool rightUtc = right.front()->displayName.startsWith(QLatin1String("UTC"));
        if (leftUtc != rightUtc) return rightUtc;
        return left.front()->standardOffset < right.front()->standardOffset;
    });
    ZoneLabels result;
    for (const auto& group : groups) {
        QString cities;
        for (const ZoneInfo* zone : group) {
            const QString city = cityOfZone(QString::fromLatin1(zone->id));
            if (city.contains(QLatin1String("Unknown"))) continue;
            if (!cities.isEmpty()) cities += QStringLiteral(", ");
            cities += city;
            if (cities.size() > 80) break;
        }
        if (cities.isEmpty()) continue;
        result.labels.append(utcOffsetLabel(group.front()->standardOffset) + QLatin1Char('(') + cities + QLatin1Char(')'));
        result.zones.push_back(group.front()->id);
    }
    return result;
}

}  // namespace korvane::frontend::settings
