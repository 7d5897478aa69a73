/*
 * Declares the contract for storing application settings, with a get, an update and a create
 * operation for each kind of setting. Reads fill a reply that carries the settings and the status
 * together, while writes report into a status owned by the caller. A create takes the ids of the
 * new item and its first version from the caller; an update takes no ids and finds its record by
 * the settings name.
 */
#pragma once

#include <QUuid>

#include "dblayer/SettingsMessages.h"

namespace korvane::applicationsettings {

// The settings store: every setting is a versioned record named by its settings name. Each
// operation reports its outcome in the reply's status or in the status it is given.
class ApplicationSettingsDatabaseInterface : public SettingsMessages {
public:
    // Virtual so that a store can be deleted through a pointer to this interface.
    virtual ~ApplicationSettingsDatabaseInterface() = default;

    // In ApplicationSettingsManagement a missing record is no error here: the reply comes back
    // without a status, so callers should test for its presence.
    virtual void GetDateTimeSettings(DateTimeSettingsResponse* reply) = 0;
    // Needs an existing record; ApplicationSettingsManagement does not create one on update.
    virtual void UpdateDateTimeSettings(const DateTimeSettings& settings, RequestStatus* status) = 0;
    // The caller picks both ids, so it knows them without reading the record back. A name that is
    // already stored is refused with code 409 by ApplicationSettingsManagement.
    virtual void CreateDateTimeSettings(const DateTimeSettings& settings, RequestStatus* status, const QUuid& itemId,
                                        const QUuid& versionId) = 0;
    virtual void GetUserManagementSettings(UserManagementSettingsResponse* reply) = 0;
    virtual void UpdateUserManagementSettings(const UserManagementSettings& settings, RequestStatus* status) = 0;
    virtual void CreateUserManagementSettings(const UserManagementSettings& settings, RequestStatus* status,
                                              const QUuid& itemId, const QUuid& versionId) = 0;
    // Reaches a record by the name in the request and returns its payload as raw JSON, so it can
    // also read the records behind the typed operations.
    virtual void GetGenericSetting(const GenericSettingRequest& request, GenericSettingResponse* reply) = 0;
    // The payload must be readable as the record its name stands for, or
    // ApplicationSettingsManagement refuses the write.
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
    // The request does not select among records in ApplicationSettingsManagement, which keeps one
    // for every data type.
    virtual void GetDataExportSettings(const DataTransferSettingRequest& request,
                                       DataTransferSettingResponse* reply) = 0;
    virtual void UpdateDataExportSettings(const DataTransferSetting& settings, RequestStatus* status) = 0;
    virtual void CreateDataExportSettings(const DataTransferSetting& settings, RequestStatus* status,
                                          const QUuid& itemId, const QUuid& versionId) = 0;
    // Unlike the date and time read, a missing record is reported with code 404 by
    // ApplicationSettingsManagement.
    virtual void GetDisplaySettings(DisplaySettingsResponse* reply) = 0;
    virtual void UpdateDisplaySettings(const DisplaySettings& settings, RequestStatus* status) = 0;
    virtual void CreateDisplaySettings(const DisplaySettings& settings, RequestStatus* status, const QUuid& itemId,
                                       const QUuid& versionId) = 0;
    virtual void GetCSVExportSettings(CSVExportSettingsResponse* reply) = 0;
    virtual void UpdateCSVExportSettings(const CSVExportSettings& settings, RequestStatus* status) = 0;
    virtual void CreateCSVExportSettings(const CSVExportSettings& settings, RequestStatus* status, const QUuid& itemId,
                                         const QUuid& versionId) = 0;
    virtual void GetLanguageSettings(LanguageSettingsResponse* reply) = 0;
    virtual void UpdateLanguageSettings(const LanguageSettings& settings, RequestStatus* status) = 0;
    virtual void CreateLanguageSettings(const LanguageSettings& settings, RequestStatus* status, const QUuid& itemId,
                                        const QUuid& versionId) = 0;
};

}  // namespace korvane::applicationsettings
