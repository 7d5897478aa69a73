/*
 * Assembles the backend's gRPC services from the database layers, the clients and the sensor
 * middleware, and adds them to the host. initialize() builds the managers before the services that
 * use them; guarded operations share one acting-user check, and user management and data transfer
 * share one rule for whether the audit trail is on. The network manager, scheduler and data
 * transfer manager are kept as members because later calls and the shutdown need them.
 * syncNetworkSettings() and scheduleSystemExport() use their manager unchecked, so they require a
 * successful initialize().
 */
#include "app/LedgerdServices.h"

#include "app/LedgerdDatabase.h"
#include "app/LedgerdLayers.h"
#include "app/LedgerdSensorConfig.h"
#include "app/LedgerdSensorMiddleware.h"
#include "apiaccess/ApiAccessManager.h"
#include "apiaccess/ApiAccessServiceImpl.h"
#include "audittrail/AuditTrailManagementServiceImpl.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "clients/MasterServiceClient.h"
#include "constants/UserManagementDefaults.h"
#include "clients/SystemServiceClient.h"
#include "datastructures/DataTransferFiles.h"
#include "datatransfer/DataTransferServiceImpl.h"
#include "datatransfer/DataTransferWiring.h"
#include "datatransfer/ImportRefusalTrail.h"
#include "datatransfer/InstrumentClock.h"
#include "datetime/DateTimeDatabaseImpl.h"
#include "datetime/datetimeServiceImpl.h"
#include "devicereset/DeviceResetServiceImpl.h"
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
#include "network/NetworkDatabaseImpl.h"
#include "network/NetworkServiceImpl.h"
#include "projectconfig/ApplicationSettingsConfig.h"
#include "settings/ApplicationSettingsManagementServiceImpl.h"
#include "settings/AuditTrailStaysOn.h"
#include "settings/StoredSettingsCheck.h"
#include "settings/TessaroApplicationSettingsServiceImpl.h"
#include "usermanagement/ActingUserCheck.h"
#include "usermanagement/StoredUserManagementSetting.h"
#include "usermanagement/UserManagementConfig.h"
#include "usermanagement/UsermanagementManager.h"
#include "usermanagement/UsermanagementServiceImpl.h"
#include "utils/Platform.h"
#include "utils/RootPrefix.h"
#include "utils/grpc/ClientChannel.h"
#include "utils/scheduler/ScheduledTaskHandler.h"

#include <QSqlDatabase>

