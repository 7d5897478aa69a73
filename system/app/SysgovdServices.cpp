/*
 * Builds the objects behind the system service and hands their gRPC services to the host. Most
 * services follow one pattern: a controller for the device goes into a manager, and the manager
 * into the service. Ownership is by shared pointers throughout, so what is created here outlives
 * the function as long as a service or the caller holds it.
 */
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
#include "services/SystemNetworkSharegRPCServiceImpl.h"
#include "services/SystemServiceKeyboardServiceImpl.h"
#include "services/SystemServiceLcdServiceImpl.h"
#include "services/SystemServiceManagementServiceImpl.h"
#include "services/SystemServiceNetworkServiceImpl.h"
#include "services/SystemServiceNotificationServiceImpl.h"
#include "services/SystemServicePowerServiceImpl.h"
#include "services/SystemgRPCServiceImpl.h"
#include "systemservice/SystemServiceManager.h"

namespace korvane::sysgovd {

// The controllers for this board are chosen here, so another board means other classes in this
// function, while the managers and services can stay as they are.
std::shared_ptr<system::PowerControllerBase> addSysgovServices(grpcserver::GrpcHost& host) {
    using namespace korvane::system;
    auto shares = std::make_shared<ns::SystemNetworkSharegRPCServiceImpl>(false);
    auto version = std::make_shared<SystemgRPCServiceImpl>();
    auto systemManager = std::make_shared<system_service::SystemServiceManager>();
    auto management = std::make_shared<SystemServiceManagementServiceImpl>(systemManager, true);
    auto keyboardManager = std::make_shared<service::KeyboardManager>(std::make_shared<KeyboardControllerWeston>());
    auto keyboard = std::make_shared<SystemServiceKeyboardServiceImpl>(keyboardManager, true);
    auto lcdManager = std::make_shared<service::LcdManager>(std::make_shared<LcdBacklightControllerImx8mmQmt0391>());
    auto lcd = std::make_shared<SystemServiceLcdServiceImpl>(lcdManager, true);
    // One power controller for the power manager, the notification manager and the caller. A
    // second instance would split its state between them.
    std::shared_ptr<PowerControllerBase> power = std::make_shared<PowerControllerImx8mmQmt0391>();
    // The wired interface is fixed by name; network settings made through this service concern
    // eth0.
    auto network = std::make_shared<NetworkControllerSystemdNetworkd>("eth0");
    auto powerManager = std::make_shared<service::PowerManager>(power);
    auto powerService = std::make_shared<SystemServicePowerServiceImpl>(powerManager, true);
    auto notificationManager = std::make_shared<service::NotificationManager>(power);
    auto notifications = std::make_shared<SystemServiceNotificationServiceImpl>(notificationManager, true);
    auto networkManager = std::make_shared<service::NetworkManager>(network);
    auto networkService = std::make_shared<SystemServiceNetworkServiceImpl>(networkManager, true);

    // addService returns the host, so the calls chain and the services are added from left to
    // right.
    host.addService(shares).addService(version).addService(management).addService(keyboard).addService(lcd);
    host.addService(powerService).addService(notifications).addService(networkService);
    return power;
}

}  // namespace korvane::sysgovd
