/*
 * Holds one temperature value in memory together with its JSON file. The constructor loads the
 * file; after that the setter changes the value under the mutex and writes it back through save().
 * Two flags follow the value: one says that a default was loaded or set, the other that the file
 * matches memory.
 */
#include "store/CalculationDefault.h"

#include "VEX_HttpServer/TpnLogger.h"
#include "sensors/SensorMath.h"
#include "store/JsonSupport.h"
#include "store/SensorDataDirectory.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>

using namespace sensorstore;

namespace {

std::string defaultsFile(const std::string& dataDirectory) {
    Poco::Path path(dataDirectory);
    // Without this, the last component of a path such as "/data/x" counts as a file name, and
    // setFileName would replace it.
    path.makeDirectory();
    path.pushDirectory("calculation");
    path.makeAbsolute();
    path.setFileName("calculation_defaults.json");
    return path.toString();
}

}  // namespace

ICalculation& CalculationDefault::getInstance() {
    // Built on the first call; if load() throws, the next call tries again.
    static CalculationDefault instance(sensorManagerDataDirectory());
    return instance;
}

CalculationDefault::CalculationDefault(std::string directory) : dataDirectory(std::move(directory)) { load(); }

// Runs in the constructor, so it takes no lock. A missing file or an unusable temperature leaves
// 25.0 and both flags false.
void CalculationDefault::load() {
    JsonDocument d;
    if (!readJsonFile(defaultsFile(dataDirectory), d)) return;
    jsonCheck(d.IsObject(), "IsObject()");
    const auto it = d.FindMember("temperatureInCelsius");
    if (it == d.MemberEnd() || !it->value.IsNumber() || !IsModelTemperature(it->value.GetDouble())) return;
    temperatureInCelsius = it->value.GetDouble();
    available = stored = true;
}

// The caller holds the mutex, which is not recursive, so this must not lock it.
void CalculationDefault::save() {
    JsonDocument d;
    d.SetObject();
    jsonAdd(d, "temperatureInCelsius", jsonNumberOrNull(temperatureInCelsius), d.GetAllocator());
    try {
        writeJsonFile(defaultsFile(dataDirectory), d);
        // Not reached when the write throws, so setting the same value again retries the write.
        stored = true;
    } catch (const Poco::FileException&) {
        throw;
    } catch (const Poco::Exception& e) {
        TpnLogger::getInstance().error("CalculationDefault: " + e.displayText());
    }
}

double CalculationDefault::getTemperatureInCelsius() {
    std::lock_guard<std::mutex> lock(mutex);
    return temperatureInCelsius;
}

bool CalculationDefault::setTemperatureInCelsius(double temperature) {
    std::lock_guard<std::mutex> lock(mutex);
    // Setting 25.0 on a fresh instance still writes, because nothing is stored yet.
    if (temperature != temperatureInCelsius || !stored) {
        temperatureInCelsius = temperature;
        stored = false;
        save();
    }
    available = true;
    return true;
}

bool CalculationDefault::hasDefaultValues() {
    std::lock_guard<std::mutex> lock(mutex);
    return available;
}
