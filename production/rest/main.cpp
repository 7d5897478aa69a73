// kvn_factoryrest: the end-test command line over HTTP, under the unit's command policy.
#include <Poco/Exception.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "CommandPolicy.h"
#include "EndtestControllers.h"
#include "EndtestProcessRunner.h"
#include "RestOptions.h"
#include "ServiceContext.h"
#include "logging/Logger.h"
#include "restkit/PocoHttpServer.h"
#include "utils/RootPrefix.h"
#include "utils/TargetHardware.h"

using namespace korvane::tools::prod::rest;
using korvane::logging::logError;
using korvane::logging::logInformation;

namespace {

constexpr std::uint64_t kKillGraceMs = 5000;
const std::string kTargetLogDirectory = "/mnt/emmc_config/prod_log";
const std::string kDebugLogDirectory = "/tmp/korvane/log";
int stopPipe[2] = {-1, -1};

void onStopSignal(int) {
    const char byte = 1;
    (void)!::write(stopPipe[1], &byte, 1);
}

std::string logDirectory() {
    if (!korvane::utils::isTargetHardware()) return std::filesystem::path(::getenv("HOME") ? ::getenv("HOME") : "/tmp").string() + "/";
    const std::string target = korvane::utils::rootedPath(kTargetLogDirectory);
    return (::access(target.c_str(), W_OK) == 0 ? target : kDebugLogDirectory) + "/";
}

int reportServeFailure(const std::string& address, const std::string& reason) {
    logError() << "endtest-rest: cannot serve on " << address << ": " << reason;
    std::cerr << "kvn_factoryrest: cannot serve on " << address << ": " << reason << std::endl;
    return 1;
}

// A bad address or a port in use fails here, before any route is built.
void probeListenAddress(const std::string& address) {
    Poco::Net::ServerSocket probe;
    probe.bind(Poco::Net::SocketAddress(address), true, false);
    probe.close();
}

void waitForStop() {
    char byte = 0;
    while (::read(stopPipe[0], &byte, 1) < 0 && errno == EINTR) {
    }
}

int serve(const RestOptions& options, const std::shared_ptr<ServiceContext>& context) {
    korvane::restkit::ServerOptions settings;
    settings.listenAddress = options.listen;
    settings.maxQueued = 16;
    settings.maxThreads = 4;
    try {
        probeListenAddress(options.listen);
        auto server = std::make_unique<korvane::restkit::PocoHttpServer>(
            settings, BuildRoutes(context), korvane::restkit::MiddlewareChain{std::make_shared<SameOriginCheck>()},
            korvane::restkit::MiddlewareChain{});
        server->start();
        logInformation() << "endtest-rest: listening on " << options.listen << ", timeout " << options.timeoutSec << " s"
                         << (options.trustProxyHeaders ? ", logging the proxy's client headers" : "");
        waitForStop();
        logInformation() << "endtest-rest: stopping";
        server->stop();
        return 0;
    } catch (const Poco::Exception& error) {
        return reportServeFailure(options.listen, error.displayText());
    } catch (const std::exception& error) {
        return reportServeFailure(options.listen, error.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parseRestOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        printUsage(std::cerr);
        return 1;
    }
    if (options->help) {
        printUsage(std::cout);
        return 0;
    }
    const std::string directory = logDirectory();
    korvane::logging::Logger::instance().initialize("kvn-factoryrest", directory, true, 6, 6, "4 M", "8",
                                                    kDebugLogDirectory, "");
    if (::pipe2(stopPipe, O_CLOEXEC) != 0) {
        logError() << "endtest-rest: cannot create the stop pipe";
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);

    auto context = std::make_shared<ServiceContext>();
    context->runner = std::make_shared<PocoProcessRunner>(kKillGraceMs);
    context->timeoutMs = static_cast<std::uint64_t>(options->timeoutSec) * 1000;
    context->wwwDir = options->www == RestOptions().www ? korvane::utils::rootedPath(options->www) : options->www;
    context->trustProxyHeaders = options->trustProxyHeaders;
    context->allowedCommands = LoadPolicy(options->policy);
    context->onRefused = writeRefusalLogbookEntry;
    return serve(*options, context);
}
