#pragma once

#include "ScriptedHttpServer.h"

#include "sensorclient/VexSensorManagerApiClient.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace korvane::testing {

// A sensor manager over loopback HTTP with a settable sensor list; each sensor answers its
// live data with its type text and its value as parameter "pH" in modes "pH" and "Voltage" (mV). While down, every request is answered 500.
//
// Threads: the test sets the sensors; the server's threads answer. Locks: mutex guards them, the
// routes and the down flag.
class FakeSensorManager {
public:
    FakeSensorManager();

    void plug(const std::string& id, const std::string& type, double value = 7.0);
    void unplug(const std::string& id);
    void setDown(bool down);
    // The live-data route of this sensor answers 500 while broken.
    void breakLiveData(const std::string& id, bool broken);
    // The live-data route of this sensor answers only after this delay.
    void stallLiveData(const std::string& id, std::chrono::milliseconds delay);
    // Any request for this target (path and query) is answered only after this delay.
    void stallTarget(const std::string& target, std::chrono::milliseconds delay);
    // The read time its live data carry (ms of this sensor manager's clock); unset, every answer is
    // a reading just taken.
    void setReadTime(const std::string& id, std::optional<int64_t> measuredAtMs);
    // Its clock: the host's monotonic clock moved by offsetMs. Each answer carries its own time on
    // it ("answeredAtMs") unless withAnswerTime is false, as of an older sensor manager.
    void setClock(int64_t offsetMs, bool withAnswerTime = true);
    int64_t nowMs() const;
    // The JSON text of its values in place of its value (e.g. "null", "\"NaN\"", "1e99"); empty: the value.
    void setValueText(const std::string& id, const std::string& text);
    // The JSON text of one mode ("pH", "Voltage", or "Temperature", which adds a parameter
    // "Temperature" in °C); empty: as setValueText says, and no temperature.
    void setModeText(const std::string& id, const std::string& mode, const std::string& text);
    // A body answered for every other route, keyed by the path after the sensor id.
    void setRouteBody(const std::string& suffix, int status, const std::string& body);
    // A record POSTed to suffix is answered, as a sensor keeps it, to a GET of suffix + "/<id>"
    // that no route of its own answers.
    void keepWrittenRecords(const std::string& suffix);

    std::shared_ptr<korvane::tessaro::vex::VexSensorManagerApiClient> client();
    ScriptedHttpServer server;

private:
    ScriptedHttpServer::Answer answer(const ScriptedHttpServer::Received& request);
    ScriptedHttpServer::Answer routeAnswer(const ScriptedHttpServer::Received& request);

    struct Sensor {
        std::string type;
        double value;
        bool broken = false;
        std::chrono::milliseconds stall{0};
        std::optional<int64_t> measuredAtMs;
        std::string valueText;
        std::map<std::string, std::string> modeTexts;
    };
    int64_t clockOffsetMs = 0;
    bool withAnswerTime = true;
    std::mutex mutex;
    std::map<std::string, Sensor> sensors;
    std::map<std::string, ScriptedHttpServer::Answer> routes;
    std::map<std::string, std::string> writtenRecords;  // by suffix; empty until one is written
    std::map<std::string, std::chrono::milliseconds> stalledTargets;
    bool down = false;
};

}  // namespace korvane::testing
