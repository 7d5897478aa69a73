/*
 * Gives the settings service one abstract store to call, so that its handlers depend on protobuf
 * messages and not on how records are kept. A read fills a response message, an update takes the
 * settings and a status to fill, and a create also takes the two identifiers its caller has made.
 * The service keeps its checks on its own side and calls in here once they have passed. It also
 * reaches several creates and one update through member pointers, so those signatures have to keep
 * their common shape.
 */
#pragma once

#include <QUuid>

#include "korvane_datastructures_applicationsettings.pb.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"

namespace korvane::applicationsettings {

// The settings store: every setting is a versioned record named by its settings name. Each
// operation reports its outcome in the reply's status or in the status it is given.
class ApplicationSettingsDatabaseInterface {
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

    // Virtual, so that an implementation can be destroyed through a pointer to this interface.
    virtual ~ApplicationSettingsDatabaseInterface() = default;

    // Also part of the write path: the service reads the stored time zone through this call before
    // it lets a date/time update go ahead.
    virtual void GetDateTimeSettings(DateTimeSettingsResponse* reply) = 0;
    // Takes no identifiers, unlike the create. By the time the service calls this, the acting user
    // and the time zone have both been checked.
    virtual void UpdateDateTimeSettings(const DateTimeSettings& settings, RequestStatus* status) = 0;
    // The item identifier comes before the version identifier. Both are QUuid, so the compiler
    // accepts them the wrong way round.
    virtual void CreateDateTimeSettings(const DateTimeSettings& settings, RequestStatus* status, const QUuid& itemId,
                                        const QUuid& versionId) = 0;
    // An implementation has to set the status inside the reply: the service-code path goes on to
    // write only if that status says the read succeeded.
    virtual void GetUserManagementSettings(UserManagementSettingsResponse* reply) = 0;
    // Reached on two paths, the ordinary update and the switch-off by service code. The second
    // hands back the record it has just read with the switch and the user in the header changed.
    virtual void UpdateUserManagementSettings(const UserManagementSettings& settings, RequestStatus* status) = 0;
    virtual void CreateUserManagementSettings(const UserManagementSettings& settings, RequestStatus* status,
                                              const QUuid& itemId, const QUuid& versionId) = 0;
    // The request says which setting is wanted, since one operation serves many names.
    virtual void GetGenericSetting(const GenericSettingRequest& request, GenericSettingResponse* reply) = 0;
    // The setting may carry the name of a typed record, with its content as JSON text. The service
    // compares such a write with the typed record's rules before it calls this.
    virtual void UpdateGenericSetting(const GenericSetting& setting, RequestStatus* status) = 0;
    virtual void CreateGenericSetting(const GenericSetting& setting, RequestStatus* status, const QUuid& itemId,
                                      const QUuid& versionId) = 0;
    virtual void GetKeyboardLayoutSettings(KeyboardLayoutSettingsResponse* reply) = 0;
    virtual void UpdateKeyboardLayoutSettings(const KeyboardLayoutSettings& settings, RequestStatus* status) = 0;
    virtual void CreateKeyboardLayoutSettings(const KeyboardLayoutSettings& settings, RequestStatus* status,
                                              const QUuid& itemId, const QUuid& versionId) = 0;
    virtual void GetNetworkSettings(NetworkSettingsResponse* reply) = 0;
    virtual void UpdateNetworkSettings(const NetworkSettings& settings, RequestStatus* status) = 0;
    virtual void CreateNetworkSettings(const NetworkSettings& settings, RequestStatus* status, const QUuid& itemId,
                                       const QUuid& versionId) = 0;
    virtual void GetAuditTrailSettings(AuditTrailSettingsResponse* reply) = 0;
    virtual void UpdateAuditTrailSettings(const AuditTrailSettings& settings, RequestStatus* status) = 0;
    virtual void CreateAuditTrailSettings(const AuditTrailSettings& settings, RequestStatus* status,
                                          const QUuid& itemId, const QUuid& versionId) = 0;
    // The one typed read that takes a request; the other typed reads need only the reply.
    virtual void GetDataExportSettings(const DataTransferSettingRequest& request,
                                       DataTransferSettingResponse* reply) = 0;
    virtual void UpdateDataExportSettings(const DataTransferSetting& settings, RequestStatus* status) = 0;
    virtual void CreateDataExportSettings(const DataTransferSetting& settings, RequestStatus* status,
                                          const QUuid& itemId, const QUuid& versionId) = 0;
    virtual void GetDisplaySettings(DisplaySettingsResponse* reply) = 0;
    virtual void UpdateDisplaySettings(const DisplaySettings& settings, RequestStatus* status) = 0;
    virtual void CreateDisplaySettings(const DisplaySettings& settings, RequestStatus* status, const QUuid& itemId,
                                       const QUuid& versionId) = 0;
    // The CSV messages come from the common protobuf package, not from the application-settings
    // one.
    virtual void GetCSVExportSettings(CSVExportSettingsResponse* reply) = 0;
    // Passed as a member pointer to the service's guarded update, so the parameters have to stay a
    // const settings reference and a status pointer.
    virtual void UpdateCSVExportSettings(const CSVExportSettings& settings, RequestStatus* status) = 0;
    virtual void CreateCSVExportSettings(const CSVExportSettings& settings, RequestStatus* status, const QUuid& itemId,
                                         const QUuid& versionId) = 0;
    // The service calls this before a language update as well, to compare the wanted language with
    // the stored one.
    virtual void GetLanguageSettings(LanguageSettingsResponse* reply) = 0;
    virtual void UpdateLanguageSettings(const LanguageSettings& settings, RequestStatus* status) = 0;
    virtual void CreateLanguageSettings(const LanguageSettings& settings, RequestStatus* status, const QUuid& itemId,
                                        const QUuid& versionId) = 0;
};

}  // namespace korvane::applicationsettings
