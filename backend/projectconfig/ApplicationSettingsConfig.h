#pragma once

#include "korvane_datastructures_applicationsettings.pb.h"
#include "korvane_datastructures_common.pb.h"

namespace korvane::projectconfig {

// The factory values of the platform settings, each with its fixed item identifier and the
// creator and time of every predefined record; the header names no setting.
class ApplicationSettingsConfig {
public:
    virtual ~ApplicationSettingsConfig() = default;
    virtual proto::korvane::ds::appsettings::DateTimeSettings getDefaultDateTimeSettings();
    virtual proto::korvane::ds::appsettings::UserManagementSettings getDefaultUserManagementSettings();
    virtual proto::korvane::ds::appsettings::KeyboardLayoutSettings getDefaultKeyboardLayoutSettings();
    virtual proto::korvane::ds::appsettings::NetworkSettings getDefaultNetworkSettings();
    virtual proto::korvane::ds::appsettings::AuditTrailSettings getDefaultAuditTrailSettings();
    virtual proto::korvane::ds::appsettings::DisplaySettings getDefaultDisplaySettings();
    virtual proto::korvane::ds::common::CSVExportSettings getDefaultCsvExportSettings();
    virtual proto::korvane::ds::appsettings::LanguageSettings getDefaultLanguageSettings();
};

}  // namespace korvane::projectconfig
