#pragma once

// The date the panel shows on a stack with factory settings: the factory time zone at its standard
// offset (daylight saving off), which around midnight differs from this process's date.
#include "datastructures/SettingsRecords.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace korvane::frontend::test {

inline QDate instrumentToday() {
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    const QTimeZone zone(QByteArray::fromStdString(korvane::datastructures::factoryDateTimeSettings().timezone()));
    return utc.addSecs(zone.isValid() ? zone.standardTimeOffset(utc) : 0).date();
}

}  // namespace korvane::frontend::test
