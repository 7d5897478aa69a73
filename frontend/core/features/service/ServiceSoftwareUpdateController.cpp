/*
 * Drives a software update for the service menu and keeps QML informed. Manager events enter
 * through handleUpdateManagerEvent, which turns them into signals; the slots behind these change
 * the models and properties. A start runs the other way: startUpdate clears the previous state and
 * queues onStartUpdateSignal, which finds the package, checks its name and calls the manager. The
 * status links the steps: a final status blocks late progress, and a change to successful writes
 * the audit entry, so startUpdate resets it before each run.
 */
#include "frontend/core/features/service/ServiceSoftwareUpdateController.h"

#include "frontend/constants/SoftwareUpdateNames.h"
#include "frontend/core/features/service/DeviceReboot.h"
#include "frontend/core/features/service/ServiceDeviceInfoController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/update/UpdateTexts.h"
#include "frontend/core/services/BaseController.h"
#include "logging/Logger.h"
#include "utils/TargetHardware.h"

#include <QDateTime>

#include <map>
#include <stdexcept>
#include <string>

namespace constants = korvane::frontend::constants;
using korvane::logging::logInformation;
using korvane::logging::logWarning;

namespace {

std::string prefixed(const QString& text) { return constants::UPDATE_CONTROLLER_LOG_PREFIX + text.toStdString(); }

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QVariantMap makeUpdateLogRow(const QString& level, const QString& message) {
    // The clock is read once, so date and time belong to the same moment even around midnight. The
    // time part has milliseconds, as in 09:07:02.045, and is local time.
    const QDateTime now = QDateTime::currentDateTime();
    return {{constants::UPDATE_LOG_KEY_TIMESTAMP,
             now.date().toString(Qt::ISODate) + ' ' + now.time().toString(QStringLiteral("hh:mm:ss.zzz"))},
            {constants::UPDATE_LOG_KEY_LEVEL, level},
            {constants::UPDATE_LOG_KEY_MESSAGE, message}};
}

ServiceSoftwareUpdateController::ServiceSoftwareUpdateController(
    std::shared_ptr<IUpdateManager> updateManager, QObject* parent, std::optional<QStringList> allowedImageNames,
    UserMangementController* userManagement, std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
    std::shared_ptr<ServiceDeviceInfoController> deviceInfo, RebootFunction rebootFunction)
    : QObject(parent),
      updateManager(std::move(updateManager)),
      allowedImageNames(std::move(allowedImageNames)),
      userManagement(userManagement),
      auditTrailClient(std::move(auditTrailClient)),
      deviceInfo(std::move(deviceInfo)),
      packageModel(new GenericListModel(QVariantList(), 0, this)),
      logModel(new GenericListModel(QVariantList(), 0, this)),
      rebootFunction(rebootFunction ? std::move(rebootFunction)
                                    : RebootFunction([] { korvane::frontend::rebootDevice(korvane::utils::isTargetHardware()); })) {
    using Self = ServiceSoftwareUpdateController;
    // Queued connections run the slot later from the event loop of this object's thread, even when
    // the signal is emitted on that same thread. Additions and removals emitted by one thread keep
    // their order.
    connect(this, &Self::updatePackageRemoved, this, &Self::onUpdatePackageRemoved, Qt::QueuedConnection);
    connect(this, &Self::updatePackageAdded, this, &Self::onUpdatePackageAdded, Qt::QueuedConnection);
    // The default connection type decides at each emit: a signal from another thread is queued to
    // this object's thread, while one from the same thread calls the slot directly.
    connect(this, &Self::updateNewStateReceived, this, &Self::onUpdateNewStateReceived);
    connect(this, &Self::updateNewProgressReceived, this, &Self::onUpdateNewProgressReceived);
    connect(this, &Self::updateErrorReceived, this, &Self::onUpdateErrorReceived);
    connect(this, &Self::updateLogReceived, this, &Self::onUpdateLogReceived);
    connect(this, &Self::startUpdateSignal, this, &Self::onStartUpdateSignal, Qt::QueuedConnection);

    packageModel->setList(QVariantList());
    // The parameter of the same name was moved from in the initializer list and is now empty, so
    // this-> is needed to reach the member.
    if (this->updateManager) {
        // Registered before start, because the packages reported at once would otherwise find no
        // listener. The lambda holds a plain this, which is why the destructor has to unregister
        // it.
        callbackId = this->updateManager->registerCallback(
            [this](std::shared_ptr<UpdateManagerEvent> event) { handleUpdateManagerEvent(std::move(event)); });
        // Packages already on storage are reported at once.
        this->updateManager->start();
    }
}

ServiceSoftwareUpdateController::~ServiceSoftwareUpdateController() {
    if (updateManager) {
        // Unregistered before the stop, so that events raised while stopping are not sent to an
        // object being destroyed.
        updateManager->unregisterCallback(callbackId);
        updateManager->stop();
    }
}

QVariantMap ServiceSoftwareUpdateController::packageRow(const korvane::UpdatePackage& package) {
    // The id is set even without image information, since rowOf finds packages by it.
    QVariantMap row{{constants::PACKAGE_KEY_ID, fromUtf8(package.uuid())}};
    const auto info = package.imageInfo();
    QVariantMap metaData;
    if (info) {
        row.insert(constants::PACKAGE_KEY_NAME, fromUtf8(info->name()));
        row.insert(constants::PACKAGE_KEY_VERSION, fromUtf8(info->version()));
        row.insert(constants::PACKAGE_KEY_CODE_NAME, fromUtf8(info->codeName()));
        row.insert(constants::PACKAGE_KEY_RELEASE_DATE, fromUtf8(info->releaseDate()));
        row.insert(constants::PACKAGE_KEY_IMAGE_FILE_NAME, fromUtf8(info->imageFileName()));
        row.insert(constants::PACKAGE_KEY_TARGET_HARDWARE, fromUtf8(info->targetHardware()));
        for (const auto& [key, value] : info->metaData()) metaData.insert(fromUtf8(key), fromUtf8(value));
    }
    // Inserted even when empty, so views find a map under this key in each row. A package without
    // image information consists of just the id and this empty map.
    row.insert(constants::PACKAGE_KEY_METADATA, metaData);
    return row;
}

// Can run on a thread of the manager, so it does not touch models or properties itself but emits
// signals that carry the data to this object's thread.
void ServiceSoftwareUpdateController::handleUpdateManagerEvent(std::shared_ptr<UpdateManagerEvent> event) {
    if (!event) return;
    const QString text = fromUtf8(event->message());
    switch (event->type()) {
    case UpdateManagerEvent::UPDATE_PACKAGE_ADDED:
        // An added event without a package has no id to list and is dropped.
        if (event->package()) {
            emit updatePackageAdded(fromUtf8(event->package()->uuid()), packageRow(*event->package()));
        }
        break;
    case UpdateManagerEvent::UPDATE_PACKAGE_REMOVED:
        if (event->package()) emit updatePackageRemoved(fromUtf8(event->package()->uuid()));
        break;
    case UpdateManagerEvent::STATE_CHANGED: emit updateNewStateReceived(text); break;
    case UpdateManagerEvent::ERROR: emit updateErrorReceived(text); break;
    case UpdateManagerEvent::LOG_PROGRESS:
        try {
            // std::stoi takes the leading number: "42" and "42 %" both give 42. "done" throws
            // invalid_argument and "99999999999" throws out_of_range. Both are caught here, so
            // they do not escape into the manager's callback and the shown progress stays as it
            // was.
            emit updateNewProgressReceived(std::stoi(event->message()));
        } catch (const std::invalid_argument& error) {
            logWarning() << prefixed("Software Update: Unable to convert the progress. (Invalid Argument.) :") << error.what();
        } catch (const std::out_of_range& error) {
            logWarning() << prefixed("Software Update: Unable to convert the progress. (Progress out of range.) :")
                         << error.what();
        }
        // The original text goes to the log even when it held no usable number.
        emit updateLogReceived(makeUpdateLogRow(constants::UPDATE_LOG_LEVEL_PROGRESS, text));
        break;
    case UpdateManagerEvent::LOG_WARNING:
        emit updateLogReceived(makeUpdateLogRow(constants::UPDATE_LOG_LEVEL_WARNING, text));
        break;
    case UpdateManagerEvent::LOG_ERROR:
        emit updateLogReceived(makeUpdateLogRow(constants::UPDATE_LOG_LEVEL_ERROR, text));
        break;
    case UpdateManagerEvent::LOG_DEBUG:
        emit updateLogReceived(makeUpdateLogRow(constants::UPDATE_LOG_LEVEL_DEBUG, text));
        break;
    case UpdateManagerEvent::LOG_INFO:
        emit updateLogReceived(makeUpdateLogRow(constants::UPDATE_LOG_LEVEL_INFO, text));
        break;
    default: break;
    }
}

// Searches the model's rows from the top and returns -1 for an unknown id. The index holds only
// until the model changes, so callers use it at once and do not store it.
int ServiceSoftwareUpdateController::rowOf(const QString& id) const {
    const QVariantList& rows = packageModel->list();
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row).toMap().value(constants::PACKAGE_KEY_ID).toString() == id) return row;
    }
    return -1;
}

