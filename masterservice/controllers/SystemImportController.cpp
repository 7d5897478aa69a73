/*
 * Carries a database import from request to relaunch. A request claims the master service's
 * exclusive operation, stops live units and asks for confirmation; a confirmed import runs on a
 * pool thread and the watcher reports its result. Declining, or having read the result, ends in
 * launchUnitsAgain(), which gives up the claim and starts live units again.
 */
#include "controllers/SystemImportController.h"

#include "controllers/CutRestore.h"
#include "controllers/MasterServiceController.h"
#include "dbutils/DbUtils.h"
#include "logging/Logger.h"
#include "settings/SystemImportRestore.h"

#include <QtConcurrent/QtConcurrentRun>

using korvane::logging::logInformation;

namespace korvane {

SystemImportController::SystemImportController(QObject* parent, MasterServiceController* masterService,
                                               std::shared_ptr<utils::DbUtils> dbUtils,
                                               std::shared_ptr<projectconfig::DbConfig> dbConfig,
                                               std::shared_ptr<applicationsettings::SystemImportRestore> restore,
                                               std::shared_ptr<CutRestore> cutRestore)
    : ISystemImportController(parent),
      masterService(masterService),
      dbUtils(std::move(dbUtils)),
      dbConfig(std::move(dbConfig)),
      restore(std::move(restore)),
      cutRestore(std::move(cutRestore)) {
    connect(this, &SystemImportController::systemDatabaseImportRequested, this,
            &SystemImportController::handleSystemDatabaseImportRequested);
    connect(this, &SystemImportController::userNotified, this, &SystemImportController::handleimportFinished);
    connect(this, &SystemImportController::confirmedSystemImport, this,
            &SystemImportController::handleConfirmedSystemImport);
    // The watcher delivers this through the event loop of its own thread, after the job has
    // returned, so result() does not block. The units stay down and the claim stays held until
    // userNotified arrives.
    connect(&jobWatcher, &QFutureWatcher<bool>::finished, this, [this] {
        emit closeBusyIndicator();
        emit importFinished(jobWatcher.future().result());
    });
}

QString SystemImportController::refusal() const {
    return restore ? QString::fromStdString(restore->refusal()) : QString();
}

QString SystemImportController::notice() const {
    return restore ? QString::fromStdString(restore->notice()) : QString();
}

void SystemImportController::expectImport(const proto::korvane::ds::datatransfer::DataImportRequest& request) {
    std::lock_guard<std::mutex> lock(incomingMutex);
    incoming.push_back(request);
}

void SystemImportController::tellImportNotDone() {
    // The claim is taken before the user is told, because the userNotified that follows releases
    // it in launchUnitsAgain(). If another operation holds it, nothing is told.
    if (!masterService->beginExclusiveOperation()) return;
    emit importNotDone(QString::fromUtf8(applicationsettings::RESTORE_CUT_TEXT));
}

void SystemImportController::handleSystemDatabaseImportRequested() {
    logging::logTrace() << "handleSystemDatabaseImportRequested: start system restore";
    proto::korvane::ds::datatransfer::DataImportRequest request;
    {
        // The request is taken off the queue before the claim is tried, so a refused one does not
        // wait there for the next signal. With A running and B refused, B is dropped here and
        // current stays A.
        std::lock_guard<std::mutex> lock(incomingMutex);
        if (!incoming.empty()) {
            request = incoming.front();
            incoming.pop_front();
        }
    }
    if (!masterService->beginExclusiveOperation()) {
        return;  // a refused request is not the one the running operation carries out
    }
    if (restore) restore->expect(request);
    // The pool thread reads this later without a lock; while the claim is held, a further request
    // returns above and cannot overwrite it.
    current = request;
    if (masterService->unitsAreLive()) {
        logInformation() << "Stopping all services";
        masterService->applicationAboutToQuit();
    }
    emit confirmSystemImport();
}

void SystemImportController::handleConfirmedSystemImport(bool confirmed) {
    if (confirmed) {
        emit showBusyIndicator(QStringLiteral("Please wait. System Database Restore in progress..."));
        jobFuture = QtConcurrent::run(this, &SystemImportController::runSystemImport);
        jobWatcher.setFuture(jobFuture);
        return;
    }
    launchUnitsAgain();
}

void SystemImportController::handleimportFinished() {
    logging::logTrace() << "user notified";
    launchUnitsAgain();
}

void SystemImportController::launchUnitsAgain() {
    masterService->endExclusiveOperation();
    if (masterService->unitsAreLive()) {
        logInformation() << "Starting all services";
        masterService->startLaunchingService();
    }
}

bool SystemImportController::runSystemImport() {
    logInformation() << "Starting system database restore";
    // A missing helper counts as a failed import: false still reaches importFinished, so the user
    // gets a result and the units can be started again.
    if (!dbUtils || !dbConfig) {
        logging::logError() << "SystemImportController: DbUtils or DbConfig not initialized";
        return false;
    }
    // A kill during the restore is told at the next start through the marker.
    if (cutRestore && !cutRestore->begin(current))
        logging::logError() << "SystemImportController: the restore marker cannot be written";
    const bool restored = dbUtils->importDatabase(QString::fromStdString(dbConfig->getDatabaseName()));
    // Runs whether importDatabase returned true or false, so a failed restore that came back does
    // not look like one cut short.
    if (cutRestore) cutRestore->end();
    logInformation() << "System database restore status:" << (restored ? "true" : "false");
    return restored;
}

}  // namespace korvane
