#include "analogboard/AnalogSensor.h"

#include "VEX_HttpServer/TpnLogger.h"
#include "analogboard/AnalogBoardManager.h"
#include "sensors/SensorMath.h"
#include "store/CalibrationHistoryStore.h"
#include "store/JsonSupport.h"

#include <Poco/Exception.h>

#include <limits>

using namespace sensorstore;

namespace {

constexpr uint16_t kAnalogBoardDeviceCode = 1201;

struct Row {
    const char* parameter;
    const char* mode;
    const char* unit;
    SensorRange range;
};
const Row kRows[] = {
    {"pH", "pH", "pH", {0.0, 14.0, 2}},
    {"pH", "Voltage", "mV", {-2000.0, 2000.0, 1}},
    {"Temperature", "Temperature", "°C", {-5.0, 105.0, 1}},
};

const Row* findRow(const std::string& parameter, const std::string& mode, const std::string& unit) {
    for (const auto& row : kRows)
        if (parameter == row.parameter && mode == row.mode && unit == row.unit) return &row;
    return nullptr;
}

// Parses a JSON text, a leading UTF-8 byte-order mark skipped.
bool parseWithoutBom(const std::string& text, JsonDocument& document) {
    const bool bom = text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    return parseJson(bom ? text.substr(3) : text, document);
}

}  // namespace

AnalogSensor::AnalogSensor(AnalogBoardManager& boardManager)
    : ISensorStatic_base_impl(boardManager.GetSensorId(), 1, "AnalogBoard", boardManager.GetSerialNumberText(),
                              boardManager.GetSwVersionText(), kAnalogBoardDeviceCode),
      manager(boardManager) {}

std::vector<std::string> AnalogSensor::GetParameters() const { return {"pH", "Temperature"}; }

std::vector<std::string> AnalogSensor::GetModes(const std::string& parameter) const {
    if (parameter == "pH") return {"pH", "Voltage"};
    if (parameter == "Temperature") return {"Temperature"};
    return {};
}

std::vector<std::string> AnalogSensor::GetUnits(const std::string& parameter, const std::string& mode) const {
    std::vector<std::string> units;
    for (const auto& row : kRows)
        if (parameter == row.parameter && mode == row.mode) units.push_back(row.unit);
    return units;
}

bool AnalogSensor::Update() { return manager.GetLastValues(voltage, temperature, &measuredAtMs); }

bool AnalogSensor::GetDefaultCalibration(float& slope, float& offset) const {
    PhSlopeOffset calibration;
    calibration.setDefault();
    slope = calibration.slope;
    offset = calibration.offset;
    return true;
}

bool AnalogSensor::GetCurrentCalibration(float& slope, float& offset) const {
    std::string text;
    if (!ReadCalibrationDocument(kCurrentCalibrationName, text)) return false;
    try {
        JsonDocument document;
        if (!parseWithoutBom(text, document)) return false;
        jsonCheck(document.IsObject(), "IsObject()");
        const JsonValue* payload = jsonFind(document, "payload");
        if (!payload) return false;
        jsonCheck(payload->IsObject(), "IsObject()");
        const JsonValue* valid = jsonFind(*payload, "bValid");
        if (!valid || !jsonBool(*valid)) return false;
        const JsonValue* s = jsonFind(*payload, "dSlope");
        const JsonValue* o = jsonFind(*payload, "dOffset");
        if (!s || !o) return false;
        const float readSlope = static_cast<float>(jsonNumber(*s));
        const float readOffset = static_cast<float>(jsonNumber(*o));
        slope = readSlope;
        offset = readOffset;
        return true;
    } catch (const Poco::Exception& e) {
        // A malformed record is answered as "no current calibration", never as an escape.
        TpnLogger::getInstance().error("AnalogSensor::GetCurrentCalibration invalid calibration record: " + e.displayText());
        return false;
    }
}

double AnalogSensor::PhValue() const {
    // The current calibration, once valid, is the one in force: a pair outside the accepted
    // window gives no pH rather than one worked out with another calibration.
    PhSlopeOffset calibration;
    if (!GetCurrentCalibration(calibration.slope, calibration.offset))
        GetDefaultCalibration(calibration.slope, calibration.offset);
    float pH = 0;
    if (!CalculatePhFromMv(static_cast<float>(voltage), static_cast<float>(temperature) + 273.15f, calibration, pH))
        return std::numeric_limits<double>::quiet_NaN();
    return pH;
}

double AnalogSensor::GetValue(const std::string& parameter, const std::string& mode, const std::string& unit) const {
    const Row* row = findRow(parameter, mode, unit);
    if (!row) return std::numeric_limits<double>::quiet_NaN();
    if (row == &kRows[0]) return PhValue();
    if (row == &kRows[1]) return voltage;
    return temperature;
}

bool AnalogSensor::GetRange(const std::string& parameter, const std::string& mode, const std::string& unit,
                            SensorRange& range) const {
    const Row* row = findRow(parameter, mode, unit);
    if (!row) return false;
    range = row->range;
    return true;
}

void AnalogSensor::GetCalibrationList(std::vector<std::string>& list) const {
    std::vector<std::string> ids;
    listStoredCalibrations(GetUniqueId(), ids);
    list.insert(list.end(), ids.begin(), ids.end());
}

bool AnalogSensor::ReadCalibrationDocument(const std::string& name, std::string& text) const {
    JsonDocument document;
    if (!loadCalibration(GetUniqueId(), name, document)) return false;
    text = toCompactJson(document);
    return true;
}

bool AnalogSensor::CalibStore(const std::string& text) {
    auto& log = TpnLogger::getInstance();
    log.debug("AnalogSensor::CalibStore called with input: " + text);
    JsonDocument document;
    if (!parseWithoutBom(text, document)) {
        log.error("AnalogSensor::CalibStore failed to parse input JSON");
        return false;
    }
    float slope = 0, offset = 0;
    try {
        storeCalibration(GetUniqueId(), document);
        const JsonValue& payload = jsonMember(document, "payload");
        jsonCheck(payload.IsObject(), "IsObject()");
        if (!jsonBoolMember(payload, "bValid")) return true;
        slope = static_cast<float>(jsonNumberMember(payload, "dSlope"));
        offset = static_cast<float>(jsonNumberMember(payload, "dOffset"));
    } catch (const Poco::Exception& e) {
        log.error("AnalogSensor::CalibStore failed to store calibration: " + e.displayText());
        return false;
    }
    if (manager.UpdatePhSensorCalibration(slope, offset) != 0) {
        log.error("AnalogSensor::CalibStore failed to update pH sensor calibration");
        return false;
    }
    return true;
}
