#pragma once

#include <string>

namespace korvane::applicationsettings {

// Why a date and time record cannot take this time zone: empty for a zone the time-zone database
// knows, and for the zone the record holds already (so that its other fields stay writable).
std::string timeZoneRefusal(const std::string& zone, const std::string& stored);

// Why the language record cannot take this language: empty for a language the touch interface
// offers (the supported locales and its two developer entries), and for the language the record
// holds already.
std::string languageRefusal(const std::string& language, const std::string& stored);

// Why the scheduled export cannot take this schedule type: empty for a type of the list.
std::string scheduleTypeRefusal(int type);

}  // namespace korvane::applicationsettings