void ServiceSoftwareUpdateController::onUpdatePackageAdded(QString id, QVariant updatePackage) {
    // A package reported twice keeps its first row. New details for the same id appear only after
    // the old row has been removed.
    if (rowOf(id) >= 0) return;
    packageModel->appendItem(updatePackage);
}

void ServiceSoftwareUpdateController::onUpdatePackageRemoved(QString id) {
    const int row = rowOf(id);
    if (row >= 0) packageModel->removeItem(row);
}

void ServiceSoftwareUpdateController::onUpdateLogReceived(QVariant log) { logModel->appendItem(log); }

void ServiceSoftwareUpdateController::onUpdateNewProgressReceived(int newProgress) {
    // The engine delivers its events in no fixed order: a progress that lands after the outcome
    // is from before it.
    const QString shown = updateStatus();
    // For example, success sets 100; a delayed 97 would pull the bar back and is dropped here. The
    // reset in startUpdate lets progress through again.
    if (shown == constants::UPDATE_STATUS_SUCCESSFUL || shown == constants::UPDATE_STATUS_FAILED) return;
    setUpdateProgress(newProgress);
}

void ServiceSoftwareUpdateController::onUpdateErrorReceived(QString error) {
    // The reason is stored before the status changes, so a view that reacts to the failed status
    // can already read it.
    setUpdateErrorMessage(korvane::shownUpdateText(error));
    setUpdateStatus(constants::UPDATE_STATUS_FAILED);
    setIsUpdateInProgress(false);
}

