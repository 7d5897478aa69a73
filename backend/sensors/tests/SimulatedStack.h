/*
 * Runs the simulator and the sensor manager as a test's backend, with helpers to reach and observe
 * them. The port is picked once when the fixture is constructed, so the manager's environment and
 * baseUrl() agree on it. startStack() brings up the simulator first, then the manager on uartA and
 * uartB.
 */
#pragma once

#include "E2eFixture.h"

#include <Poco/Net/ServerSocket.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace korvane::testing {

// korvane-sim and korvane-probelinkd on its adapters, the API on a free loopback port.
class SimulatedStack : public SimulatorFixture {
protected:
    void startStack(const std::string& scenario) {
        startSimulator(scenario);
        startManager();
    }

    void startManager() {
        startProbelinkd({"--uartA", uartA, "--uartB", uartB},
                        {{"KORVANE_PROBELINKD_HTTP_PORT", std::to_string(port)}, {"HOME", dir}});
        // A fatal assertion returns from this function only, so the calling test runs on after a
        // failed start unless it checks.
        ASSERT_TRUE(probelinkd->waitFor("Server started", std::chrono::seconds(10))) << probelinkd->output();
    }

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }

    // One line on the simulator's control socket; its answer.
    std::string control(const std::string& line) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // snprintf cuts a path longer than sun_path and still terminates it.
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (dir + "/ctl").c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return "connect failed";
        }
        const std::string request = line + "\n";
        std::string answer;
        if (::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char buffer[256];
            // The answer ends where the peer closes the connection, so this blocks until then.
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return answer;
    }

    // Polls the condition every 20 ms until it holds or the time is up.
    static bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // One last check counts a condition that came true during the final sleep.
        return condition();
    }

    static uint16_t freeLoopbackPort() {
        // Port 0 lets the system choose; the socket closes on return, leaving the number for the
        // manager to bind.
        Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
        return socket.address().port();
    }

    uint16_t port = freeLoopbackPort();
};

}  // namespace korvane::testing
