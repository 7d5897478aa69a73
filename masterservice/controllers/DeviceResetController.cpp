/*
 * Carries out the factory reset of the device, driven by signals from the view. A request claims
 * the exclusive operation, stops live units and asks for confirmation. Once confirmed, the reset
 * steps run on a pool thread while the view shows a busy indicator, and the watcher reports the
 * result. The claim is held until the user declines or has been notified of the result; after
 * that, live units are launched again or the system is rebooted.
 */
#include "controllers/DeviceResetController.h"

#include "controllers/MasterServiceController.h"
#include "controllers/SystemCommands.h"
#include "logging/Logger.h"
#include "utils/AppPaths.h"
#include "utils/OS.h"
#include "utils/ProgramTable.h"
#include "utils/RootPrefix.h"

#include <QtConcurrent/QtConcurrentRun>

using korvane::logging::logError;
using korvane::logging::logInformation;
using korvane::logging::logWarning;

namespace korvane {

namespace {
// These units serve the export volume, so resetExportStorage() stops them before the unit of the
// volume itself.
const QStringList& exportFrontEnds() {
    static const QStringList units{QStringLiteral("korvane-export-smb.service"),
                                   QStringLiteral("korvane-usb-mtp-setup.service")};
    return units;
}

bool stopUnit(const QString& unit) {
    return masterservice::runWithSudo({QString::fromStdString(utils::PROGRAM_SYSTEMCTL), QStringLiteral("stop"), unit});
}
}  // namespace

DeviceResetController::DeviceResetController(QObject* parent, MasterServiceController* masterService,
                                             const std::shared_ptr<dbconfig::IDbConfigFactory>& configFactory,
                                             const std::shared_ptr<dbprovider::IDBProviderFactory>& providerFactory)
    : IDeviceResetController(parent),
      masterService(masterService),
      configFactory(configFactory),
      providerFactory(providerFactory) {
    connect(this, &DeviceResetController::deviceFactorResetRequested, this,
            &DeviceResetController::handleDeviceFactorResetRequested);
    connect(this, &DeviceResetController::userNotified, this, &DeviceResetController::handleDeviceResetFinished);
    connect(this, &DeviceResetController::confirmedDeviceReset, this,
            &DeviceResetController::handleConfirmedDeviceReset);
    // Connected before a future is set, so that even a very short job is reported. The watcher
    // signals in its own thread, which keeps the view's signals off the pool thread that ran the
    // reset.
    connect(&jobWatcher, &QFutureWatcher<bool>::finished, this, [this] {
        emit closeBusyIndicator();
        emit resetFinished(jobWatcher.future().result());
    });
}

void DeviceResetController::handleDeviceFactorResetRequested() {
    logging::logTrace() << "handleDeviceFactorResetRequested: start device reset";
    // If the claim is refused, nothing has been stopped and no confirmation is asked for, so there
    // is nothing to undo.
    if (!masterService->beginExclusiveOperation()) {
        return;
    }
    // Units are stopped before the user has confirmed; declining therefore has to launch them
    // again in handleConfirmedDeviceReset().
    if (masterService->unitsAreLive()) {
        logInformation() << "Stopping all services";
        masterService->applicationAboutToQuit();
    }
    emit confirmDeviceReset();
}

void DeviceResetController::handleConfirmedDeviceReset(bool confirmed) {
    if (confirmed) {
        emit showBusyIndicator(QStringLiteral("Please wait. Device reset in progress..."));
        // Run on a pool thread because the steps wait for external commands and the database; on
        // the calling thread they would freeze the busy indicator.
        jobFuture = QtConcurrent::run(this, &DeviceResetController::runDeviceReset);
        jobWatcher.setFuture(jobFuture);
        // The claim stays held here; handleDeviceResetFinished() gives it back once the user has
        // been notified.
        return;
    }
    masterService->endExclusiveOperation();
    if (masterService->unitsAreLive()) {
        logInformation() << "Starting all services";
        masterService->startLaunchingService();
    }
}

void DeviceResetController::handleDeviceResetFinished() {
    logging::logTrace() << "handleDeviceResetFinished user notified";
    // The result plays no part at this point: after a failed reset, too, the claim ends and a
    // device with live units reboots.
    masterService->endExclusiveOperation();
    if (masterService->unitsAreLive()) {
        logInformation() << "Starting the device";
        masterservice::rebootSystem();
    }
}

// The steps are separate statements, not one && chain, so a failure does not keep later ones from
// running. If the directory cannot be deleted, for example, the database is still dropped, and the
// result is false.
bool DeviceResetController::runDeviceReset() {
    logInformation() << "DeviceResetController: Starting device reset";
    const bool exported = resetExportStorage();
    const bool directory = deleteAppConfigDirectory();
    // Its result is left out of the total, since a product may have no crypt tooling or config
    // partition; the method logs a warning itself.
    destroyCredentialEncryptionKey();
    const bool database = resetSystemDatabase();
    const bool result = exported && directory && database;
    if (result) {
        logInformation() << "DeviceResetController: Device reset successful";
    } else {
        logError() << "DeviceResetController: Device reset failed";
    }
    return result;
}

bool DeviceResetController::resetExportStorage() {
    logInformation() << "DeviceResetController: Starting export storage reset";
    for (const QString& unit : exportFrontEnds()) {
        const std::string name = unit.toStdString();
        logInformation() << "DeviceResetController: Stopping export front-end" << name;
        // A unit that is not installed or not running is normal on some products, so a failed stop
        // is a warning and the loop goes on.
        if (stopUnit(unit)) {
            logInformation() << "DeviceResetController: Stopped" << name;
        } else {
            logWarning() << "DeviceResetController: Failed to stop" << name << "(may not be running or not installed)";
        }
    }
    logInformation() << "DeviceResetController: Releasing the export volume";
    if (stopUnit(QStringLiteral("korvane-export-storage.service"))) {
        logInformation() << "DeviceResetController: Export volume released successfully";
    } else {
        logWarning() << "DeviceResetController: Could not stop the export volume (not present on this product, or "
                        "already stopped)";
    }
    // True on every path: the export units cannot make the reset as a whole fail.
    return true;
}

// Unlike the export units and the key, a failure here makes the whole reset count as failed.
bool DeviceResetController::deleteAppConfigDirectory() {
    const std::string directory = AppPaths::getAppConfigDirectory().toStdString();
    logInformation() << "DeviceResetController: Deleting App Config Directory:" << directory;
    // Live units remove it recursively through sudo, as on the instrument.
    const bool removed =
        masterService->unitsAreLive() ? OS::removewithsudo(directory) : OS::remove_file_auto(directory);
    if (removed) {
        logInformation() << "DeviceResetController: App config directory deleted successfully";
    } else {
        logError() << "DeviceResetController: Failed to delete app config directory";
    }
    return removed;
}

bool DeviceResetController::destroyCredentialEncryptionKey() {
    logInformation() << "DeviceResetController: Destroying the credential-encryption key";
    // The key lies below the root prefix, as the system service that made it sees it.
    const bool destroyed = masterservice::runWithSudo(
        {QStringLiteral("/usr/bin/kvn_sys_crypt.sh"), QStringLiteral("delkey"), QStringLiteral("-k"),
         QString::fromStdString(utils::rootedPath("/mnt/emmc_config/crypt/key.bin"))});
    if (destroyed) {
        logInformation() << "DeviceResetController: Credential-encryption key destroyed";
    } else {
        logWarning() << "DeviceResetController: Could not destroy the credential-encryption key (crypt tooling or "
                        "config partition not present on this product)";
    }
    // False may just mean that this product has no such key, which is why runDeviceReset() does
    // not count it.
    return destroyed;
}

bool DeviceResetController::resetSystemDatabase() {
    logInformation() << "DeviceResetController: Starting database reset";
    const std::shared_ptr<projectconfig::DbConfig> config = configFactory->create();
    // Created for this call and released on return, so the reset holds no provider afterwards.
    const std::unique_ptr<dbutils::IDBProvider> provider = providerFactory->create(config);
    if (!provider) {
        logging::logCritical() << "DeviceResetController: DbProvider not available for database reset";
        return false;
    }
    const QString name = QString::fromStdString(config->getDatabaseName());
    // Open sessions would make PostgreSQL refuse the drop. Neither an unreachable server nor a
    // failed termination ends the method, though: the drop is tried in any case.
    if (provider->isServerReachable()) {
        logging::logDebug() << "DeviceResetController: Database is running";
        if (provider->terminateConnections(name)) {
            logInformation() << "DeviceResetController: Database connections terminated successfully";
        } else {
            logError() << "DeviceResetController: Failed to terminate database connections";
        }
    }
    // This call alone decides the result once a provider exists; the steps before it are just
    // logged.
    if (provider->dropDatabase(name)) {
        logInformation() << "DeviceResetController: Database reset successfully";
        return true;
    }
    logError() << "DeviceResetController: Failed to reset database";
    return false;
}

}  // namespace korvane