void ServiceSoftwareUpdateController::onUpdateNewStateReceived(QString newState) {
    // Numbers 1 and 2 only switch the in-progress flag; 3 and 4 also set a final status. An
    // unknown state changes neither and leaves just a warning in both logs.
    switch (constants::updateStateNumber(newState.toStdString())) {
    case 1: setIsUpdateInProgress(false); break;
    case 2: setIsUpdateInProgress(true); break;
    case 3:
        setIsUpdateInProgress(false);
        // Set directly rather than through onUpdateNewProgressReceived, and before the status, so
        // the bar is full when the success becomes visible.
        setUpdateProgress(100);  // installed, whichever progress arrived last
        setUpdateStatus(constants::UPDATE_STATUS_SUCCESSFUL);
        break;
    case 4:
        setIsUpdateInProgress(false);
        // Sets no reason; the error message is filled by onUpdateErrorReceived or failStart.
        setUpdateStatus(constants::UPDATE_STATUS_FAILED);
        break;
    default: {
        const QString message = QStringLiteral("Unknown Software Update state.");
        logWarning() << prefixed(message);
        logModel->appendItem(makeUpdateLogRow(constants::UPDATE_LOG_LEVEL_WARNING, message));
    }
    }
}

void ServiceSoftwareUpdateController::startUpdate(QString uuid) {
    logInformation() << prefixed("Software Update Request received. Clearing previous state.");
    setIsUpdateInProgress(true);
    // Besides clearing the view, this makes the next outcome count as a change. If the status were
    // still successful, setUpdateStatus would return early after a second update and write no
    // audit entry.
    setUpdateStatus(constants::UPDATE_STATUS_NONE);
    setUpdateProgress(0);
    setUpdateErrorMessage(QString());
    logModel->setList(QVariantList());
    setCurrentPackage({});
    // Queued, so the view opens its progress popup before any check runs.
    emit startUpdateSignal(uuid);
}

