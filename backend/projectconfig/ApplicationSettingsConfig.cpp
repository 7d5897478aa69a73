#include "projectconfig/ApplicationSettingsConfig.h"

#include "projectconfig/UnnamedDefault.h"

#include "datastructures/SettingsRecords.h"

namespace korvane::projectconfig {

namespace ds = korvane::datastructures;

proto::korvane::ds::appsettings::DateTimeSettings ApplicationSettingsConfig::getDefaultDateTimeSettings() {
    return unnamedDefault(ds::factoryDateTimeSettings());
}
proto::korvane::ds::appsettings::UserManagementSettings ApplicationSettingsConfig::getDefaultUserManagementSettings() {
    return unnamedDefault(ds::factoryUserManagementSettings());
}
proto::korvane::ds::appsettings::KeyboardLayoutSettings ApplicationSettingsConfig::getDefaultKeyboardLayoutSettings() {
    return unnamedDefault(ds::factoryKeyboardLayoutSettings());
}
proto::korvane::ds::appsettings::NetworkSettings ApplicationSettingsConfig::getDefaultNetworkSettings() {
    return unnamedDefault(ds::factoryNetworkSettings());
}
proto::korvane::ds::appsettings::AuditTrailSettings ApplicationSettingsConfig::getDefaultAuditTrailSettings() {
    return unnamedDefault(ds::factoryAuditTrailSettings());
}
proto::korvane::ds::appsettings::DisplaySettings ApplicationSettingsConfig::getDefaultDisplaySettings() {
    return unnamedDefault(ds::factoryDisplaySettings());
}
proto::korvane::ds::common::CSVExportSettings ApplicationSettingsConfig::getDefaultCsvExportSettings() {
    return unnamedDefault(ds::factoryCsvExportSettings());
}
proto::korvane::ds::appsettings::LanguageSettings ApplicationSettingsConfig::getDefaultLanguageSettings() {
    return unnamedDefault(ds::factoryLanguageSettings());
}

}  // namespace korvane::projectconfig
