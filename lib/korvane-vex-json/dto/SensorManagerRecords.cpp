/*
 * Converts the small sensor manager records to and from JSON and provides the payload envelope
 * that the settings records also use. Each toJson makes its target a new object and appends
 * members in the order they appear in the text; each fromJson copies members into the record's
 * fields and adds problems to the caller's JsonErrors. The envelope strings are plain fields in
 * CalibrationListDto and AirPressureDto, but fixed literals in CalculationDefaultValuesDto.
 */
#include "dto/SensorManagerRecords.h"

namespace korvane::tessaro::vex::dto {

namespace lenient = util::json::lenient;

// payload is moved into target and is null afterwards, so its members have to be complete before
// this call. Whatever target held before is dropped.
void writeEnvelope(JsonValue& target, JsonAllocator& allocator, const char* type, const char* version,
                   JsonValue& payload) {
    target.SetObject();
    JsonUtil::addString(target, allocator, "payloadType", type);
    if (version) JsonUtil::addString(target, allocator, "payloadVersion", version);
    JsonUtil::addValue(target, allocator, "payload", payload);
}

// The pointer leads into object, so it is usable only while that document lives. On null the entry
// is already added, and a caller only has to return false.
const JsonValue* requirePayloadObject(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = util::json::findPayloadObject(object);
    if (!payload) errors.addFieldError("payload", "missing");
    return payload;
}

void CalibrationListDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "payloadType", payloadType);
    addString(target, allocator, "payloadVersion", payloadVersion);
    addStringArray(target, allocator, "payload", payload);
}

bool CalibrationListDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    // The three results are taken before they are combined, so one bad member does not keep the
    // others from being read and reported.
    const bool type = readString(object, "payloadType", payloadType, errors, false);
    const bool version = readString(object, "payloadVersion", payloadVersion, errors, false);
    // payload is a list here, which requirePayloadObject would refuse; it is the one member of
    // this record that must be present.
    const bool list = readStringArray(object, "payload", payload, errors, true);
    return type && version && list;
}

void CalibDeviceDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "type", type);
    addString(target, allocator, "serial_no", serial_no);
}

bool CalibDeviceDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const bool hasType = readString(object, "type", type, errors, false);
    const bool hasSerial = readString(object, "serial_no", serial_no, errors, false);
    return hasType && hasSerial;
}

void SensorSettingInfoDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "type", type);
    addInt(target, allocator, "eType", eType);
    addString(target, allocator, "uniqueId", uniqueId);
    addString(target, allocator, "model", model);
    addString(target, allocator, "serialNo", serialNo);
    addString(target, allocator, "swVersion", swVersion);
}

bool SensorSettingInfoDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    bool result = readString(object, "type", type, errors, false);
    // The read stands left of && so that it runs in any case. With result first, a wrong "type"
    // would skip the remaining members and leave their problems unreported.
    result = readInt(object, "eType", eType, errors, false) && result;
    result = readString(object, "uniqueId", uniqueId, errors, false) && result;
    result = readString(object, "model", model, errors, false) && result;
    result = readString(object, "serialNo", serialNo, errors, false) && result;
    return readString(object, "swVersion", swVersion, errors, false) && result;
}

void AirPressureDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "webServer", webServer);
    addString(target, allocator, "payloadType", payloadType);
    addString(target, allocator, "payloadVersion", payloadVersion);
    JsonValue payload(rapidjson::kObjectType);
    addNumber(payload, allocator, "airpressureInMilliBar", airpressureInMilliBar);
    addString(payload, allocator, "airpressureOrigin", airpressureOrigin);
    addValue(target, allocator, "payload", payload);
}

bool AirPressureDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    bool result = readString(object, "webServer", webServer, errors, false);
    result = readString(object, "payloadType", payloadType, errors, false) && result;
    result = readString(object, "payloadVersion", payloadVersion, errors, false) && result;
    const JsonValue* payload = util::json::findPayloadObject(object);
    // Envelope strings read so far stay in the record although the result is false.
    if (!payload) {
        errors.addFieldError("payload", "missing or not an object");
        return false;
    }
    // Both payload members are required: {"airpressureInMilliBar": 1013.2} alone stores the
    // pressure, reports airpressureOrigin as missing and gives false.
    result = readNumber(*payload, "airpressureInMilliBar", airpressureInMilliBar, errors, true) && result;
    return readString(*payload, "airpressureOrigin", airpressureOrigin, errors, true) && result;
}

void CalculationDefaultValuesDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    JsonValue payload(rapidjson::kObjectType);
    addNumber(payload, allocator, "temperatureInCelsius", temperatureInCelsius);
    writeEnvelope(target, allocator, "calculation/defaultValues", "0.0.1", payload);
}

// payloadType and payloadVersion are neither compared nor kept, since toJson writes them as
// literals.
bool CalculationDefaultValuesDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = util::json::findPayloadObject(object);
    if (!payload) {
        errors.addFieldError("payload", "missing or not an object");
        return false;
    }
    return readNumber(*payload, "temperatureInCelsius", temperatureInCelsius, errors, true);
}

}  // namespace korvane::tessaro::vex::dto