// An empty map stands for no package. The version kept here later becomes "Version After" in the
// audit entry, so it has to be set before the update can succeed.
void ServiceSoftwareUpdateController::setCurrentPackage(const QVariantMap& package) {
    if (package == currentPackage) return;
    currentPackage = package;
    emit currentPackageChanged();
}

// Ends a start that was refused before the manager was called. The message goes to both logs as
// given, and only the property text passes through shownUpdateText.
void ServiceSoftwareUpdateController::failStart(const QString& message) {
    logWarning() << prefixed(message);
    setIsUpdateInProgress(false);
    setUpdateStatus(constants::UPDATE_STATUS_FAILED);
    setUpdateErrorMessage(korvane::shownUpdateText(message));
    logModel->appendItem(makeUpdateLogRow(constants::UPDATE_LOG_LEVEL_ERROR, message));
}

void ServiceSoftwareUpdateController::onStartUpdateSignal(QString uuid) {
    logInformation() << prefixed("Starting the update with uuid: " + uuid);
    // Looked up only now, because the package may have been removed between the request and this
    // queued call.
    const int row = rowOf(uuid);
    if (row < 0) {
        setCurrentPackage({});
        failStart(QString::fromStdString(korvane::englishUpdateText(korvane::update_texts::PACKAGE_NOT_FOUND)));
        return;
    }
    // A copy, so the checks and log lines below do not depend on the model staying unchanged.
    const QVariantMap package = packageModel->list().at(row).toMap();
    setCurrentPackage(package);
    // No list means that each name is accepted, while an empty list refuses them all. With the
    // list "A", "B", a package named "C" is refused with a message built from "C" and "A, B". A
    // package without image information is compared as an empty name.
    if (allowedImageNames && !allowedImageNames->contains(package.value(constants::PACKAGE_KEY_NAME).toString())) {
        failStart(QString::fromUtf8(korvane::update_texts::PACKAGE_NOT_ALLOWED.english)
                      .arg(package.value(constants::PACKAGE_KEY_NAME).toString(), allowedImageNames->join(", ")));
        return;
    }
    logInformation() << prefixed("Update Allowed to be installed.");
    auto value = [&package](const QString& key) { return package.value(key).toString(); };
    logInformation() << prefixed("Update Package Details: Name: " + value(constants::PACKAGE_KEY_NAME) +
                                 ", CodeName: " + value(constants::PACKAGE_KEY_CODE_NAME) +
                                 ", Version: " + value(constants::PACKAGE_KEY_VERSION) +
                                 ", ReleaseDate: " + value(constants::PACKAGE_KEY_RELEASE_DATE) +
                                 ", ImageFileName: " + value(constants::PACKAGE_KEY_IMAGE_FILE_NAME) +
                                 ", TargetHardware: " + value(constants::PACKAGE_KEY_TARGET_HARDWARE));
    logModel->appendItem(
        makeUpdateLogRow(constants::UPDATE_LOG_LEVEL_INFO, QStringLiteral("Controller: Update Allowed to be installed.")));
    if (updateManager) {
        updateManager->startUpdate(uuid.toStdString());
    } else {
        // No update client: nothing can be installed.
        onUpdateErrorReceived(QString::fromStdString(korvane::englishUpdateText(korvane::update_texts::MANAGER_PACKAGE_NOT_FOUND)));
    }
}

