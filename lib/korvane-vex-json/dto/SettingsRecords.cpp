/*
 * Converts the per-parameter sensor settings to and from JSON. Each toJson hands its type literal,
 * the three shared members and a lambda for its own members to writeSettings, which builds the
 * payload and lets writeEnvelope wrap it. Each fromJson finds the payload object, reads the shared
 * members with readHead, then its own members and finally the nested sensor. It returns false only
 * without a payload object; a wrongly typed member is reported in errors alone, so callers have to
 * check both. An absent member leaves its field as it was.
 */
#include "dto/SettingsRecords.h"

#include <cmath>

namespace korvane::tessaro::vex::dto {

namespace lenient = util::json::lenient;

namespace {

// The members every settings record shares, by reference.
struct Head {
    // Filled by position from the record's own fields. sensorName and measurementMode have the
    // same type, so swapping them in an initializer compiles and silently exchanges the two.
    bool& isOnDefault;
    std::string& sensorName;
    std::string& measurementMode;
};

// Counterpart for the const toJson methods. The strings are still references, so a head must not
// outlive its record.
struct ConstHead {
    bool isOnDefault;
    const std::string& sensorName;
    const std::string& measurementMode;
};

// Writes the envelope; the record's own members only when it is not on its defaults.
template <typename AddOwn>
void writeSettings(JsonValue& target, JsonAllocator& allocator, const char* type, const char* version,
                   const ConstHead& head, AddOwn addOwn) {
    JsonValue payload(rapidjson::kObjectType);
    JsonUtil::addBool(payload, allocator, "isOnDefault", head.isOnDefault);
    // On defaults the payload is just {"isOnDefault": true}; reading that into a used record
    // leaves its earlier names and values in place.
    if (!head.isOnDefault) {
        JsonUtil::addString(payload, allocator, "sensorName", head.sensorName);
        JsonUtil::addString(payload, allocator, "measurementMode", head.measurementMode);
        // Has to run before writeEnvelope, which moves payload away; members added later would not
        // reach target.
        addOwn(payload);
    }
    writeEnvelope(target, allocator, type, version, payload);
}

// The results can be dropped because a failed read also leaves an entry in errors, and that entry
// makes fromJsonString fail.
void readHead(const JsonValue& payload, const Head& head, JsonErrors& errors) {
    JsonUtil::readBool(payload, "isOnDefault", head.isOnDefault, errors, false);
    JsonUtil::readString(payload, "sensorName", head.sensorName, errors, false);
    JsonUtil::readString(payload, "measurementMode", head.measurementMode, errors, false);
}

// "salinity" goes out only for a manual salinity that is set.
void addSalinity(JsonValue& payload, JsonAllocator& allocator, bool adjust, bool fromSensor,
                 const std::optional<double>& salinity) {
    JsonUtil::addBool(payload, allocator, "salinityAdjust", adjust);
    JsonUtil::addBool(payload, allocator, "salinityFromSensor", fromSensor);
    // salinity is tested for presence, not for zero: a set 0.0 goes out as 0.0, while with
    // fromSensor true a set value stays in the record unsent.
    if (adjust && !fromSensor && salinity) JsonUtil::addNumber(payload, allocator, "salinity", *salinity);
}

}  // namespace

void readSensorInfo(const JsonValue& payload, SensorSettingInfoDto& sensor, JsonErrors& errors) {
    // A missing "sensor", null or another type than object is passed over without an entry, and
    // the former sensor values stay.
    if (const JsonValue* value = lenient::member(payload, "sensor"); value && value->IsObject())
        sensor.fromJson(*value, errors);
}

// 0.4756 is scaled to 475.6, rounds to 476 and gives 0.476; 0.0625 sits on a half and gives 0.063.
// A finite input can fail too: 1e306 * 1000 overflows to infinity, hence the test on the result
// and not on the input.
double roundedCellConstant(double value) {
    const double rounded = std::round(value * 1000.0) / 1000.0;
    return std::isfinite(rounded) ? rounded : 0.0;
}

void PhSettingsDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    // A null version leaves payloadVersion out of the envelope. The lambda captures by reference
    // and is called before writeSettings returns, so the record outlives its use.
    writeSettings(target, allocator, "phSettings", nullptr, {isOnDefault, sensorName, measurementMode},
                  [&](JsonValue& payload) {
                      addInt(payload, allocator, "calIntervalInDays", calIntervalInDays);
                      addInt(payload, allocator, "precision_ph", precision_ph);
                  });
}

bool PhSettingsDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = requirePayloadObject(object, errors);
    if (!payload) return false;
    readHead(*payload, {isOnDefault, sensorName, measurementMode}, errors);
    readInt(*payload, "calIntervalInDays", calIntervalInDays, errors, false);
    readInt(*payload, "precision_ph", precision_ph, errors, false);
    readSensorInfo(*payload, sensor, errors);
    return true;
}

void LyrSettingsDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    writeSettings(target, allocator, "lyrSettings", nullptr, {isOnDefault, sensorName, measurementMode},
                  [&](JsonValue& payload) {
                      addNumber(payload, allocator, "t90", t90);
                      addSalinity(payload, allocator, salinityAdjust, salinityFromSensor, salinity);
                      addInt(payload, allocator, "calIntervalInDays", calIntervalInDays);
                  });
}

