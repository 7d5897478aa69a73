/*
 * Declares the database-backed side of the settings interface, where ten kinds of settings share
 * one pattern of Get, Update and Create. The methods return nothing, so the outcome travels
 * through the reply or status pointer that the caller passes in. A Get is given a reply to fill,
 * while Update and Create take the settings message and a status. Create also takes the ids for
 * the new record, which Update does not ask for. The generic and the data export settings are read
 * through a request message, the others without one.
 */
#pragma once

#include <QSqlDatabase>
#include <memory>

#include "dblayer/BaseDbManagementLayer.h"
#include "dblayer/ApplicationSettingsDatabaseInterface.h"

namespace korvane::dblayer {

// The settings store over one connection of its own (thread rule of BaseDbManagementLayer).
// A record is an item row of t_ApplicationSettings and one row per version; every write of
// an item and its version commits in one transaction or not at all. A payload that cannot
// be read is a failure (500), never a setting with default values. Updates number the new
// version by the versions stored; a Create for a name that already has a record is refused.
class ApplicationSettingsManagement : public applicationsettings::ApplicationSettingsDatabaseInterface,
                                      public BaseDbManagementLayer {
public:
    // Takes over the connection: the caller has to move its pointer in and no longer holds the
    // connection afterwards. Being explicit, the constructor cannot be reached by an implicit
    // conversion from such a pointer.
    explicit ApplicationSettingsManagement(std::unique_ptr<QSqlDatabase> database);

    // Every method of the three-part pattern is marked override, so a signature changed in the
    // interface alone stops the build here instead of leaving a method that is no longer called
    // through the interface.
    void GetDateTimeSettings(DateTimeSettingsResponse* reply) override;
    // No id is passed, so a caller cannot choose the new version's id through these arguments;
    // only the Create methods allow that.
    void UpdateDateTimeSettings(const DateTimeSettings& settings, RequestStatus* status) override;
    // The caller supplies both ids, item first and version second. They have the same type, so
    // swapped arguments still compile; keep this order at each call.
    void CreateDateTimeSettings(const DateTimeSettings& settings, RequestStatus* status, const QUuid& itemId,
                                const QUuid& versionId) override;
    void GetUserManagementSettings(UserManagementSettingsResponse* reply) override;
    void UpdateUserManagementSettings(const UserManagementSettings& settings, RequestStatus* status) override;
    void CreateUserManagementSettings(const UserManagementSettings& settings, RequestStatus* status,
                                      const QUuid& itemId, const QUuid& versionId) override;
    void GetGenericSetting(const GenericSettingRequest& request, GenericSettingResponse* reply) override;
    void UpdateGenericSetting(const GenericSetting& setting, RequestStatus* status) override;
    void CreateGenericSetting(const GenericSetting& setting, RequestStatus* status, const QUuid& itemId,
                              const QUuid& versionId) override;
    void GetKeyboardLayoutSettings(KeyboardLayoutSettingsResponse* reply) override;
    void UpdateKeyboardLayoutSettings(const KeyboardLayoutSettings& settings, RequestStatus* status) override;
    void CreateKeyboardLayoutSettings(const KeyboardLayoutSettings& settings, RequestStatus* status,
                                      const QUuid& itemId, const QUuid& versionId) override;
    void GetNetworkSettings(NetworkSettingsResponse* reply) override;
    void UpdateNetworkSettings(const NetworkSettings& settings, RequestStatus* status) override;
    void CreateNetworkSettings(const NetworkSettings& settings, RequestStatus* status, const QUuid& itemId,
                               const QUuid& versionId) override;
    void GetAuditTrailSettings(AuditTrailSettingsResponse* reply) override;
    void UpdateAuditTrailSettings(const AuditTrailSettings& settings, RequestStatus* status) override;
    void CreateAuditTrailSettings(const AuditTrailSettings& settings, RequestStatus* status, const QUuid& itemId,
                                  const QUuid& versionId) override;
    // The DataExport methods carry DataTransfer messages, so a search for this setting has to
    // cover both names.
    void GetDataExportSettings(const DataTransferSettingRequest& request, DataTransferSettingResponse* reply) override;
    void UpdateDataExportSettings(const DataTransferSetting& settings, RequestStatus* status) override;
    void CreateDataExportSettings(const DataTransferSetting& settings, RequestStatus* status, const QUuid& itemId,
                                  const QUuid& versionId) override;
    void GetDisplaySettings(DisplaySettingsResponse* reply) override;
    void UpdateDisplaySettings(const DisplaySettings& settings, RequestStatus* status) override;
    void CreateDisplaySettings(const DisplaySettings& settings, RequestStatus* status, const QUuid& itemId,
                               const QUuid& versionId) override;
    void GetCSVExportSettings(CSVExportSettingsResponse* reply) override;
    void UpdateCSVExportSettings(const CSVExportSettings& settings, RequestStatus* status) override;
    void CreateCSVExportSettings(const CSVExportSettings& settings, RequestStatus* status, const QUuid& itemId,
                                 const QUuid& versionId) override;
    void GetLanguageSettings(LanguageSettingsResponse* reply) override;
    void UpdateLanguageSettings(const LanguageSettings& settings, RequestStatus* status) override;
    void CreateLanguageSettings(const LanguageSettings& settings, RequestStatus* status, const QUuid& itemId,
                                const QUuid& versionId) override;
};

}  // namespace korvane::dblayer
