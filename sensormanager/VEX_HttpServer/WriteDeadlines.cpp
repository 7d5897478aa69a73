/*
 * Keeps one mutex per sensor id, so that requests for the same sensor run one after another, and
 * decides whether a write may still be applied. A SensorTurn registers itself in a shared map and
 * then blocks on that id's mutex; release() undoes both steps. CheckWriteDeadline measures from
 * the request's arrival, so time spent waiting for a turn counts against the caller.
 */
#include "VEX_HttpServer/WriteDeadlines.h"

#include "VEX_HttpServer/ApiResponses.h"
#include "VEX_HttpServer/TpnLogger.h"
#include "utils/WriteDeadline.h"

#include <Poco/String.h>

#include <optional>
#include <vector>

struct SensorTurn::Slot {
    std::mutex turn;
    std::size_t users = 0;  // requests holding or waiting for the turn
};

namespace {

void logRefused(const Poco::Net::HTTPServerRequest& request, const std::string& why) {
    // A failure while building or writing the log line is swallowed, so the refusal is still
    // answered.
    try {
        TpnLogger::getInstance().warning(request.getMethod() + " " + request.getURI() + " refused: " + why);
    } catch (...) {
    }
}

// The values of every header of the name.
std::vector<std::string> valuesOf(const Poco::Net::HTTPServerRequest& request, const std::string& name) {
    std::vector<std::string> values;
    for (const auto& [header, value] : request)
        if (Poco::icompare(header, name) == 0) values.push_back(value);
    return values;
}

}  // namespace

std::map<std::string, SensorTurn::Slot>& SensorTurn::slots() {
    static std::map<std::string, Slot> instance;
    return instance;
}

std::mutex& SensorTurn::slotsMutex() {
    static std::mutex instance;
    return instance;
}

SensorTurn::SensorTurn(const std::string& sensorId) : id(sensorId) {
    {
        std::lock_guard<std::mutex> guard(slotsMutex());
        // Elements of a std::map stay in place while other ids come and go, so the pointer
        // outlives the guard.
        slot = &slots()[id];
        // Counted before waiting, so a holder that releases meanwhile sees a remaining user and
        // keeps the slot.
        ++slot->users;
    }
    // Locked outside the map's guard: waiting inside it would keep the holder from finishing
    // release().
    slot->turn.lock();
}

SensorTurn::~SensorTurn() { release(); }

SensorTurn::SensorTurn(SensorTurn&& other) noexcept : id(std::move(other.id)), slot(other.slot) { other.slot = nullptr; }

SensorTurn& SensorTurn::operator=(SensorTurn&& other) noexcept {
    if (this != &other) {
        // Must run while id still names the entry of the turn held so far.
        release();
        id = std::move(other.id);
        slot = other.slot;
        other.slot = nullptr;
    }
    return *this;
}

void SensorTurn::release() {
    if (!slot) return;
    // Unlocked before the count drops, because the erase below destroys the mutex.
    slot->turn.unlock();
    std::lock_guard<std::mutex> guard(slotsMutex());
    if (--slot->users == 0) slots().erase(id);
    slot = nullptr;
}

std::size_t SensorTurn::idsInUse() {
    std::lock_guard<std::mutex> guard(slotsMutex());
    return slots().size();
}

bool CheckWriteDeadline(const Poco::Net::HTTPServerRequest& request, std::chrono::steady_clock::time_point arrival,
                        Poco::Net::HTTPServerResponse& response) {
    const auto refuseAsInvalid = [&](const std::string& why) {
        logRefused(request, why);
        SendText(response, 400, "Invalid deadline");
        return false;
    };
    if (!valuesOf(request, korvane::utils::kWallClockDeadlineHeader).empty())
        return refuseAsInvalid(std::string("it names a wall-clock deadline (") + korvane::utils::kWallClockDeadlineHeader +
                               "); only " + korvane::utils::kTimeLeftHeader + " is read");
    const std::vector<std::string> named = valuesOf(request, korvane::utils::kTimeLeftHeader);
    if (named.empty()) return true;
    if (named.size() > 1) return refuseAsInvalid("it names its time left more than once");
    const std::optional<std::chrono::milliseconds> left = korvane::utils::timeLeftOf(named.front());
    if (!left) return refuseAsInvalid("its time left \"" + named.front() + "\" does not read");
    const auto waited = std::chrono::steady_clock::now() - arrival;
    // Strictly less, so 0 ms left is refused even without a wait, and 300 ms left after a 500 ms
    // wait gives 412.
    if (waited < *left) return true;
    logRefused(request, "its caller's time left, " + named.front() + " ms, has passed (it waited " +
                            std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()) + " ms)");
    SendText(response, 412, "The caller's deadline has passed; nothing was applied.");
    return false;
}
