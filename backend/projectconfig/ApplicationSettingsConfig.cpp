#include "projectconfig/ApplicationSettingsConfig.h"

#include "datastructures/SettingsRecords.h"

namespace korvane::projectconfig {

namespace ds = korvane::datastructures;

namespace {
template <class Settings>
Settings unnamed(Settings settings) {
    settings.mutable_header()->clear_name();
    return settings;
}
}  // namespace

proto::korvane::ds::appsettings::DateTimeSettings ApplicationSettingsConfig::getDefaultDateTimeSettings() {
    return unnamed(ds::factoryDateTimeSettings());
}
proto::korvane::ds::appsettings::UserManagementSettings ApplicationSettingsConfig::getDefaultUserManagementSettings() {
    return unnamed(ds::factoryUserManagementSettings());
}
proto::korvane::ds::appsettings::KeyboardLayoutSettings ApplicationSettingsConfig::getDefaultKeyboardLayoutSettings() {
    return unnamed(ds::factoryKeyboardLayoutSettings());
}
proto::korvane::ds::appsettings::NetworkSettings ApplicationSettingsConfig::getDefaultNetworkSettings() {
    return unnamed(ds::factoryNetworkSettings());
}
proto::korvane::ds::appsettings::AuditTrailSettings ApplicationSettingsConfig::getDefaultAuditTrailSettings() {
    return unnamed(ds::factoryAuditTrailSettings());
}
proto::korvane::ds::appsettings::DisplaySettings ApplicationSettingsConfig::getDefaultDisplaySettings() {
    return unnamed(ds::factoryDisplaySettings());
}
proto::korvane::ds::common::CSVExportSettings ApplicationSettingsConfig::getDefaultCsvExportSettings() {
    return unnamed(ds::factoryCsvExportSettings());
}
proto::korvane::ds::appsettings::LanguageSettings ApplicationSettingsConfig::getDefaultLanguageSettings() {
    return unnamed(ds::factoryLanguageSettings());
}

}  // namespace korvane::projectconfig
