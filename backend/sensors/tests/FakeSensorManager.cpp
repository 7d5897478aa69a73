/*
 * Plays the sensor manager's HTTP interface for tests. The setters plug sensors and choose faults,
 * delays, clock and texts; the server's callback turns that state into answers, and client() gives
 * an API client pointed at the server. Setters and answers take the same mutex, so a test can
 * change the state while requests come in.
 */
#include "FakeSensorManager.h"

#include "LiveParameter.h"

namespace korvane::testing {

// The callback holds this, so the object must stay at its address while the server runs.
FakeSensorManager::FakeSensorManager() {
    server.respondWith([this](const ScriptedHttpServer::Received& request) { return answer(request); });
}

// Plugging an id again replaces the sensor, so faults, delays, read time and texts set for it
// before are gone.
void FakeSensorManager::plug(const std::string& id, const std::string& type, double value) {
    std::lock_guard lock(mutex);
    sensors[id] = Sensor{type, value};
}

void FakeSensorManager::unplug(const std::string& id) {
    std::lock_guard lock(mutex);
    sensors.erase(id);
}

void FakeSensorManager::setDown(bool value) {
    std::lock_guard lock(mutex);
    down = value;
}

// Like the setters below that name a sensor, this needs it plugged first: at() throws for an
// unknown id.
void FakeSensorManager::breakLiveData(const std::string& id, bool broken) {
    std::lock_guard lock(mutex);
    sensors.at(id).broken = broken;
}

void FakeSensorManager::stallLiveData(const std::string& id, std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex);
    sensors.at(id).stall = delay;
}

void FakeSensorManager::stallTarget(const std::string& target, std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex);
    stalledTargets[target] = delay;
}

void FakeSensorManager::setReadTime(const std::string& id, std::optional<int64_t> measuredAtMs) {
    std::lock_guard lock(mutex);
    sensors.at(id).measuredAtMs = measuredAtMs;
}

void FakeSensorManager::setClock(int64_t offsetMs, bool answerTime) {
    std::lock_guard lock(mutex);
    clockOffsetMs = offsetMs;
    withAnswerTime = answerTime;
}

// Takes no lock, as routeAnswer calls it with the mutex already held.
int64_t FakeSensorManager::nowMs() const { return calculation::monotonicNowMs() + clockOffsetMs; }

// The text goes into the JSON as it stands, without quotes, so a test can send something that is
// no number. An empty text brings back the plugged value.
void FakeSensorManager::setValueText(const std::string& id, const std::string& text) {
    std::lock_guard lock(mutex);
    sensors.at(id).valueText = text;
}

void FakeSensorManager::setModeText(const std::string& id, const std::string& mode, const std::string& text) {
    std::lock_guard lock(mutex);
    sensors.at(id).modeTexts[mode] = text;
}

void FakeSensorManager::setRouteBody(const std::string& suffix, int status, const std::string& body) {
    std::lock_guard lock(mutex);
    routes[suffix] = {status, body};
}

std::shared_ptr<korvane::tessaro::vex::VexSensorManagerApiClient> FakeSensorManager::client() {
    return std::make_shared<korvane::tessaro::vex::VexSensorManagerApiClient>(server.baseUrl(), 2000);
}

// routeAnswer takes and releases the mutex itself, so it has to run before the lock here. A delay
// set for the exact target replaces the one the answer already has, and it applies to error
// answers too.
ScriptedHttpServer::Answer FakeSensorManager::answer(const ScriptedHttpServer::Received& request) {
    ScriptedHttpServer::Answer answered = routeAnswer(request);
    std::lock_guard lock(mutex);
    if (const auto stalled = stalledTargets.find(request.target); stalled != stalledTargets.end())
        answered.delay = stalled->second;
    return answered;
}

