#pragma once

#include "dbcore/IDbConfigFactory.h"
#include "dbcore/IDBProvider.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <memory>

namespace korvane {

class MasterServiceController;

class IDeviceResetController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void deviceFactorResetRequested();
};

// The factory reset: stops the units, asks the user, then on a pool thread stops the export
// front-ends, deletes the application configuration directory, destroys the credential key
// and drops the system database; reboots once the user has read the result.
class DeviceResetController : public IDeviceResetController {
    Q_OBJECT

public:
    DeviceResetController(QObject* parent, MasterServiceController* masterService,
                          const std::shared_ptr<dbconfig::IDbConfigFactory>& configFactory,
                          const std::shared_ptr<dbprovider::IDBProviderFactory>& providerFactory);

signals:
    void deviceFactorResetRequested();
    void confirmDeviceReset();
    void confirmedDeviceReset(bool confirmed);
    void showBusyIndicator(QString message);
    void closeBusyIndicator();
    void resetFinished(bool result);
    void userNotified();

public slots:
    void handleDeviceFactorResetRequested();
    void handleDeviceResetFinished();
    void handleConfirmedDeviceReset(bool confirmed);

private:
    bool runDeviceReset();
    bool resetExportStorage();
    bool deleteAppConfigDirectory();
    bool destroyCredentialEncryptionKey();
    bool resetSystemDatabase();

    QFuture<bool> jobFuture;
    QFutureWatcher<bool> jobWatcher;
    MasterServiceController* masterService;
    std::shared_ptr<dbconfig::IDbConfigFactory> configFactory;
    std::shared_ptr<dbprovider::IDBProviderFactory> providerFactory;
};

}  // namespace korvane
