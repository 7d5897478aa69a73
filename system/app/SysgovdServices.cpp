#include "SysgovdServices.h"

#include "keyboard/KeyboardControllerWeston.h"
#include "lcd/LcdBacklightControllerImx8mmQmt0391.h"
#include "network/NetworkControllerSystemdNetworkd.h"
#include "network/NetworkManager.h"
#include "notification/NotificationManager.h"
#include "power/PowerControllerImx8mmQmt0391.h"
#include "services/KeyboardManager.h"
#include "services/LcdManager.h"
#include "services/PowerManager.h"
#include "services/SystemServiceNotificationServiceImpl.h"
#include "services/SystemgRPCServiceImpl.h"
#include "systemservice/SystemServiceManager.h"

namespace korvane::sysgovd {

std::shared_ptr<system::PowerControllerBase> addSysgovServices(grpcserver::GrpcHost& host) {
    using namespace korvane::system;
    auto version = std::make_shared<SystemgRPCServiceImpl>();
    auto systemManager = std::make_shared<system_service::SystemServiceManager>();
    auto keyboardManager = std::make_shared<service::KeyboardManager>(std::make_shared<KeyboardControllerWeston>());
    auto lcdManager = std::make_shared<service::LcdManager>(std::make_shared<LcdBacklightControllerImx8mmQmt0391>());
    std::shared_ptr<PowerControllerBase> power = std::make_shared<PowerControllerImx8mmQmt0391>();
    auto network = std::make_shared<NetworkControllerSystemdNetworkd>("eth0");
    auto powerManager = std::make_shared<service::PowerManager>(power);
    auto notificationManager = std::make_shared<service::NotificationManager>(power);
    auto notifications = std::make_shared<SystemServiceNotificationServiceImpl>(notificationManager, true);
    auto networkManager = std::make_shared<service::NetworkManager>(network);

    host.addService(version);
    host.addService(notifications);
    return power;
}

}  // namespace korvane::sysgovd
