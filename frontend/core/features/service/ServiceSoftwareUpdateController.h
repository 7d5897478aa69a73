#pragma once

#include "frontend/core/models/GenericListModel.h"
#include "frontend/update/IUpdateManager.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class IAuditTrailManagementServiceClient;
class ServiceDeviceInfoController;
class UserMangementController;

// The service menu's software update: the packages the update manager finds, its log, progress,
// state and error for QML, the check that a package may be installed, the audit entry of a
// successful update and the reboot. The manager's events arrive on any thread and reach the
// models and properties through Qt signals on the GUI thread.
//
// The models and the other controllers are only pointed to; the clients are shared. Locks:
// stateMutex (recursive) guards the progress, status, error and current package.
class ServiceSoftwareUpdateController : public QObject {
    Q_OBJECT
    Q_PROPERTY(GenericListModel* updatePackageModel READ updatePackageModel NOTIFY updatePackageModelChanged)
    Q_PROPERTY(int updateProgress READ updateProgress NOTIFY updateProgressChanged)
    Q_PROPERTY(GenericListModel* updateLogModel READ updateLogModel NOTIFY updateLogModelChanged)
    // The reason of the last failure in the installed catalogue's language.
    Q_PROPERTY(QString updateErrorMessage READ updateErrorMessage NOTIFY updateErrorMessageChanged)
    Q_PROPERTY(bool isUpdateInProgress READ isUpdateInProgress NOTIFY isUpdateInProgressChanged)
    Q_PROPERTY(QString updateStatus READ updateStatus NOTIFY updateStatusChanged)
    // The row of the package the last start chose; empty when none was found.
    Q_PROPERTY(QVariantMap currentPackage READ currentPackageRow NOTIFY currentPackageChanged)

public:
    // Runs the reboot; the default runs the platform's reboot on the instrument only.
    using RebootFunction = std::function<void()>;

    ServiceSoftwareUpdateController(std::shared_ptr<IUpdateManager> updateManager, QObject* parent,
                                    std::optional<QStringList> allowedImageNames,
                                    UserMangementController* userManagement,
                                    std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                    std::shared_ptr<ServiceDeviceInfoController> deviceInfo,
                                    RebootFunction rebootFunction = {});
    ~ServiceSoftwareUpdateController() override;

    GenericListModel* updatePackageModel() const { return packageModel; }
    GenericListModel* updateLogModel() const { return logModel; }
    int updateProgress() const;
    QString updateErrorMessage() const { return errorMessage; }
    bool isUpdateInProgress() const;
    QString updateStatus() const;
    QVariantMap currentPackageRow() const { return currentPackage; }

    Q_INVOKABLE void startUpdate(QString uuid);
    Q_INVOKABLE void reboot();

    // The row of a package as the views read it.
    static QVariantMap packageRow(const korvane::UpdatePackage& package);

signals:
    void updatePackageModelChanged();
    void updateProgressChanged();
    void updateLogModelChanged();
    void updateErrorMessageChanged();
    void startUpdateSignal(QString uuid);
    void isUpdateInProgressChanged();
    void updateStatusChanged();
    void currentPackageChanged();
    void updatePackageRemoved(QString id);
    void updatePackageAdded(QString id, QVariant updatePackage);
    void updateNewStateReceived(QString newState);
    void updateNewProgressReceived(int newProgress);
    void updateErrorReceived(QString errorMessage);
    void updateLogReceived(QVariant log);

public slots:
    void onStartUpdateSignal(QString uuid);
    void logAuditTrail(QString update_status);
    void onUpdatePackageRemoved(QString id);
    void onUpdatePackageAdded(QString id, QVariant updatePackage);
    void onUpdateNewStateReceived(QString newState);
    void onUpdateNewProgressReceived(int newProgress);
    void onUpdateErrorReceived(QString error);
    void onUpdateLogReceived(QVariant log);

private:
    void handleUpdateManagerEvent(std::shared_ptr<UpdateManagerEvent> event);
    void setUpdateProgress(int value);
    void setIsUpdateInProgress(bool value);
    void setUpdateStatus(const QString& value);
    void setUpdateErrorMessage(const QString& value);
    void setCurrentPackage(const QVariantMap& package);
    void failStart(const QString& message);
    int rowOf(const QString& id) const;

    std::shared_ptr<IUpdateManager> updateManager;
    std::optional<QStringList> allowedImageNames;
    UserMangementController* userManagement;
    std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient;
    std::shared_ptr<ServiceDeviceInfoController> deviceInfo;
    GenericListModel* packageModel;
    GenericListModel* logModel;
    mutable std::recursive_mutex stateMutex;
    std::uint64_t callbackId = 0;
    int progress = 0;
    QString errorMessage;
    bool inProgress = false;
    QString status;
    QVariantMap currentPackage;
    RebootFunction rebootFunction;
};

// A log row of the update view: time stamp, level and text.
QVariantMap makeUpdateLogRow(const QString& level, const QString& message);