// The order of the checks decides: down beats everything, an unplugged sensor gets 404 even where
// a route exists, and /livedata is answered before the routes are looked at.
ScriptedHttpServer::Answer FakeSensorManager::routeAnswer(const ScriptedHttpServer::Received& request) {
    std::lock_guard lock(mutex);
    if (down) return {500, "down"};
    const std::string prefix = "/api/v1/sensors";
    if (request.target == prefix) {
        std::string list;
        for (const auto& [id, sensor] : sensors) list += (list.empty() ? "\"" : ",\"") + id + "\"";
        return {200, "{\"sensors\":[" + list + "]}"};
    }
    // For example, /api/v1/sensors/abc/livedata gives the id abc and the suffix /livedata; with no
    // further slash the suffix is empty.
    const std::string rest = request.target.substr(prefix.size() + 1);
    const std::string id = rest.substr(0, rest.find('/'));
    const std::string suffix = rest.substr(id.size());
    const auto found = sensors.find(id);
    if (found == sensors.end()) return {404, "Sensor not connected"};
    if (suffix == "/livedata") {
        if (found->second.broken) return {500, "broken"};
        // Without a fixed read time both times are the same, so the reading has age 0. With one,
        // the answer time follows the clock and the reading grows older.
        const int64_t fresh = freshReadTime() + clockOffsetMs;
        const int64_t readAt = found->second.measuredAtMs ? *found->second.measuredAtMs : fresh;
        const int64_t answeredAt = found->second.measuredAtMs ? nowMs() : fresh;
        const std::string answerTime = withAnswerTime ? R"(,"answeredAtMs":)" + std::to_string(answeredAt) : "";
        const std::string value =
            found->second.valueText.empty() ? std::to_string(found->second.value) : found->second.valueText;
        // pH and Voltage fall back to the common value; Temperature is left out of the answer
        // unless it has a text of its own.
        auto modeText = [&](const std::string& mode) {
            const auto text = found->second.modeTexts.find(mode);
            return text == found->second.modeTexts.end() || text->second.empty() ? value : text->second;
        };
        const auto temperature = found->second.modeTexts.find("Temperature");
        const std::string temperatureParameter =
            temperature == found->second.modeTexts.end() || temperature->second.empty()
                ? ""
                : R"(,{"name":"Temperature","modes":[{"name":"Temperature","units":["°C"],"values":[)" +
                      temperature->second + "]}]}";
        return {200, R"({"MeasureInfo":{"slot":"A","sensor":{"type":")" + found->second.type + R"(","uniqueId":")" + id +
                         R"(","model":"M","serialNo":"S"},"measuredAtMs":)" + std::to_string(readAt) + answerTime +
                         R"(},"parameters":[{"name":"pH","modes":[{"name":"pH","units":["pH"],"values":[)" +
                         modeText("pH") + R"(]},{"name":"Voltage","units":["mV"],"values":[)" + modeText("Voltage") +
                         "]}]}" + temperatureParameter + "]}",
                found->second.stall};
    }
    // Only keeps the body, replacing the one before; the POST is still answered from the routes,
    // and without one for this suffix it gets 404.
    if (const auto kept = writtenRecords.find(suffix); kept != writtenRecords.end() && request.method == "POST") {
        kept->second = request.body;
    }
    const auto route = routes.find(suffix);
    if (route != routes.end()) return route->second;
    // A kept record is read back one level below its suffix, whatever the last part is: written to
    // /x, it answers a GET of /x/1. Until something is written the answer is 404.
    const auto slash = suffix.rfind('/');
    if (const auto kept = writtenRecords.find(suffix.substr(0, slash));
        slash != std::string::npos && request.method == "GET" && kept != writtenRecords.end() && !kept->second.empty()) {
        return {200, kept->second};
    }
    return {404, ""};
}

// A second call for the same suffix leaves the record already kept there.
void FakeSensorManager::keepWrittenRecords(const std::string& suffix) {
    std::lock_guard lock(mutex);
    writtenRecords.emplace(suffix, std::string());
}

}  // namespace korvane::testing
