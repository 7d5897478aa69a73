#pragma once

#include <string>

#include "korvane_datastructures_applicationsettings.pb.h"
#include "korvane_datastructures_tessaro_appsettings.pb.h"

// The instrument's own settings as stored generic settings: a compact JSON object with keys
// of its own (not the protobuf JSON form); the header travels beside the payload.
namespace korvane::tessaro {

using MiscSettings = proto::korvane::ds::tessaro::appsettings::MiscSettings;
using ActiveMethodSettings = proto::korvane::ds::tessaro::appsettings::ActiveMethodSettings;
using GenericSetting = proto::korvane::ds::appsettings::GenericSetting;
using VersionHeader = proto::korvane::ds::common::VersionHeader;

// {"measurementUnit","manualTemperature" (always with a fraction),"externalCalibration",
//  "barometricPressureUnit"}
std::string miscSettingsToJson(const MiscSettings& settings);
// {"activeMethod","activeMethodUuid"}
std::string activeMethodSettingsToJson(const ActiveMethodSettings& settings);

// Fill the message from a stored payload and copy the stored header into it. A payload that
// is not a JSON object, or holds a key of another JSON type, leaves the fields at their
// defaults and gives false; a missing key leaves its field unset; "manualTemperature" takes
// any JSON number.
bool miscSettingsFromJson(const std::string& payload, const VersionHeader& header, MiscSettings& settings);
bool activeMethodSettingsFromJson(const std::string& payload, const VersionHeader& header,
                                         ActiveMethodSettings& settings);

// Only the exact text "NOT_ACCEPTED" refuses external calibrations.
bool isExternalCalibrationAccepted(const MiscSettings& settings);
// Only the exact text "FARANHEIT" selects Fahrenheit.
bool isTemperatureUnitFahrenheit(const MiscSettings& settings);

// The records written when the database is created.
MiscSettings defaultMiscSettings();
ActiveMethodSettings defaultActiveMethodSettings();
GenericSetting defaultMiscSettingsRecord();
GenericSetting defaultActiveMethodSettingsRecord();

// The generic setting that stores a message: its name, its payload and its header.
GenericSetting toGenericSetting(const MiscSettings& settings);
GenericSetting toGenericSetting(const ActiveMethodSettings& settings);

} // namespace korvane::tessaro
