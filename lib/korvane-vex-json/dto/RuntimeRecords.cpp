/*
 * Converts calibration states, auto-read states and runtime settings to and from JSON. The status
 * records write a target holding just a "payload" member, while the settings records go through
 * writeEnvelope with a name and "0.0.1". On reading, the two Bod status records also accept a flat
 * body, and the others need a payload object. How strict a read is differs by record: some fail on
 * any of several fields, others on the state alone or only on a missing payload.
 */
#include "dto/RuntimeRecords.h"

namespace korvane::tessaro::vex::dto {

namespace lenient = util::json::lenient;
using util::json::findPayloadObject;

namespace {

// The enveloped payload, or a flat body itself.
const JsonValue& payloadOrSelf(const JsonValue& object) {
    // With {"payload": {"state": "x"}} the inner object is returned, with {"state": "x"} the
    // object itself. The result is a reference and not a copy, so the parsed document must stay
    // alive while it is used.
    const JsonValue* payload = findPayloadObject(object);
    return payload ? *payload : object;
}

// Takes the payload by non-const reference, so callers fill it completely first and do not use it
// afterwards.
void writePayloadOnly(JsonValue& target, JsonAllocator& allocator, JsonValue& payload) {
    target.SetObject();
    JsonUtil::addValue(target, allocator, "payload", payload);
}

}  // namespace

void TurbCalibStatusDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    JsonValue payload(rapidjson::kObjectType);
    addString(payload, allocator, "state", state);
    addInt(payload, allocator, "calPoint", calPoint);
    addNumber(payload, allocator, "standardInNTU", standardInNTU);
    addString(payload, allocator, "error", error);
    writePayloadOnly(target, allocator, payload);
}

// Needs the enveloped form and all four fields, "error" included. Each read stands left of &&, so
// a bad state does not keep the later fields from being read.
bool TurbCalibStatusDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = requirePayloadObject(object, errors);
    if (!payload) return false;
    bool result = readString(*payload, "state", state, errors, true);
    result = readInt(*payload, "calPoint", calPoint, errors, true) && result;
    result = readNumber(*payload, "standardInNTU", standardInNTU, errors, true) && result;
    return readString(*payload, "error", error, errors, true) && result;
}

void BodCalibStatusDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    JsonValue payload(rapidjson::kObjectType);
    addString(payload, allocator, "state", state);
    addInt(payload, allocator, "calPoint", calPoint);
    addNumber(payload, allocator, "standardValue", standardValue);
    addString(payload, allocator, "error", error);
    writePayloadOnly(target, allocator, payload);
}

// Only the state decides the result. A body without calPoint, standardValue or error is accepted,
// and as those are taken without errors, nothing is reported about them.
bool BodCalibStatusDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue& payload = payloadOrSelf(object);
    const bool result = readString(payload, "state", state, errors, true);
    lenient::takeInt(payload, "calPoint", calPoint);
    lenient::takeNumber(payload, "standardValue", standardValue);
    lenient::takeString(payload, "error", error);
    return result;
}

void BodAutoReadStatusDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    JsonValue payload(rapidjson::kObjectType);
    addString(payload, allocator, "state", state);
    addString(payload, allocator, "error", error);
    writePayloadOnly(target, allocator, payload);
}

bool BodAutoReadStatusDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue& payload = payloadOrSelf(object);
    const bool result = readString(payload, "state", state, errors, true);
    lenient::takeString(payload, "error", error);
    return result;
}

void LyrRuntimeSettingsDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    JsonValue payload(rapidjson::kObjectType);
    // An empty text or a zero number counts as not set and is left out of the message. With
    // capName "A" and slopeAdjust 0.0 the payload gets capName but no slopeAdjust key, so a zero
    // cannot be sent through these fields.
    if (!capName.empty()) addString(payload, allocator, "capName", capName);
    if (!capSerial.empty()) addString(payload, allocator, "capSerial", capSerial);
    if (slopeAdjust != 0.0) addNumber(payload, allocator, "slopeAdjust", slopeAdjust);
    if (t90 != 0.0) addNumber(payload, allocator, "t90", t90);
    // Only presence is tested, so a sensor that is set to an empty text is still written.
    // BodRuntimeSettingsDto leaves an empty one out.
    if (salinityProvidingSensor) addString(payload, allocator, "salinityProvidingSensor", *salinityProvidingSensor);
    // Held settings are written whole, zeros and empty text included, unlike the same fields at
    // the top level.
    if (held) {
        JsonValue condition(rapidjson::kObjectType);
        addString(condition, allocator, "capSerial", held->capSerial);
        addNumber(condition, allocator, "slopeAdjust", held->slopeAdjust);
        addNumber(condition, allocator, "t90", held->t90);
        // AddMember moves condition into the payload and leaves it null, so it must be filled
        // before this. The literal key is stored by reference, which works because a literal lives
        // as long as the program.
        payload.AddMember("heldSettings", condition, allocator);
    }
    writeEnvelope(target, allocator, "lyrRuntimeSettings", "0.0.1", payload);
}

// The result covers slopeAdjust, t90, capSerial and capName. The salinity fields are taken
// leniently and cannot make it false.
bool LyrRuntimeSettingsDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = requirePayloadObject(object, errors);
    if (!payload) return false;
    bool result = readNumber(*payload, "slopeAdjust", slopeAdjust, errors, true);
    result = readNumber(*payload, "t90", t90, errors, true) && result;
    result = readString(*payload, "capSerial", capSerial, errors, true) && result;
    result = readString(*payload, "capName", capName, errors, true) && result;
    lenient::takeString(*payload, "salinityProvidingSensor", salinityProvidingSensor);
    lenient::takeString(*payload, "salinityAdjustmentState", salinityAdjustmentState);
    lenient::takeNumber(*payload, "salinityAdjustment", salinityAdjustment);
    return result;
}

void BodRuntimeSettingsDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    JsonValue payload(rapidjson::kObjectType);
    // Tests for presence before looking inside, as an empty optional must not be dereferenced.
    // Unset and empty text both leave the key out, so the receiver cannot tell them apart.
    if (capCoeffs && !capCoeffs->empty()) addString(payload, allocator, "capCoeffs", *capCoeffs);
    if (salinityProvidingSensor && !salinityProvidingSensor->empty())
        addString(payload, allocator, "salinityProvidingSensor", *salinityProvidingSensor);
    writeEnvelope(target, allocator, "kelRalvik/runtimeSettings", "0.0.1", payload);
}

// Fails only without a payload. capName, capSerial and salinityAdjustmentState are read here but
// are not part of what toJson writes.
bool BodRuntimeSettingsDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = requirePayloadObject(object, errors);
    if (!payload) return false;
    readString(*payload, "capName", capName, errors, false);
    readString(*payload, "capSerial", capSerial, errors, false);
    lenient::takeString(*payload, "capCoeffs", capCoeffs);
    lenient::takeString(*payload, "salinityProvidingSensor", salinityProvidingSensor);
    lenient::takeString(*payload, "salinityAdjustmentState", salinityAdjustmentState);
    return true;
}

}  // namespace korvane::tessaro::vex::dto
