/*
 * Defines the settings client as an abstract class, so callers can be given any implementation.
 * The SettingsMessages base brings in the short message names used in the signatures. All
 * operations but DisableUserManagementWithServiceCode are pure, so a concrete client has to
 * implement them, while that one falls back to a failed call. Replies are written through pointers
 * to objects that the caller provides.
 */
#pragma once

#include "dblayer/SettingsMessages.h"

namespace korvane::clients {

// Client of the backend's platform settings service. True means the call went through; the
// outcome stands in the reply.
class IApplicationSettingsServiceClient : public applicationsettings::SettingsMessages {
public:
    // Lets a client be deleted through a pointer to this interface, which also releases what the
    // concrete class owns, such as a stub.
    virtual ~IApplicationSettingsServiceClient() = default;

    virtual bool GetDateTimeSettings(DateTimeSettingsResponse* response) = 0;
    // False leaves open whether the backend applied the change: an RPC can fail, for example on a
    // lost connection, after the request has been carried out. This holds for the other updates
    // too.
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
    // Switches user management off when the backend accepts the service code; a client that does
    // not offer it reports a failed call.
    virtual bool DisableUserManagementWithServiceCode(const ServiceCodeRequest&, RequestStatus*) { return false; }
};

}  // namespace korvane::clients
