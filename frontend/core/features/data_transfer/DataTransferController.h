#pragma once

#include "frontend/core/registry/CoreEnums.h"
#include "frontend/core/features/data_transfer/DataImportExport.h"
#include "frontend/core/services/BaseController.h"
#include "korvane_datastructures_common.pb.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QString>

#include <memory>
#include <mutex>
#include <string>

class IAuditTrailManagementServiceClient;
class IDataTransferServiceClient;
class LogExport;
class SessionManagerController;
class StorageLocationSelectorController;
class SystemImportExport;
class UserMangementController;
namespace korvane::clients {
class IApplicationSettingsServiceClient;
}

// The front end of the backend's data-transfer service: runs every import and export on Qt's
// global pool, reports busy and result, writes the audit entry of a successful transfer and keeps
// the scheduled system export in the application settings.
class DataTransferController : public korvane::frontend::BaseController {
    Q_OBJECT
    Q_PROPERTY(DataImportExport* systemImportExport READ systemImportExport CONSTANT)
    Q_PROPERTY(StorageLocationSelectorController* locationPicker READ locationPicker CONSTANT)
    Q_PROPERTY(DataImportExport* logExport READ logExport CONSTANT)

public:
    DataTransferController(QObject* parent, SessionManagerController* sessionManager,
                           std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                           StorageLocationSelectorController* locationPicker, UserMangementController* userManagement,
                           std::shared_ptr<IDataTransferServiceClient> dataTransferClient,
                           std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient);
    // Waits for a transfer that still runs.
    ~DataTransferController() override;

    DataImportExport* systemImportExport() const;
    DataImportExport* logExport() const;
    StorageLocationSelectorController* locationPicker() const { return m_locationPicker; }
    SessionManagerController* sessionManager() const { return m_sessionManager; }

    Q_INVOKABLE bool fetchBackendData(bool force = false) override;
    // Start a transfer; refused with a warning while another one runs.
    // A system import's entry in the audit trail is the backend's (a refusal where it refuses, the
    // import once the restore took place); the approvers given travel with the request for it.
    Q_INVOKABLE void importData(DataImportExport* handler, bool overrideDuplicates = false,
                                const QStringList& approverUuids = {});
    Q_INVOKABLE void exportData(DataImportExport* handler);
    // Stores the scheduled system export (blocking); false when the location is empty or the
    // backend did not store it.
    Q_INVOKABLE bool saveConfig(DataImportExport* handler);
    Q_INVOKABLE QString getErrorMessage(CoreEnums::DataImportExportResult result) const;
    // When the system export stored for the handler runs: its schedule and the local launch time.
    Q_INVOKABLE QString scheduledMessage(DataImportExport* handler) const;
    // The message of the transfer that finished last: getErrorMessage of its result, and on a
    // failed import a second line with the reason the backend named, where it named one.
    Q_INVOKABLE QString finishedMessage(CoreEnums::DataImportExportResult result) const;

    bool transferRunning() const { return m_transferActive; }

    // The backend's clock form of an ISO-8601 text: "yyyy-MM-dd hh:mm:ss" in UTC; empty when the
    // text is no date-time.
    static QString backendUtcText(const QString& iso);

public slots:
    void onLanguageChanged() override;
    void syncDateTimeChange(QString currentDateTimeUtc);

signals:
    void showBusyIndicator(QString message);
    void closeBusyIndicator();
    void importExportFinished(CoreEnums::DataImportExportResult result);

private:
    // What a job takes from the GUI thread when it starts.
    struct Job {
        proto::korvane::ds::common::DataType dataType;
        std::string location;
        QStringList exportIds;
        QStringList approverUuids;
        std::string userUuid;
        bool auditEnabled = false;
        proto::korvane::ds::common::ItemVersionUuidPair userPair;
    };

    bool startable(DataImportExport* handler);
    Job jobFor(DataImportExport* handler);
    CoreEnums::DataImportExportResult performImport(const Job& job, bool overrideDuplicates);
    CoreEnums::DataImportExportResult performExport(const Job& job);
    void writeAudit(const Job& job, bool import, int statusType, const std::map<std::string, std::string>& details);
    void onTransferFinished();

    std::shared_ptr<IDataTransferServiceClient> m_transferClient;
    std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> m_settingsClient;
    SessionManagerController* m_sessionManager;
    StorageLocationSelectorController* m_locationPicker;
    UserMangementController* m_userManagement;
    SystemImportExport* m_systemHandler;
    LogExport* m_logHandler;
    QFuture<CoreEnums::DataImportExportResult> m_transfer;
    QFutureWatcher<CoreEnums::DataImportExportResult> m_watcher;
    bool m_transferActive = false;
    mutable std::mutex m_reasonMutex;
    QString m_lastReason;  // of the last import, written by its worker
};
