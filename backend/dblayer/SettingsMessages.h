#pragma once

#include "korvane_datastructures_applicationsettings.pb.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"

namespace korvane::applicationsettings {

// The names of the platform settings messages and their replies, for the classes that serve
// or reach them.
struct SettingsMessages {
    using RequestStatus = proto::korvane::ds::status::RequestStatus;
    using DateTimeSettings = proto::korvane::ds::appsettings::DateTimeSettings;
    using DateTimeSettingsResponse = proto::korvane::ds::appsettings::DateTimeSettingsResponse;
    using UserManagementSettings = proto::korvane::ds::appsettings::UserManagementSettings;
    using UserManagementSettingsResponse = proto::korvane::ds::appsettings::UserManagementSettingsResponse;
    using GenericSetting = proto::korvane::ds::appsettings::GenericSetting;
    using GenericSettingRequest = proto::korvane::ds::appsettings::GenericSettingRequest;
    using GenericSettingResponse = proto::korvane::ds::appsettings::GenericSettingResponse;
    using KeyboardLayoutSettings = proto::korvane::ds::appsettings::KeyboardLayoutSettings;
    using KeyboardLayoutSettingsResponse = proto::korvane::ds::appsettings::KeyboardLayoutSettingsResponse;
    using NetworkSettings = proto::korvane::ds::appsettings::NetworkSettings;
    using NetworkSettingsResponse = proto::korvane::ds::appsettings::NetworkSettingsResponse;
    using AuditTrailSettings = proto::korvane::ds::appsettings::AuditTrailSettings;
    using AuditTrailSettingsResponse = proto::korvane::ds::appsettings::AuditTrailSettingsResponse;
    using DataTransferSetting = proto::korvane::ds::appsettings::DataTransferSetting;
    using DataTransferSettingRequest = proto::korvane::ds::appsettings::DataTransferSettingRequest;
    using DataTransferSettingResponse = proto::korvane::ds::appsettings::DataTransferSettingResponse;
    using DisplaySettings = proto::korvane::ds::appsettings::DisplaySettings;
    using DisplaySettingsResponse = proto::korvane::ds::appsettings::DisplaySettingsResponse;
    using CSVExportSettings = proto::korvane::ds::common::CSVExportSettings;
    using CSVExportSettingsResponse = proto::korvane::ds::common::CSVExportSettingsResponse;
    using LanguageSettings = proto::korvane::ds::appsettings::LanguageSettings;
    using LanguageSettingsResponse = proto::korvane::ds::appsettings::LanguageSettingsResponse;
    using ServiceCodeRequest = proto::korvane::ds::appsettings::ServiceCodeRequest;
};

}  // namespace korvane::applicationsettings
