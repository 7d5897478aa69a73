#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace korvane::frontend::settings {

// One zone as the list groups it: its transitions between 1 January 2023 and 1 January 2024 (UTC).
struct ZoneTransition {
    qint64 atMSecsSinceEpoch = 0;
    int daylightOffset = 0;
    bool operator==(const ZoneTransition& other) const {
        return atMSecsSinceEpoch == other.atMSecsSinceEpoch && daylightOffset == other.daylightOffset;
    }
};

struct ZoneInfo {
    QByteArray id;
    int standardOffset = 0;  // at 1 January 2024, 00:00 UTC
    QString displayName;
    std::vector<ZoneTransition> transitions;
};

struct ZoneLabels {
    QStringList labels;
    std::vector<QByteArray> zones;  // the first zone of each label's group
};

QString regionOfZone(const QString& id);
QString cityOfZone(const QString& id);
// "UTC+05:30" for 19800 s.
QString utcOffsetLabel(int standardOffset);

// The platform's zones in its order, with their reference-year transitions.
std::vector<ZoneInfo> platformZones();
// Zones of one label, the first of them the zone it selects; they point into the zones grouped.
using ZoneGroup = std::vector<const ZoneInfo*>;
// Groups alike zones in their order: up to three of one region, offset and transitions; a plain
// UTC zone stands alone, and other zones of no known city are left out.
std::vector<ZoneGroup> groupTimeZones(const std::vector<ZoneInfo>& zones);
// Orders groups by their first zones' offsets, the plain UTC names last.
bool zoneGroupLessThan(const ZoneGroup& left, const ZoneGroup& right);
// The groups sorted and each labelled with its offset and cities.
ZoneLabels groupAndLabelZones(const std::vector<ZoneInfo>& zones);

}  // namespace korvane::frontend::settings