namespace korvane::ledgerd {

namespace {
constexpr bool LOG_PAYLOADS = true;
const char* const DEFAULT_USER_UUID = "dddddddd-0000-1000-a000-000000000000";
}  // namespace

LedgerdServices::LedgerdServices(std::shared_ptr<LedgerdDatabase> d, std::shared_ptr<LedgerdLayers> l,
                                 std::shared_ptr<LedgerdSensorMiddleware> s, std::shared_ptr<grpcserver::GrpcHost> h)
    : database(std::move(d)), layers(std::move(l)), sensors(std::move(s)), host(std::move(h)) {}

bool LedgerdServices::initialize() {
    // This is a reference to the layers' pointer. The lambdas below copy it into their own
    // capture, since they are called after this function has returned.
    const auto& actingUser = layers->actingUser;
    auto systemService = std::make_shared<clients::SystemServiceClient>();
    auto settingsConfig = std::make_shared<projectconfig::ApplicationSettingsConfig>();
    auto userManagementConfig = std::make_shared<tessaro::projectconfig::UserManagementConfig>();

    auto dateTimeManager =
        std::make_shared<datetime::DateTimeManager>(layers->dateTimeDatabase, systemService, actingUser);
    auto dateTimeService = std::make_shared<datetimeServiceImpl>(dateTimeManager, LOG_PAYLOADS);
    networkManager = std::make_shared<network::NetworkManager>(
        layers->networkDatabase, settingsConfig->getDefaultNetworkSettings(), systemService, actingUser);
    auto networkService = std::make_shared<NetworkServiceImpl>(networkManager, LOG_PAYLOADS);

    // The login support's service code: the platform's script, with the device's serial number.
    const auto platform = korvane::utils::Platform::current();
    // The validator gets a callback for the serial number, the second half of the identity pair,
    // so the number is read when it is asked for and not at the start.
    auto serviceCode = std::make_shared<const korvane::applicationsettings::ServiceCodeValidator>(
        platform.targetHardware, QString::fromStdString(korvane::utils::rootedPath("")),
        [platform] { return deviceIdentity(platform).second; });
    auto settingsService = std::make_shared<ApplicationSettingsManagementServiceImpl>(
        layers->applicationSettings, actingUser, LOG_PAYLOADS, serviceCode);
    auto instrumentSettingsService =
        std::make_shared<TessaroApplicationSettingsServiceImpl>(layers->applicationSettings, LOG_PAYLOADS);
    auto& middleware = sensors->module();  // released after the services
    // The listener keeps a bare reference to the module and no share of it, so no settings change
    // may arrive once the middleware part has been uninitialized.
    connectMiscSettings(*instrumentSettingsService,
                        [&middleware](const auto& settings) { middleware.updateMiscSettings(settings); });
    auto auditTrailService = std::make_shared<AuditTrailManagementServiceImpl>(layers->auditTrail, LOG_PAYLOADS);

    // The live trail counts as on: an import needs its approvals, and refusals are written.
    const std::function<bool()> trailOn = [settings = layers->applicationSettings] {
        // Evaluated at each call, so the users of trailOn ask the settings layer anew for every
        // entry or import instead of keeping the answer from the start.
        return korvane::applicationsettings::auditTrailCountsAsOn(*settings);
    };
    auto userManagement = std::make_shared<usermanagement::UsermanagementManager>(
        layers->users, userManagementConfig, layers->userManagementSetting);
    // While the trail is off the entry is dropped without a log line. A failed write is only
    // logged: the callback returns nothing, so user management does not learn of it.
    userManagement->setTrail([trailOn, trail = layers->auditTrail](const proto::korvane::ds::audittrail::AuditTrail& entry) {
        if (!trailOn()) return;
        proto::korvane::ds::status::RequestStatus written;
        trail->LogAuditTrail(entry, &written);
        if (!written.successfull())
            logging::logError() << "UsermanagementManager: the trail entry cannot be written: "
                                << written.error().text();
    });
    auto userManagementService = std::make_shared<gRPC::UsermanagementServiceImpl>(userManagement, LOG_PAYLOADS);

    // This connection is opened here and not among the layers, but an empty one refuses the start
    // in the same way. What was built so far is local and goes with the return, except
    // networkManager, which stays until uninitialize().
    auto apiAccessConnection = database->connection("ApiAccess");
    if (!apiAccessConnection) return database->refuseInitialization();
    auto apiAccess = std::make_shared<apiaccess::ApiAccessManager>(
        std::make_shared<dblayer::DbApiAccessManagement>(std::move(apiAccessConnection)),
        std::make_shared<clients::ApplicationSettingsServiceClient>(), systemService, DEFAULT_USER_UUID, nullptr,
        actingUser);
    auto apiAccessService = std::make_shared<ApiAccessServiceImpl>(apiAccess, LOG_PAYLOADS);

    // Reduces the check's status to yes or no: kOk permits and every other status denies. Data
    // transfer and device reset both receive this function.
    auto permits = [check = actingUser](const std::string& user, const std::string& permission) {
        return check->check(user, permission) == proto::korvane::ds::usermanagement::kOk;
    };
    // Export and report file names tell the time on that clock too, whatever the process's zone.
    datastructures::setFileNameTimeZone([settings = std::weak_ptr(layers->applicationSettings)] {
        // The weak pointer keeps this installed function from holding the settings layer alive.
        // Once the layer is gone, an empty reply goes to configuredTimeZone().
        proto::korvane::ds::appsettings::DateTimeSettingsResponse stored;
        if (const auto store = settings.lock()) store->GetDateTimeSettings(&stored);
        return datatransfer::configuredTimeZone(stored.datetimesettings());
    });
    // Each launch is planned on the clock the date and time settings configure at that moment.
    scheduler = std::make_shared<utils::scheduler::ScheduledTaskHandler>(
        datatransfer::SCHEDULER_LAUNCH_HOUR, [] { return Poco::Timestamp(); },
        [] { return datatransfer::configuredTimeZone(utils::grpc::backendTarget()); });
    // Joins two questions: whether an import needs approval, which follows the audit trail, and
    // whether a given user may approve it. The second goes through checkApprover() and not through
    // permits, which serves the acting user.
    datatransfer::ImportApprovalRule approvals{
        trailOn,
        [check = actingUser](const std::string& user) {
            return check->checkApprover(user, constants::PERMISSION_DATA_SYSTEM_IMPORT_NAME) ==
                   proto::korvane::ds::usermanagement::kOk;
        }};
    // A refused system import is written into the trail as refused, where the backend knows it.
    auto refusals = datatransfer::importRefusalLog(approvals.needed, layers->auditTrail,
                                                   datatransfer::trailUserLookup(layers->users));
    // The refusal log above reads approvals.needed, so it has to be built before approvals is
    // moved away here.
    dataTransfer = datatransfer::makeDataTransferManager(scheduler, database->coreManager(), database->schemaVersions(),
                                                         permits, std::move(approvals), std::move(refusals));
    auto dataTransferService = std::make_shared<DataTransferServiceImpl>(dataTransfer, LOG_PAYLOADS);
    auto deviceResetService =
        std::make_shared<DeviceResetServiceImpl>(std::make_shared<devicereset::DeviceResetManager>(permits), LOG_PAYLOADS);

    auto methodSettingService = std::make_shared<MethodSettingManagementServiceImpl>(layers->methodSettings, LOG_PAYLOADS);
    auto measurementLogService =
        std::make_shared<MeasurementLogManagementServiceImpl>(layers->measurementLog, LOG_PAYLOADS);

    // Registration comes after the ApiAccess connection, the one step that can return a refusal,
    // so a refused start adds no service to the host. The service pointers are locals; after the
    // return the services live on through the shares given to the host.
    host->addService(dateTimeService)
        .addService(userManagementService)
        .addService(apiAccessService)
        .addService(networkService)
        .addService(settingsService)
        .addService(auditTrailService)
        .addService(dataTransferService)
        .addService(deviceResetService)
        .addService(methodSettingService)
        .addService(measurementLogService)
        .addService(instrumentSettingsService);
    sensors->registerServices(*host);
    return true;
}

void LedgerdServices::syncNetworkSettings() {
    // A failing synchronization must not end the start, so exceptions derived from std::exception
    // stop here; others pass through.
    try {
        networkManager->SyncNetworkSettingsToSystem();
    } catch (const std::exception& e) {
        logging::logWarning() << "Network sync failed: " << e.what();
    }
}

// Each finding gets a log line of its own, while the master service receives a single warning with
// all of them. Without findings nothing is logged or sent.
void LedgerdServices::reportStoredSettings() {
    const std::vector<std::string> problems =
        korvane::applicationsettings::storedSettingsProblems(*layers->applicationSettings);
    if (problems.empty()) return;
    std::string message;
    for (const std::string& problem : problems) {
        logging::logWarning() << korvane::applicationsettings::STORED_SETTINGS_PROBLEM_TITLE << ": " << problem;
        // The line break goes in front of every finding but the first, so "a" and "b" become two
        // lines with no empty line at the end.
        message += (message.empty() ? "" : "\n") + problem;
    }
    clients::notifyMasterService(proto::korvane::ds::servicenotification::kWarning,
                                 korvane::applicationsettings::STORED_SETTINGS_PROBLEM_TITLE, message);
}

void LedgerdServices::scheduleSystemExport() { dataTransfer->scheduleSystemExport(); }

void LedgerdServices::uninitialize() {
    // The scheduler is still null when initialize() was refused at the ApiAccess connection, or
    // when this runs a second time.
    if (scheduler) scheduler->stop();  // a running task finishes before the manager goes
    // Takes back the function installed by initialize(), which would otherwise remain set after
    // this part has ended.
    datastructures::setFileNameTimeZone({});
    // Drops only this part's share; the data transfer service was given one too.
    dataTransfer.reset();
    scheduler.reset();
    networkManager.reset();
}

}  // namespace korvane::ledgerd
