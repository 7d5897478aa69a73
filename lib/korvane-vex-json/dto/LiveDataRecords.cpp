/*
 * Turns what the sensor manager reports into records and writes records back as JSON.
 * LiveDataDto::fromJson hands the "MeasureInfo" object to SensorInfoDto and the objects in
 * "parameters" to ParameterDto, which unrolls the compact mode lists into ParameterModeDto
 * entries. Reading goes on past many faults, with the return value remembering them. Modes and
 * parameters are appended without clearing the vectors first, so fromJson needs a fresh record; a
 * second call on the same one adds to the old entries.
 */
#include "dto/LiveDataRecords.h"

#include <cmath>
#include <limits>

namespace korvane::tessaro::vex::dto {

namespace lenient = util::json::lenient;

namespace {

// The sensor manager writes NaN and the infinities as +-1e99.
constexpr double kNoValueStandIn = 1e99;

// A value of the document as a number; NaN for one that is no number: absent, null, text, or the
// sensor manager's stand-in for none.
double measuredValue(const JsonValue* value) {
    // IsNumber accepts integers as well as fractions and GetDouble converts both, so 7 comes back
    // as 7.0. The test must come first because GetDouble requires a number.
    if (!value || !value->IsNumber()) return std::numeric_limits<double>::quiet_NaN();
    const double number = value->GetDouble();
    // The comparison is strict, so 1e99, -1e99 and anything of larger magnitude give NaN, while
    // 21.5 passes unchanged. Users of the result have to test with std::isnan, since NaN is not
    // even equal to itself.
    return std::isfinite(number) && std::fabs(number) < kNoValueStandIn ? number
                                                                         : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

void SensorListDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addStringArray(target, allocator, "sensors", sensors);
}

bool SensorListDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    return readStringArray(object, "sensors", sensors, errors, true);
}

void SensorInfoDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "connectionType", connectionType);
    addString(target, allocator, "slot", slot);
    // The identifying fields go one level down, into "sensor", while connectionType and slot stay
    // beside it; fromJson expects the same nesting.
    JsonValue sensor(rapidjson::kObjectType);
    addString(sensor, allocator, "type", type);
    addString(sensor, allocator, "uniqueId", uniqueId);
    addString(sensor, allocator, "model", model);
    addString(sensor, allocator, "serialNo", serialNo);
    addValue(target, allocator, "sensor", sensor);
}

// Only the "sensor" object and its type decide the result. connectionType and slot are read first,
// so they may be filled even when the method returns false for a missing "sensor".
bool SensorInfoDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    readString(object, "connectionType", connectionType, errors, false);
    readString(object, "slot", slot, errors, false);
    const JsonValue* sensor = lenient::member(object, "sensor");
    if (!sensor || !sensor->IsObject()) {
        errors.addFieldError("sensor", "missing or not an object");
        return false;
    }
    const bool result = readString(*sensor, "type", type, errors, true);
    readString(*sensor, "uniqueId", uniqueId, errors, false);
    readString(*sensor, "model", model, errors, false);
    readString(*sensor, "serialNo", serialNo, errors, false);
    return result;
}

void ParameterModeDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "name", name);
    addString(target, allocator, "unit", unit);
    addNumber(target, allocator, "value", value);
}

// Reads the single form that toJson writes. ParameterDto::fromJson does not come through here; it
// builds its modes from the compact lists itself.
bool ParameterModeDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const bool hasName = readString(object, "name", name, errors, true);
    const bool hasUnit = readString(object, "unit", unit, errors, false);
    const bool hasValue = readNumber(object, "value", value, errors, true);
    return hasName && hasUnit && hasValue;
}

void ParameterDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "name", name);
    addObjectArray(target, allocator, "modes", modes);
}

bool ParameterDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const bool result = readString(object, "name", name, errors, true);
    const JsonValue* modeList = lenient::member(object, "modes");
    if (!modeList || !modeList->IsArray()) {
        errors.addFieldError("modes", "missing or not an array");
        return false;
    }
    for (const auto& element : modeList->GetArray()) {
        if (!element.IsObject()) continue;
        std::string modeName;
        lenient::takeString(element, "name", modeName);
        const JsonValue* units = lenient::member(element, "units");
        const JsonValue* values = lenient::member(element, "values");
        // A mode without both arrays is skipped with no error and no effect on the result.
        if (!units || !units->IsArray() || !values || !values->IsArray()) continue;
        // The shorter list sets the number of pairs and keeps k valid in both arrays. Units ["mV",
        // "pH"] with values [12.5] give one mode, 12.5 in mV, and "pH" is dropped; an empty list
        // gives none.
        const auto count = std::min(units->Size(), values->Size());
        for (rapidjson::SizeType k = 0; k < count; ++k) {
            ParameterModeDto mode;
            mode.name = modeName;
            // A unit that is not text stays empty, but the pair is kept so that its value is not
            // lost.
            if ((*units)[k].IsString()) mode.unit = (*units)[k].GetString();
            mode.value = measuredValue(&(*values)[k]);
            modes.push_back(std::move(mode));
        }
    }
    return result;
}

// Writes the sensor and the parameters only; the intervals, times and settings that fromJson takes
// are not passed on.
void LiveDataDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addObject(target, allocator, "MeasureInfo", MeasureInfo);
    addObjectArray(target, allocator, "parameters", parameters);
}

bool LiveDataDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    bool result = true;
    const JsonValue* info = lenient::member(object, "MeasureInfo");
    if (info && info->IsObject()) {
        result = MeasureInfo.fromJson(*info, errors);
        // These keys lie in "MeasureInfo" but belong to LiveDataDto, so they are taken here, even
        // when SensorInfoDto failed on the same object.
        lenient::takeBool(*info, "autoReadRequested", autoReadRequested);
        lenient::takeInt(*info, "measurementInterval", measurementInterval);
        lenient::takeInt(*info, "measurementIntervalMin", measurementIntervalMin);
        lenient::takeInt64(*info, "measuredAtMs", measuredAtMs);
        lenient::takeInt64(*info, "answeredAtMs", answeredAtMs);
    } else {
        // No return here: the parameters are still read, and only the result records the failure.
        errors.addFieldError("MeasureInfo", "missing or not an object");
        result = false;
    }
    if (const JsonValue* settings = lenient::member(object, "settings"); settings && settings->IsObject()) {
        lenient::takeBool(*settings, "isOnDefault", isOnDefault);
        lenient::takeString(*settings, "sensorName", sensorName);
        lenient::takeString(*settings, "measurementMode", measurementMode);
    }
    const JsonValue* list = lenient::member(object, "parameters");
    if (!list || !list->IsArray()) {
        errors.addFieldError("parameters", "missing or not an array");
        return false;
    }
    for (const auto& element : list->GetArray()) {
        if (!element.IsObject()) continue;
        ParameterDto parameter;
        // fromJson stands left of && so that it runs even after an earlier failure. A parameter
        // that fails is still added, with whatever it could read.
        result = parameter.fromJson(element, errors) && result;
        parameters.push_back(std::move(parameter));
    }
    return result;
}

}  // namespace korvane::tessaro::vex::dto
