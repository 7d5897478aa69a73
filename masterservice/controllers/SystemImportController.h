#pragma once

#include "korvane_datastructures_datatransfer.pb.h"
#include "projectconfig/DbConfig.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <mutex>

namespace korvane {

namespace utils {
class DbUtils;
}
namespace applicationsettings {
class SystemImportRestore;
}

class CutRestore;
class MasterServiceController;

class ISystemImportController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void systemDatabaseImportRequested();
};

// The system database import: stops the units, asks the user, restores the prepared dump on a
// pool thread and launches the units again once the user has read the result.
class SystemImportController : public ISystemImportController {
    Q_OBJECT

public:
    SystemImportController(QObject* parent, MasterServiceController* masterService,
                           std::shared_ptr<utils::DbUtils> dbUtils, std::shared_ptr<projectconfig::DbConfig> dbConfig,
                           std::shared_ptr<applicationsettings::SystemImportRestore> restore = nullptr,
                           std::shared_ptr<CutRestore> cutRestore = nullptr);

    // Why the last restore was refused before anything was replaced; empty when it was not.
    Q_INVOKABLE QString refusal() const;
    // What the restore just run left out; empty when it left out nothing.
    Q_INVOKABLE QString notice() const;
    // Called from the gRPC thread before each systemDatabaseImportRequested: the request it
    // stands for, which the restore carries out once the request is taken.
    void expectImport(const proto::korvane::ds::datatransfer::DataImportRequest& request);
    // At a start after a restore cut short before it went live: tells the user that the import was
    // not done and launches the units once the user has read it, as after a failed restore.
    void tellImportNotDone();

signals:
    void systemDatabaseImportRequested();
    void confirmSystemImport();
    void confirmedSystemImport(bool confirmed);
    void showBusyIndicator(QString message);
    void closeBusyIndicator();
    void importFinished(bool result);
    // The reason of an import a cut restore left undone, told at the next start.
    void importNotDone(QString reason);
    void userNotified();

public slots:
    void handleSystemDatabaseImportRequested();
    void handleimportFinished();
    void handleConfirmedSystemImport(bool confirmed);

private:
    bool runSystemImport();
    void launchUnitsAgain();

    QFuture<bool> jobFuture;
    QFutureWatcher<bool> jobWatcher;
    MasterServiceController* masterService;
    std::shared_ptr<utils::DbUtils> dbUtils;
    std::shared_ptr<projectconfig::DbConfig> dbConfig;
    std::shared_ptr<applicationsettings::SystemImportRestore> restore;
    std::shared_ptr<CutRestore> cutRestore;
    proto::korvane::ds::datatransfer::DataImportRequest current;  // the import the restore carries out
    std::mutex incomingMutex;
    std::deque<proto::korvane::ds::datatransfer::DataImportRequest> incoming;
};

}  // namespace korvane
