#include "app/LedgerdServices.h"

#include "app/LedgerdDatabase.h"
#include "apiaccess/ApiAccessManager.h"
#include "apiaccess/ApiAccessServiceImpl.h"
#include "audittrail/AuditEventRegistrations.h"
#include "audittrail/AuditTrailManagementServiceImpl.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "clients/SystemServiceClient.h"
#include "datetime/DateTimeDatabaseImpl.h"
#include "datatransfer/DataTransferServiceImpl.h"
#include "datatransfer/DataTransferWiring.h"
#include "datetime/datetimeServiceImpl.h"
#include "devicereset/DeviceResetServiceImpl.h"
#include "dbcore/DbCoreManager.h"
#include "dblayer/ApplicationSettingsManagement.h"
#include "dblayer/DbApiAccessManagement.h"
#include "dblayer/DbAuditTrail.h"
#include "dblayer/DbInfoManagement.h"
#include "dblayer/DbMethodSettingManagement.h"
#include "dblayer/DbUserManagement.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"
#include "measurementlog/DbMeasurementLogManagement.h"
#include "measurementlog/MeasurementLogManagementServiceImpl.h"
#include "methodsetting/MethodSettingManagementServiceImpl.h"
#include "usermanagement/ActingUserCheck.h"
#include "usermanagement/StoredUserManagementSetting.h"
#include "usermanagement/UserManagementConfig.h"
#include "usermanagement/UsermanagementManager.h"
#include "usermanagement/UsermanagementServiceImpl.h"
#include "utils/scheduler/ScheduledTaskHandler.h"
#include "network/NetworkDatabaseImpl.h"
#include "network/NetworkServiceImpl.h"
#include "projectconfig/ApplicationSettingsConfig.h"
#include "settings/ApplicationSettingsManagementServiceImpl.h"
#include "settings/TessaroApplicationSettingsServiceImpl.h"

