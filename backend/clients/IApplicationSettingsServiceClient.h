#pragma once

#include "korvane_datastructures_applicationsettings.pb.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"

namespace korvane::clients {

// Client of the backend's platform settings service. True means the call went through; the
// outcome stands in the reply.
class IApplicationSettingsServiceClient {
public:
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

    virtual ~IApplicationSettingsServiceClient() = default;

    virtual bool GetDateTimeSettings(DateTimeSettingsResponse* response) = 0;
    virtual bool UpdateDateTimeSettings(const DateTimeSettings& request, RequestStatus* response) = 0;
    virtual bool GetUserManagementSettings(UserManagementSettingsResponse* response) = 0;
    virtual bool UpdateUserManagementSettings(const UserManagementSettings& request, RequestStatus* response) = 0;
    virtual bool GetGenericSetting(const GenericSettingRequest& request, GenericSettingResponse* response) = 0;
    virtual bool UpdateGenericSetting(const GenericSetting& request, RequestStatus* response) = 0;
    virtual bool GetKeyboardLayoutSettings(KeyboardLayoutSettingsResponse* response) = 0;
    virtual bool UpdateKeyboardLayoutSettings(const KeyboardLayoutSettings& request, RequestStatus* response) = 0;
    virtual bool GetAuditTrailSettings(AuditTrailSettingsResponse* response) = 0;
    virtual bool UpdateAuditTrailSettings(const AuditTrailSettings& request, RequestStatus* response) = 0;
    virtual bool GetDataExportSettings(const DataTransferSettingRequest& request,
                                       DataTransferSettingResponse* response) = 0;
    virtual bool UpdateDataExportSettings(const DataTransferSetting& request, RequestStatus* response) = 0;
    virtual bool GetDisplaySettings(DisplaySettingsResponse* response) = 0;
    virtual bool UpdateDisplaySettings(const DisplaySettings& request, RequestStatus* response) = 0;
    virtual bool GetCSVExportSettings(CSVExportSettingsResponse* response) = 0;
    virtual bool UpdateCSVExportSettings(const CSVExportSettings& request, RequestStatus* response) = 0;
    virtual bool GetLanguageSettings(LanguageSettingsResponse* response) = 0;
    virtual bool UpdateLanguageSettings(const LanguageSettings& request, RequestStatus* response) = 0;
};

}  // namespace korvane::clients
