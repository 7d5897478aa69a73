#pragma once

#include "korvane_datastructures_applicationsettings.pb.h"

#include <Poco/DateTime.h>

#include <QTimeZone>

#include <string>

namespace korvane::datatransfer {

// The zone of the instrument's clock as its date and time settings say, read through the settings
// service at settingsTarget: with daylight saving off its standard time; UTC for an empty or unknown
// zone and for settings that cannot be read.
QTimeZone configuredTimeZone(const std::string& settingsTarget);
// The same from settings already read.
QTimeZone configuredTimeZone(const proto::korvane::ds::appsettings::DateTimeSettings& settings);

// The current wall-clock time of the zone as a zone-less calendar value (whole seconds): the
// reference the scheduler plans the daily export from.
Poco::DateTime wallClockReference(const QTimeZone& zone);

}  // namespace korvane::datatransfer