namespace korvane::ledgerd {

namespace {
constexpr bool LOG_PAYLOADS = true;
const char* const DEFAULT_USER_UUID = "dddddddd-0000-1000-a000-000000000000";

// A layer on a new connection of the given name; null (after a critical line) without one.
template <class Layer>
std::shared_ptr<Layer> makeLayer(dbcore::DbCoreManager& manager, const std::string& connectionName) {
    auto connection = manager.createConnection(connectionName);
    if (!connection) {
        logging::logCritical() << connectionName << " database layer has no connection";
        return nullptr;
    }
    auto layer = std::make_shared<Layer>(std::move(connection));
    logging::logInformation() << connectionName << " database layer initialized";
    return layer;
}
}  // namespace

LedgerdServices::LedgerdServices(std::shared_ptr<LedgerdDatabase> d, std::shared_ptr<grpcserver::GrpcHost> h)
    : database(std::move(d)), host(std::move(h)) {}

bool LedgerdServices::initialize() {
    dbcore::DbCoreManager& manager = *database->coreManager();
    applicationSettings = makeLayer<dblayer::ApplicationSettingsManagement>(manager, "ApplicationSettings");
    if (!applicationSettings) return false;
    auto dateTimeDatabase = std::make_shared<tessaro::datetime::DateTimeDatabaseImpl>(applicationSettings);
    auto networkDatabase = std::make_shared<tessaro::network::NetworkDatabaseImpl>(applicationSettings);
    logging::logInformation() << "Database layer initialization complete";
    methodSettings = makeLayer<dblayer::DbMethodSettingManagement>(manager, "MethodSetting");
    if (!methodSettings) return false;
    measurementLog = makeLayer<dblayer::DbMeasurementLogManagement>(manager, "MeasurementLog");
    if (!measurementLog) return false;
    userManagementLayer = makeLayer<dblayer::DbUserManagement>(manager, "UserManagement");
    if (!userManagementLayer) return false;
    auditTrail = makeLayer<dblayer::DbAuditTrail>(manager, "AuditTrail");
    if (!auditTrail) return false;
    tessaro::audittrail::registerAuditEvents();
    logging::logInformation() << "Tessaro audit events registered";
    logging::logInformation() << "Tessaro database layers initialized";
    auto userManagementSetting = std::make_shared<usermanagement::StoredUserManagementSetting>(applicationSettings);
    userManagement = std::make_shared<usermanagement::UsermanagementManager>(
        userManagementLayer, std::make_shared<tessaro::projectconfig::UserManagementConfig>(), userManagementSetting);
    auto apiAccessLayer = makeLayer<dblayer::DbApiAccessManagement>(manager, "ApiAccess");
    if (!apiAccessLayer) return false;
    actingUser = std::make_shared<usermanagement::ActingUserCheck>(userManagementLayer, userManagementSetting);

    systemService = std::make_shared<clients::SystemServiceClient>();
    auto settingsConfig = std::make_shared<projectconfig::ApplicationSettingsConfig>();
    auto dateTimeManager = std::make_shared<datetime::DateTimeManager>(dateTimeDatabase, systemService, actingUser);
    networkManager = std::make_shared<network::NetworkManager>(
        networkDatabase, settingsConfig->getDefaultNetworkSettings(), systemService, actingUser);

    auto apiAccess = std::make_shared<apiaccess::ApiAccessManager>(
        apiAccessLayer, std::make_shared<clients::ApplicationSettingsServiceClient>(), systemService, DEFAULT_USER_UUID,
        nullptr, actingUser);

    host->addService(std::make_shared<datetimeServiceImpl>(dateTimeManager, LOG_PAYLOADS));
    host->addService(std::make_shared<gRPC::UsermanagementServiceImpl>(userManagement, LOG_PAYLOADS));
    host->addService(std::make_shared<ApiAccessServiceImpl>(apiAccess, LOG_PAYLOADS));
    host->addService(std::make_shared<NetworkServiceImpl>(networkManager, LOG_PAYLOADS));
    host->addService(std::make_shared<ApplicationSettingsManagementServiceImpl>(applicationSettings, actingUser,
                                                                               LOG_PAYLOADS));
    host->addService(std::make_shared<AuditTrailManagementServiceImpl>(auditTrail, LOG_PAYLOADS));

    // Data transfer and device reset, seventh and eighth.
    auto permits = [check = actingUser](const std::string& user, const std::string& permission) {
        return check->check(user, permission) == proto::korvane::ds::usermanagement::kOk;
    };
    scheduler = std::make_shared<utils::scheduler::ScheduledTaskHandler>(datatransfer::SCHEDULER_LAUNCH_HOUR);
    dataTransfer = datatransfer::makeDataTransferManager(scheduler, database->coreManager(), database->schemaVersions(),
                                                         permits);
    host->addService(std::make_shared<DataTransferServiceImpl>(dataTransfer, LOG_PAYLOADS));
    host->addService(std::make_shared<DeviceResetServiceImpl>(
        std::make_shared<devicereset::DeviceResetManager>(permits), LOG_PAYLOADS));

    host->addService(std::make_shared<MethodSettingManagementServiceImpl>(methodSettings, LOG_PAYLOADS));
    host->addService(std::make_shared<MeasurementLogManagementServiceImpl>(measurementLog, LOG_PAYLOADS));
    host->addService(std::make_shared<TessaroApplicationSettingsServiceImpl>(applicationSettings, LOG_PAYLOADS));
    return true;
}

void LedgerdServices::syncNetworkSettings() {
    try {
        networkManager->SyncNetworkSettingsToSystem();
    } catch (const std::exception& e) {
        logging::logWarning() << "Network sync failed: " << e.what();
    }
}

void LedgerdServices::scheduleSystemExport() { dataTransfer->scheduleSystemExport(); }

void LedgerdServices::uninitialize() {
    if (scheduler) scheduler->stop();  // a running task finishes before the manager goes
    dataTransfer.reset();
    scheduler.reset();
    networkManager.reset();
    actingUser.reset();
    systemService.reset();
    userManagement.reset();
    userManagementLayer.reset();
    auditTrail.reset();
    measurementLog.reset();
    methodSettings.reset();
    applicationSettings.reset();
}

}  // namespace korvane::ledgerd