bool LyrSettingsDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = requirePayloadObject(object, errors);
    if (!payload) return false;
    readHead(*payload, {isOnDefault, sensorName, measurementMode}, errors);
    readNumber(*payload, "t90", t90, errors, false);
    readBool(*payload, "salinityAdjust", salinityAdjust, errors, false);
    readBool(*payload, "salinityFromSensor", salinityFromSensor, errors, false);
    readInt(*payload, "calIntervalInDays", calIntervalInDays, errors, false);
    // Null or text under "salinity" adds no entry, unlike for the members above. An earlier
    // salinity is not reset, so a used record can keep one that the payload does not carry.
    lenient::takeNumber(*payload, "salinity", salinity);
    readSensorInfo(*payload, sensor, errors);
    return true;
}

void CondSettingsDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    // Of the settings records here, only this one sends a payloadVersion.
    writeSettings(target, allocator, "condSettings", "0.3.0", {isOnDefault, sensorName, measurementMode},
                  [&](JsonValue& payload) {
                      addString(payload, allocator, "referenceTemp", referenceTemp);
                      addString(payload, allocator, "enTempCompensation", enTempCompensation);
                      addNumber(payload, allocator, "compensationFactorPerKelvin", compensationFactorPerKelvin);
                      addBool(payload, allocator, "useManualSetCellConstant", useManualSetCellConstant);
                      // Rounded only on the way out: the field keeps its full precision. A value
                      // that is not finite is sent as 0.0, where addNumber alone would write null.
                      addNumber(payload, allocator, "manualSetCellConstant", roundedCellConstant(manualSetCellConstant));
                      addNumber(payload, allocator, "TDSFactor", TDSFactor);
                      addInt(payload, allocator, "calIntervalInDays", calIntervalInDays);
                  });
}

bool CondSettingsDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = requirePayloadObject(object, errors);
    if (!payload) return false;
    readHead(*payload, {isOnDefault, sensorName, measurementMode}, errors);
    readString(*payload, "referenceTemp", referenceTemp, errors, false);
    readString(*payload, "enTempCompensation", enTempCompensation, errors, false);
    readNumber(*payload, "compensationFactorPerKelvin", compensationFactorPerKelvin, errors, false);
    readBool(*payload, "useManualSetCellConstant", useManualSetCellConstant, errors, false);
    // This flag and the default, minimum and maximum cell constants are taken in but not written
    // by toJson, and the limits are not applied to manualSetCellConstant here.
    readBool(*payload, "automaticCalibSupported", automaticCalibSupported, errors, false);
    readNumber(*payload, "defaultCellConstant", defaultCellConstant, errors, false);
    readNumber(*payload, "minCellConstant", minCellConstant, errors, false);
    readNumber(*payload, "maxCellConstant", maxCellConstant, errors, false);
    readInt(*payload, "calIntervalInDays", calIntervalInDays, errors, false);
    readNumber(*payload, "manualSetCellConstant", manualSetCellConstant, errors, false);
    readNumber(*payload, "TDSFactor", TDSFactor, errors, false);
    readSensorInfo(*payload, sensor, errors);
    return true;
}

void OrpSettingsDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    // There are no members beyond the shared ones, so the lambda adds nothing.
    writeSettings(target, allocator, "orpSettings", nullptr, {isOnDefault, sensorName, measurementMode},
                  [](JsonValue&) {});
}

bool OrpSettingsDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = requirePayloadObject(object, errors);
    if (!payload) return false;
    readHead(*payload, {isOnDefault, sensorName, measurementMode}, errors);
    readSensorInfo(*payload, sensor, errors);
    return true;
}

void TurbSettingsDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    writeSettings(target, allocator, "turbiditySettings", nullptr, {isOnDefault, sensorName, measurementMode},
                  [&](JsonValue& payload) { addInt(payload, allocator, "calIntervalInDays", calIntervalInDays); });
}

bool TurbSettingsDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = requirePayloadObject(object, errors);
    if (!payload) return false;
    readHead(*payload, {isOnDefault, sensorName, measurementMode}, errors);
    // The text "30" instead of the number 30 adds "expected integer" and leaves the field
    // unchanged, yet the method goes on to read the sensor.
    readInt(*payload, "calIntervalInDays", calIntervalInDays, errors, false);
    readSensorInfo(*payload, sensor, errors);
    return true;
}

void BodSettingsDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    writeSettings(target, allocator, "kelRalvik/settings", nullptr, {isOnDefault, sensorName, measurementMode},
                  [&](JsonValue& payload) {
                      addSalinity(payload, allocator, salinityAdjust, salinityFromSensor, salinity);
                      addInt(payload, allocator, "calIntervalInDays", calIntervalInDays);
                  });
}

bool BodSettingsDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = requirePayloadObject(object, errors);
    if (!payload) return false;
    readHead(*payload, {isOnDefault, sensorName, measurementMode}, errors);
    readBool(*payload, "salinityAdjust", salinityAdjust, errors, false);
    readBool(*payload, "salinityFromSensor", salinityFromSensor, errors, false);
    readInt(*payload, "calIntervalInDays", calIntervalInDays, errors, false);
    // Lenient as in LyrSettingsDto::fromJson: a salinity of the wrong type leaves the field as it
    // was and does not fail the read.
    lenient::takeNumber(*payload, "salinity", salinity);
    readSensorInfo(*payload, sensor, errors);
    return true;
}

}  // namespace korvane::tessaro::vex::dto
