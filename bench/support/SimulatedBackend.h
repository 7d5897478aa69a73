/*
 * Brings up a chain in which each link needs the one before it: start() runs the simulator, passes
 * its two uart values to the probe daemon, points the sensor list and measurement manager at that
 * daemon's HTTP port, and serves them over gRPC to the stub. Both child processes work in one
 * directory under the system's temporary path. stop() takes the chain down from the service end,
 * and the destructor calls it before deleting the directory. control() reaches the simulator
 * beside this chain, so a bench can change a sensor while the service runs.
 */
#pragma once

// korvane-sim and korvane-probelinkd as child processes, and a backend's sensor list, measurement
// manager and measurement service on them, for the benchmarks.
#include "ChildProcess.h"

#include "grpcserver/GrpcHost.h"
#include "measurement/MeasurementServiceImpl.h"
#include "sensorclient/VexSensorManagerApiClient.h"

#include <Poco/Net/ServerSocket.h>

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace korvane::bench {

class SimulatedBackend {
public:
    // The process id in the name keeps two simultaneous runs of one bench out of each other's
    // files.
    explicit SimulatedBackend(const std::string& name)
        : dir(std::filesystem::temp_directory_path() / (name + "." + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir + "/config");
    }
    ~SimulatedBackend() {
        stop();
        std::filesystem::remove_all(dir);
    }

    // Starts the stack on the scenario; false when a part did not come up.
    bool start(const std::string& scenario) {
        using namespace std::chrono_literals;
        std::ofstream(dir + "/scenario.json") << scenario;
        sim.emplace(KORVANE_SIM_PATH,
                    std::vector<std::string>{"--scenario", dir + "/scenario.json", "--control", dir + "/ctl", "--link-dir", dir});
        if (!sim->waitFor("ready", 5s)) return false;
        // Port 0 lets the system pick a free port. The temporary socket closes at the end of this
        // statement, which leaves the number for the daemon to bind.
        const uint16_t port = Poco::Net::ServerSocket(Poco::Net::SocketAddress("127.0.0.1", 0)).address().port();
        manager.emplace(KORVANE_PROBELINKD_PATH,
                        std::vector<std::string>{"--uartA", sim->valueOf("uartA"), "--uartB", sim->valueOf("uartB"),
                                                 "--logdir", dir + "/log"},
                        std::map<std::string, std::string>{{"KORVANE_PROBELINKD_HTTP_PORT", std::to_string(port)},
                                                           {"HOME", dir},
                                                           {"KORVANE_SIM_CONTROL", dir + "/ctl"}});
        if (!manager->waitFor("Server started", 10s)) return false;
        url = "http://127.0.0.1:" + std::to_string(port);
        sensors = std::make_shared<core::lib::measurement::vex::VexSensorManager>(
            std::make_shared<tessaro::vex::VexSensorManagerApiClient>(url, 10000));
        measurement = std::make_shared<measurement::MeasurementManager>(sensors, dir + "/config");
        measurement->setSupportedSensorTypes({1, 2, 3, 4, 5, 6});
        proto::korvane::ds::sensorsmessages::SensorManagerIpAddressSetRequest set;
        set.set_ip_address("127.0.0.1:" + std::to_string(port));
        proto::korvane::ds::status::RequestStatus ok;
        measurement->setSensorManagerIpAddress(set, ok);
        measurement->setSensorDiscoveryActive(true);
        host = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"Bench"});
        host->addService(std::make_shared<measurementServiceImpl>(measurement, false));
        // The stub's channel needs host->address(), so it is made only once the host has
        // initialized.
        if (!host->initialize()) return false;
        stub = grpc::korvane::measurement::MeasurementService::NewStub(
            ::grpc::CreateChannel(host->address(), ::grpc::InsecureChannelCredentials()));
        return true;
    }

    void stop() {
        // host is assigned after sensors and measurement, so a set host means both can be used
        // here. host, manager and sim are emptied below, so the destructor's call after an
        // explicit stop() finds nothing left to do.
        if (host) {
            sensors->StopUpdatingSensorlist();
            measurement->stop();
            host->uninitialize();
            host.reset();
        }
        if (manager) manager->signal(SIGKILL);
        if (sim) sim->signal(SIGTERM);
        manager.reset();
        sim.reset();
    }

    // One line on the simulator's control socket; its answer.
    std::string control(const std::string& line) const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path has to fit sun_path with its terminator (108 bytes on Linux), because snprintf
        // cuts off the rest.
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (dir + "/ctl").c_str());
        // Stays empty when the connect or the write fails. Otherwise it grows until the simulator
        // closes the connection, so the call blocks until then.
        std::string answer;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const std::string request = line + "\n";
            if (::write(fd, request.data(), request.size()) > 0) {
                char buffer[256];
                ssize_t n;
                while ((n = ::read(fd, buffer, sizeof buffer)) > 0) answer.append(buffer, static_cast<size_t>(n));
            }
        }
        ::close(fd);
        return answer;
    }

    const std::string dir;
    std::string url;
    std::optional<testing::ChildProcess> sim;
    std::optional<testing::ChildProcess> manager;
    std::shared_ptr<core::lib::measurement::vex::VexSensorManager> sensors;
    std::shared_ptr<measurement::MeasurementManager> measurement;
    std::shared_ptr<grpcserver::GrpcHost> host;
    std::unique_ptr<grpc::korvane::measurement::MeasurementService::Stub> stub;
};

}  // namespace korvane::bench
