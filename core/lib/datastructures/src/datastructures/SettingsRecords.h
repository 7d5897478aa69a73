#pragma once

#include "korvane_datastructures_applicationsettings.pb.h"
#include "korvane_datastructures_common.pb.h"

#include "constants/ProductSettingsNames.h"
#include "constants/SettingsNames.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane::datastructures {

// Time server of the factory date/time settings.
inline const std::string FACTORY_NTP_SERVER = "pool.ntp.org";

// The stored text (column settings_value) of each setting: a compact JSON object with the
// keys of the settings store; the header is not part of it. Reading fails on text that is
// no JSON object or holds a text or integer key of the wrong type; a boolean key is true only
// for the literal true (1 or "true" read as false); a missing key reads as false, 0 or "".
std::string settingsToJson(const proto::korvane::ds::appsettings::DateTimeSettings& settings);
std::string settingsToJson(const proto::korvane::ds::appsettings::UserManagementSettings& settings);
std::string settingsToJson(const proto::korvane::ds::appsettings::KeyboardLayoutSettings& settings);
std::string settingsToJson(const proto::korvane::ds::appsettings::AuditTrailSettings& settings);
std::string settingsToJson(const proto::korvane::ds::appsettings::DataTransferSetting& settings);
std::string settingsToJson(const proto::korvane::ds::appsettings::DisplaySettings& settings);
std::string settingsToJson(const proto::korvane::ds::common::CSVExportSettings& settings);
std::string settingsToJson(const proto::korvane::ds::appsettings::LanguageSettings& settings);

bool settingsFromJson(const std::string& value, proto::korvane::ds::appsettings::DateTimeSettings* settings);
bool settingsFromJson(const std::string& value, proto::korvane::ds::appsettings::UserManagementSettings* settings);
bool settingsFromJson(const std::string& value, proto::korvane::ds::appsettings::KeyboardLayoutSettings* settings);
bool settingsFromJson(const std::string& value, proto::korvane::ds::appsettings::AuditTrailSettings* settings);
bool settingsFromJson(const std::string& value, proto::korvane::ds::appsettings::DataTransferSetting* settings);
bool settingsFromJson(const std::string& value, proto::korvane::ds::appsettings::DisplaySettings* settings);
bool settingsFromJson(const std::string& value, proto::korvane::ds::common::CSVExportSettings* settings);
bool settingsFromJson(const std::string& value, proto::korvane::ds::appsettings::LanguageSettings* settings);

// The network settings are stored as their compact protobuf JSON form without the header;
// nothing when the library cannot print them.
std::optional<std::string> settingsToJson(const proto::korvane::ds::appsettings::NetworkSettings& settings);
// Read with the library's strict parser: an unknown key fails.
bool settingsFromJson(const std::string& value, proto::korvane::ds::appsettings::NetworkSettings* settings);

// A row of the settings store as the database creates it.
struct FactorySettingsRow {
    std::string settingsName;
    std::string recordId;
    std::string settingsValue;
    bool predefined;
    proto::korvane::ds::common::VersionHeader header;
};

// Every settings record created with the database, in a fixed order.
const std::vector<FactorySettingsRow>& factorySettingsRows();

// The factory values as messages, each with its factory header.
proto::korvane::ds::appsettings::DateTimeSettings factoryDateTimeSettings();
proto::korvane::ds::appsettings::UserManagementSettings factoryUserManagementSettings();
proto::korvane::ds::appsettings::KeyboardLayoutSettings factoryKeyboardLayoutSettings();
proto::korvane::ds::appsettings::NetworkSettings factoryNetworkSettings();
proto::korvane::ds::appsettings::AuditTrailSettings factoryAuditTrailSettings();
proto::korvane::ds::appsettings::DataTransferSetting factoryDataTransferSetting();
proto::korvane::ds::appsettings::DisplaySettings factoryDisplaySettings();
proto::korvane::ds::common::CSVExportSettings factoryCsvExportSettings();
proto::korvane::ds::appsettings::LanguageSettings factoryLanguageSettings();
proto::korvane::ds::appsettings::GenericSetting factoryMiscSettings();
proto::korvane::ds::appsettings::GenericSetting factoryActiveMethodSettings();

}  // namespace korvane::datastructures
