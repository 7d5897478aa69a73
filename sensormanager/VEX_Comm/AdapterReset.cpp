#include "VEX_Comm/AdapterReset.h"

#include "VEX_Comm/HubControl.h"
#include "VEX_Comm/PortDiscovery.h"
#include "VEX_Comm/SerialLine.h"
#include "VEX_Comm/SimpleSerial.h"
#include "VEX_Comm/TerminationState.h"
#include "VEX_Comm/VEX_Comm.h"
#include "VEX_HttpServer/TpnLogger.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

std::atomic<bool> resetInProgress{false};
std::atomic<int> retryCounts[2];

std::string adapterText(int port) { return "VEX-Adapter " + std::to_string(port + 1); }

void info(const std::string& text) { TpnLogger::getInstance().information(text); }

void resetThreadBody(int port, std::promise<void>* started) {
    started->set_value();
    const int n = port + 1;
    auto& termination = GetTerminationState();
    VEX_PORT_INIT_RESULT result{port, false, {}};
    bool ran = false;
    if (!termination.isSet()) {
        ran = true;
        info("VEX-Adapter " + std::to_string(n) + " reset thread started");
        VEX_DeinitPort(port);
        info("VEX-Adapter " + std::to_string(n) + " reset thread has deinitialized VEX comm");
        {
            // No exchange may use the port while its serial object is closed and replaced.
            std::lock_guard<std::recursive_mutex> lock(PortRequestMutex(port));
            CloseAdapterPort(port);
            ResetAdapterPort(port);
            // A stop that arrived meanwhile keeps the port closed: shut-down is under way.
            if (!termination.isSet()) OpenAdapterPort(port, 38400);
        }
        if (termination.isSet()) {
            resetInProgress = false;
            return;
        }
        result = VEX_InitPort(port);
        result.ReportFirmwareCheck();
        info("VEX-Adapter " + std::to_string(n) + " reset thread has re-initialized VEX comm");
        info("VEX-Adapter " + std::to_string(n) + " reset thread done");
    }
    resetInProgress = false;
    if (!ran || port < 0 || port > 1) return;
    // An adapter still silent after its power cycle is tried again later instead of
    // staying dead until the service restarts.
    // Only silence is retried: an adapter that answers with too old a firmware stays refused.
    if (!result.firmwareRefused || !result.firmwareVersion.empty()) {
        retryCounts[port] = 0;
        return;
    }
    const int failures = ++retryCounts[port];
    const auto delay = RetryDelay(failures);
    info(adapterText(port) + " still not answering, next reset in " + std::to_string(delay.count() / 1000) + " s");
    if (!termination.waitFor(delay)) VEX_ResetRequest(port);
}

}  // namespace

std::chrono::milliseconds RetryDelay(int failures) {
    const int exponent = std::min(std::max(failures, 1) - 1, 6);
    return std::min(std::chrono::milliseconds(1000LL << exponent), std::chrono::milliseconds(60000));
}

ExecuteOutcome ExecuteWithTimeout(const std::function<bool()>& attempt, long long timeoutMs) {
    auto& termination = GetTerminationState();
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (attempt()) return ExecuteOutcome::Done;
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(timeoutMs)) {
            TpnLogger::getInstance().trace("<< ExecuteWithTimeout timeout");
            return ExecuteOutcome::Timeout;
        }
        if (termination.isSet()) {
            TpnLogger::getInstance().trace("<< ExecuteWithTimeout terminated");
            return ExecuteOutcome::Terminated;
        }
        termination.waitFor(std::chrono::milliseconds(100));
    }
}

int HubPortOf(int port) { return port == 0 ? 3 : port == 1 ? 4 : 0; }

int ResetRetryCount(int port) { return (port == 0 || port == 1) ? retryCounts[port].load() : 0; }

int OpenAdapterPort(int port, unsigned baud) { return serialOpen(port, baud) ? 1 : 0; }
int CloseAdapterPort(int port) { return serialClose(port) ? 1 : 0; }

std::string RunHubControl(unsigned hubPort, bool queryOnly) { return GetHubControl()->Run(hubPort, queryOnly); }

std::string FindPortByHubPort(unsigned hubPort) {
    const std::string suffix = std::to_string(hubPort);
    for (const auto& port : FindAdapterPorts({}, {kAdapterProductId}))
        if (!port.usbPath.empty() && port.usbPath.back() == static_cast<int>(hubPort)) return port.name;
    return {};
}

std::string AutoSelectPort(int index) {
    const auto ports = FindAdapterPorts({}, {kAdapterProductId});
    if (ports.empty()) return {};
    if (index >= 0 && static_cast<std::size_t>(index) < ports.size()) return ports[static_cast<std::size_t>(index)].name;
    return ports.back().name;
}

bool ResetAdapterPort(int port) {
    const int hubPort = HubPortOf(port);
    if (hubPort == 0) return false;
    auto& termination = GetTerminationState();
    RunHubControl(static_cast<unsigned>(hubPort), false);
    if (!termination.isSet()) termination.waitFor(std::chrono::seconds(1));
    if (termination.isSet()) {
        info("Reset terminated " + std::to_string(port + 1));
        return false;
    }
    const auto outcome = ExecuteWithTimeout(
        [&] {
            const std::string status = RunHubControl(static_cast<unsigned>(hubPort), true);
            if (status.find("power enable connect") == std::string::npos) {
                info(status);
                return false;
            }
            const std::string device = FindPortByHubPort(static_cast<unsigned>(hubPort));
            if (device.empty()) return false;
            const std::string text = adapterText(port) + " found after reset on USB: " + std::to_string(hubPort) + " " + device;
            SetPortName(port, device);
            if (OpenAdapterPort(port, 38400)) {
                CloseAdapterPort(port);
                info(text);
                return true;
            }
            info(text + " open failed");
            return false;
        },
        5000);
    if (outcome == ExecuteOutcome::Done) return true;
    TpnLogger::getInstance().error("Cannot find VEX-Adapter anymore " + std::to_string(port + 1));
    return false;
}

int ResetAllAdapters() {
    auto first = std::async(std::launch::async, ResetAdapterPort, 0);
    auto second = std::async(std::launch::async, ResetAdapterPort, 1);
    const bool a = first.get();
    const bool b = second.get();
    return (a ? 1 : 0) + (b ? 1 : 0);
}

void VEX_ResetRequest(int port) {
    bool expected = false;
    if (!resetInProgress.compare_exchange_strong(expected, true)) {
        info(adapterText(port) + " reset already in progress");
        return;
    }
    info(adapterText(port) + " starting reset thread");
    std::promise<void> started;
    auto future = started.get_future();
    std::thread(resetThreadBody, port, &started).detach();
    future.wait();
    info(adapterText(port) + " continue thread after starting reset");
}

std::string ReadReplyWithTimeout(int port, long long timeoutMs) {
    std::string reply;
    const auto outcome = ExecuteWithTimeout(
        [&] {
            const uint16_t size = serialPollLine(port);
            if (size == 0) return false;
            std::string buffer(size, '\0');
            const uint16_t copied = serialReadLine(port, buffer.data(), size);
            buffer.resize(copied > 0 ? copied - 1 : 0);
            reply = buffer;
            return true;
        },
        timeoutMs);
    if (outcome == ExecuteOutcome::Done) return reply;
    VEX_ResetRequest(port);
    return {};
}

int WriteCommand(int port, const char* text) {
    if (serialWriteLine(port, text, static_cast<uint16_t>(std::char_traits<char>::length(text)))) return 1;
    VEX_ResetRequest(port);
    return 0;
}
