#include "app/LedgerdServices.h"

#include "app/LedgerdDatabase.h"
#include "dbcore/DbCoreManager.h"
#include "dblayer/DbMethodSettingManagement.h"
#include "dblayer/DbUserManagement.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"
#include "methodsetting/MethodSettingManagementServiceImpl.h"
#include "usermanagement/UserManagementConfig.h"
#include "usermanagement/UsermanagementManager.h"
#include "usermanagement/UsermanagementServiceImpl.h"

namespace korvane::ledgerd {

namespace {
constexpr bool LOG_PAYLOADS = true;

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
    methodSettings = makeLayer<dblayer::DbMethodSettingManagement>(manager, "MethodSetting");
    if (!methodSettings) return false;
    userManagementLayer = makeLayer<dblayer::DbUserManagement>(manager, "UserManagement");
    if (!userManagementLayer) return false;
    logging::logInformation() << "Tessaro database layers initialized";
    userManagement = std::make_shared<usermanagement::UsermanagementManager>(
        userManagementLayer, std::make_shared<tessaro::projectconfig::UserManagementConfig>());

    host->addService(std::make_shared<MethodSettingManagementServiceImpl>(methodSettings, LOG_PAYLOADS));
    host->addService(std::make_shared<gRPC::UsermanagementServiceImpl>(userManagement, LOG_PAYLOADS));
    return true;
}

void LedgerdServices::uninitialize() {
    userManagement.reset();
    userManagementLayer.reset();
    methodSettings.reset();
}

}  // namespace korvane::ledgerd
