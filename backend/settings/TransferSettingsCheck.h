#pragma once

#include <string>

namespace korvane::applicationsettings {

// Why a date and time record cannot take this time zone: empty for a zone the time-zone database
// knows, and for the zone the record holds already (so that its other fields stay writable).
std::string timeZoneRefusal(const std::string& zone, const std::string& stored);

// Why the scheduled export cannot take this schedule type: empty for a type of the list.
std::string scheduleTypeRefusal(int type);

}  // namespace korvane::applicationsettings