void ServiceSoftwareUpdateController::logAuditTrail(QString update_status) {
    // The entry needs the client, the user and the device information. If one is missing, or the
    // status is another one, the update goes on without an entry.
    if (!auditTrailClient || !userManagement || !deviceInfo || update_status != constants::UPDATE_STATUS_SUCCESSFUL) {
        return;
    }
    proto::korvane::ds::common::ItemVersionUuidPair user;
    // Without a current user there is nobody to attribute the update to, so nothing is written.
    if (!userManagement->currentUserUuidPair(user)) return;
    korvane::frontend::BaseController logger(QStringLiteral("SoftwareUpdateController"), nullptr, auditTrailClient);
    // "Version Before" is the image version stored in the device information, not a fresh reading.
    // It is empty if that version was deferred and readImageVersion has not run yet.
    const std::map<std::string, std::string> details{
        {"Status", "successful"},
        {"Version Before", deviceInfo->imageVersion().toStdString()},
        {"Version After", currentPackage.value(constants::PACKAGE_KEY_VERSION).toString().toStdString()}};
    logger.logAuditTrail(user, proto::korvane::ds::common::ItemVersionUuidPair(),
                         proto::korvane::ds::audittrail::kSoftwareUpdate, "Software Update", details, "", "");
}

void ServiceSoftwareUpdateController::reboot() {
    logInformation() << prefixed("Rebooting the system after software update.");
    // Can be called without a check, as the constructor replaces an empty function with the
    // default.
    rebootFunction();
}

int ServiceSoftwareUpdateController::updateProgress() const {
    std::lock_guard<std::recursive_mutex> lock(stateMutex);
    return progress;
}

bool ServiceSoftwareUpdateController::isUpdateInProgress() const {
    std::lock_guard<std::recursive_mutex> lock(stateMutex);
    return inProgress;
}

QString ServiceSoftwareUpdateController::updateStatus() const {
    std::lock_guard<std::recursive_mutex> lock(stateMutex);
    return status;
}

// Compares and stores under the lock but emits after releasing it, so a handler on another thread
// can call the getter without waiting for this one. An equal value emits nothing. The other
// setters that lock work the same way.
void ServiceSoftwareUpdateController::setUpdateProgress(int value) {
    {
        std::lock_guard<std::recursive_mutex> lock(stateMutex);
        if (progress == value) return;
        progress = value;
    }
    emit updateProgressChanged();
}

void ServiceSoftwareUpdateController::setIsUpdateInProgress(bool value) {
    {
        std::lock_guard<std::recursive_mutex> lock(stateMutex);
        if (inProgress == value) return;
        inProgress = value;
    }
    emit isUpdateInProgressChanged();
}

void ServiceSoftwareUpdateController::setUpdateStatus(const QString& value) {
    {
        std::lock_guard<std::recursive_mutex> lock(stateMutex);
        // A repeated status stops here, so a success reported twice gives one audit entry and one
        // signal.
        if (status == value) return;
        // The entry is written before the new status is visible.
        logAuditTrail(value);
        status = value;
    }
    emit updateStatusChanged();
}

void ServiceSoftwareUpdateController::setUpdateErrorMessage(const QString& value) {
    if (errorMessage == value) return;
    errorMessage = value;
    emit updateErrorMessageChanged();
}
