#include "VEX_Comm/HubControl.h"

#include "VEX_Comm/ExternalPrograms.h"
#include "utils/TargetHardware.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

std::string UhubctlHubControl::Run(unsigned hubPort, bool queryOnly) {
    std::vector<std::string> arguments{Programs().uhubctl, "-L", "2", "-p", std::to_string(hubPort)};
    if (!queryOnly) {
        arguments.emplace_back("-a");
        arguments.emplace_back("cycle");
    }
    return RunProgram(Programs().sudo, arguments, 10000);
}

std::string SimulatorHubControl::Run(unsigned hubPort, bool queryOnly) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string output;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = std::string(queryOnly ? "query " : "cycle ") + std::to_string(hubPort) + "\n";
        if (::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char buffer[512];
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return output;
}

std::string DefaultSimulatorControlPath() {
    const char* path = std::getenv("KORVANE_SIM_CONTROL");
    return (path && *path) ? path : "/tmp/korvane-sim.control";
}

namespace {
std::mutex controlMutex;
std::shared_ptr<IHubControl> control;
}  // namespace

std::shared_ptr<IHubControl> GetHubControl() {
    std::lock_guard<std::mutex> lock(controlMutex);
    if (!control) {
        if (korvane::utils::isTargetHardware()) control = std::make_shared<UhubctlHubControl>();
        else control = std::make_shared<SimulatorHubControl>(DefaultSimulatorControlPath());
    }
    return control;
}

void SetHubControl(std::shared_ptr<IHubControl> newControl) {
    std::lock_guard<std::mutex> lock(controlMutex);
    control = std::move(newControl);
}
