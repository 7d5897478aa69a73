#include "VEX_HttpServer/WriteDeadlines.h"

#include "VEX_HttpServer/ApiResponses.h"
#include "VEX_HttpServer/TpnLogger.h"
#include "utils/WriteDeadline.h"

#include <chrono>
#include <map>
#include <memory>

namespace {

std::mutex& locksMutex() {
    static std::mutex instance;
    return instance;
}

// One lock per sensor id named in a write or read, kept for the process's life (the sensors are few).
std::map<std::string, std::unique_ptr<std::mutex>>& locks() {
    static std::map<std::string, std::unique_ptr<std::mutex>> instance;
    return instance;
}

void logRefused(const Poco::Net::HTTPServerRequest& request, const std::string& why) {
    try {
        TpnLogger::getInstance().warning(request.getMethod() + " " + request.getURI() + " refused: " + why);
    } catch (...) {
    }
}

}  // namespace

std::unique_lock<std::mutex> LockSensorWrites(const std::string& sensorId) {
    std::mutex* lock = nullptr;
    {
        std::lock_guard<std::mutex> guard(locksMutex());
        auto& slot = locks()[sensorId];
        if (!slot) slot = std::make_unique<std::mutex>();
        lock = slot.get();
    }
    return std::unique_lock<std::mutex>(*lock);
}

bool CheckWriteDeadline(const Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) {
    if (!request.has(korvane::utils::kDeadlineHeader)) return true;
    const std::string text = request.get(korvane::utils::kDeadlineHeader);
    const auto deadline = korvane::utils::deadlineOf(text);
    if (!deadline) {
        logRefused(request, "its deadline \"" + text + "\" does not read");
        SendText(response, 400, "Invalid deadline");
        return false;
    }
    if (std::chrono::system_clock::now() < *deadline) return true;
    logRefused(request, "its caller's deadline " + text + " has passed");
    SendText(response, 412, "The caller's deadline has passed; nothing was applied.");
    return false;
}
