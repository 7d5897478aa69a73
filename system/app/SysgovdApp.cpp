/*
 * Runs the system service from start to stop. The gRPC host is filled with its services and
 * started, then readiness is signalled, and a second thread watches the power button until a
 * termination request arrives. The power controller is shared between the services and that
 * thread.
 */
#include "SysgovdApp.h"

#include "SysgovdServices.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"
#include "serviceinit/ServicePart.h"
#include "utils/AppPaths.h"

#include <QCoreApplication>

#include <future>

using korvane::logging::logInformation;

namespace korvane::sysgovd {

namespace {
grpcserver::GrpcHostSettings grpcSettings() {
    grpcserver::GrpcHostSettings settings;
    settings.title = "Orvel Trellium Tessaro System Service";
    settings.port = 50061;
    settings.portVariable = "KORVANE_SYSGOVD_GRPC_PORT";
    return settings;
}
}  // namespace

std::int32_t SysgovdApp::serviceMain() {
    // Qt keeps a reference to this count, so it must live as long as the application object.
    int qtArgc = getArgc();
    QCoreApplication application(qtArgc, getArgv());
    logInformation() << "Orvel Trellium Tessaro System Service starting...";
    AppPaths::createAppConfigDirectory(AppPaths::getNetworkShareConfigDirectory(), "nsconfig");

    auto host = std::make_shared<grpcserver::GrpcHost>(grpcSettings());
    const std::shared_ptr<system::PowerControllerBase> power = addSysgovServices(*host);
    serviceinit::ServiceParts parts;
    parts.add(host);
    if (!parts.start()) return 1;
    logInformation() << "Orvel Trellium Tessaro System Service Server listening on: " << host->address();

    signalReady();
    logInformation() << "Orvel Trellium Tessaro System Service is ready to accept connections.";
    std::promise<void> stop;
    // The thread holds its own share of the controller and learns of the stop through the future.
    std::future<void> monitor =
        std::async(std::launch::async, [power, stopped = stop.get_future()]() mutable {
            power->PowerButtonStateMonitor(std::move(stopped));
        });

    waitForTerminationRequest();
    logInformation() << "Shutting down korvane-sysgovd...";
    parts.stop();
    // Must come before the wait, which would otherwise not end.
    stop.set_value();
    monitor.wait();
    return EXIT_OK;
}

}  // namespace korvane::sysgovd
