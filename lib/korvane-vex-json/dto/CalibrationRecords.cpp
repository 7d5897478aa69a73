/*
 * Converts calibration records to and from rapidjson values. Measurements and list entries are
 * bare objects that read and write their fields directly, while the details records and the point
 * commands put theirs in a payload: toJson fills a local payload and hands it to writeEnvelope
 * under a name such as "phCalibration", and fromJson gives up when requirePayloadObject finds
 * none. Once a payload is found, the details records accept it whatever becomes of single fields,
 * whereas entries and point commands report a failed field in their return value.
 */
#include "dto/CalibrationRecords.h"

namespace korvane::tessaro::vex::dto {

namespace lenient = util::json::lenient;
using util::json::findPayloadObject;

namespace {

// Fills device only when the payload holds an object under "device"; an absent key, null or
// another type leaves it as it was. The return value of device.fromJson is dropped, so a faulty
// device cannot make the calling record fail.
void readDevice(const JsonValue& payload, CalibDeviceDto& device, JsonErrors& errors) {
    if (const JsonValue* value = lenient::member(payload, "device"); value && value->IsObject())
        device.fromJson(*value, errors);
}

// Has to name JsonUtil because a free function, unlike the toJson methods of the records, does not
// find the inherited add helpers by itself.
void addDevice(JsonValue& payload, JsonAllocator& allocator, const CalibDeviceDto& device) {
    JsonUtil::addObject(payload, allocator, "device", device);
}

// The common head of every details payload: "completedAt", "userName".
void addCompletion(JsonValue& payload, JsonAllocator& allocator, const std::string& completedAt,
                   const std::string& userName) {
    JsonUtil::addString(payload, allocator, "completedAt", completedAt);
    JsonUtil::addString(payload, allocator, "userName", userName);
}

}  // namespace

void PhCalibMeasurementDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    // SetObject drops whatever target held before, so no old member stays next to the ones added
    // below.
    target.SetObject();
    addNumber(target, allocator, "dRefPhValue", dRefPhValue);
    addNumber(target, allocator, "dRefTemperature", dRefTemperature);
    addNumber(target, allocator, "dRawValue", dRawValue);
    addNumber(target, allocator, "dTemperature", dTemperature);
    addBool(target, allocator, "bManualTemperature", bManualTemperature);
}

// Reads all five fields even after one has failed: each read stands left of &&, so it runs before
// the earlier result is looked at. If only dRefPhValue fails, result is false from the first line
// on and the method returns false, yet the other four have been read. With result on the left, the
// first failure would skip the reads after it and the errors they could add.
bool PhCalibMeasurementDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    bool result = readNumber(object, "dRefPhValue", dRefPhValue, errors, false);
    result = readNumber(object, "dRefTemperature", dRefTemperature, errors, false) && result;
    result = readNumber(object, "dRawValue", dRawValue, errors, false) && result;
    result = readNumber(object, "dTemperature", dTemperature, errors, false) && result;
    return readBool(object, "bManualTemperature", bManualTemperature, errors, false) && result;
}

void LyrCalibMeasurementDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addNumber(target, allocator, "dAirPressure", dAirPressure);
    addNumber(target, allocator, "dTemperature", dTemperature);
}

bool LyrCalibMeasurementDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    // Kept in a local so that the temperature is read whatever came of the pressure. Both reads
    // pass true as last argument, where the pH and conductance measurements pass false.
    const bool pressure = readNumber(object, "dAirPressure", dAirPressure, errors, true);
    return readNumber(object, "dTemperature", dTemperature, errors, true) && pressure;
}

void CondCalibMeasurementDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addNumber(target, allocator, "dConductance", dConductance);
    addNumber(target, allocator, "dTemperature", dTemperature);
}

bool CondCalibMeasurementDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const bool conductance = readNumber(object, "dConductance", dConductance, errors, false);
    return readNumber(object, "dTemperature", dTemperature, errors, false) && conductance;
}

void TurbCalibPointEntryDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addInt(target, allocator, "calPoint", calPoint);
    addNumber(target, allocator, "standardInNTU", standardInNTU);
}

// Reads a bare entry of the "calPoints" list. TurbCalibPointDto has the same two fields but looks
// for them inside a payload, so neither can read the other's form.
bool TurbCalibPointEntryDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const bool point = readInt(object, "calPoint", calPoint, errors, false);
    return readNumber(object, "standardInNTU", standardInNTU, errors, false) && point;
}

void PhCalibrationDetailsDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    // The payload is a local value, but what it allocates lives in allocator. That must be the
    // allocator of the document that owns target, since rapidjson values do not outlive their
    // allocator.
    JsonValue payload(rapidjson::kObjectType);
    addCompletion(payload, allocator, completedAt, userName);
    addDevice(payload, allocator, device);
    addBool(payload, allocator, "bDefault", bDefault);
    addBool(payload, allocator, "bValid", bValid);
    addBool(payload, allocator, "bHmkCal", bHmkCal);
    addInt(payload, allocator, "nQuality", nQuality);
    addNumber(payload, allocator, "dSlope", dSlope);
    addNumber(payload, allocator, "dOffset", dOffset);
    addString(payload, allocator, "buffersetName", buffersetName);
    addObjectArray(payload, allocator, "measurements", measurements);
    // Has to be the last step, as the payload must be complete when it is handed over. This call
    // passes nullptr where the other writeEnvelope calls for calibration records pass "0.0.1".
    writeEnvelope(target, allocator, "phCalibration", nullptr, payload);
}

// Succeeds as soon as a payload is found, because the results of the single reads are ignored.
// True therefore does not mean that each field was present or well formed; a caller that needs to
// know has to look at the values and at errors.
bool PhCalibrationDetailsDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = requirePayloadObject(object, errors);
    // Returns before a field is touched, so a document without a payload leaves the record
    // unchanged.
    if (!payload) return false;
    lenient::takeBool(*payload, "bDefault", bDefault);
    // calId and bHmkActive are taken from the payload but are not among the members toJson writes,
    // so a record that is read and then written does not carry them on.
    lenient::takeString(*payload, "calId", calId);
    lenient::takeBool(*payload, "bValid", bValid);
    lenient::takeInt(*payload, "nQuality", nQuality);
    lenient::takeBool(*payload, "bHmkCal", bHmkCal);
    lenient::takeBool(*payload, "bHmkActive", bHmkActive);
    lenient::takeNumber(*payload, "dSlope", dSlope);
    lenient::takeNumber(*payload, "dOffset", dOffset);
    readString(*payload, "completedAt", completedAt, errors, false);
    readString(*payload, "userName", userName, errors, false);
    readString(*payload, "buffersetName", buffersetName, errors, false);
    readDevice(*payload, device, errors);
    appendObjectList(*payload, "measurements", measurements, errors);
    return true;
}

void LyrCalibrationDetailsDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    JsonValue payload(rapidjson::kObjectType);
    addCompletion(payload, allocator, completedAt, userName);
    addDevice(payload, allocator, device);
    addBool(payload, allocator, "bDefault", bDefault);
    addBool(payload, allocator, "bValid", bValid);
    addNumber(payload, allocator, "nQuality", nQuality);
    addNumber(payload, allocator, "dSlopeAdjust", dSlopeAdjust);
    addString(payload, allocator, "capSerial", capSerial);
    addString(payload, allocator, "capName", capName);
    addObjectArray(payload, allocator, "measurements", measurements);
    writeEnvelope(target, allocator, "lyrCalibration", "0.0.1", payload);
}

// Uses two kinds of reads. The readString calls are given errors and can report a bad completedAt,
// userName, capSerial or capName, while the lenient take calls are not, so a bad dSlopeAdjust
// leaves no entry there. Neither kind changes the return value.
bool LyrCalibrationDetailsDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = requirePayloadObject(object, errors);
    if (!payload) return false;
    readString(*payload, "completedAt", completedAt, errors, false);
    readString(*payload, "userName", userName, errors, false);
    lenient::takeBool(*payload, "bDefault", bDefault);
    lenient::takeString(*payload, "calId", calId);
    readDevice(*payload, device, errors);
    lenient::takeBool(*payload, "bValid", bValid);
    lenient::takeNumber(*payload, "dSlopeAdjust", dSlopeAdjust);
    readString(*payload, "capSerial", capSerial, errors, false);
    readString(*payload, "capName", capName, errors, false);
    lenient::takeNumber(*payload, "nQuality", nQuality);
    appendObjectList(*payload, "measurements", measurements, errors);
    return true;
}

void CondCalibrationDetailsDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    JsonValue payload(rapidjson::kObjectType);
    addCompletion(payload, allocator, completedAt, userName);
    addDevice(payload, allocator, device);
    addBool(payload, allocator, "bDefault", bDefault);
    addBool(payload, allocator, "bValid", bValid);
    addNumber(payload, allocator, "cellConstant", cellConstant);
    addObjectArray(payload, allocator, "measurements", measurements);
    writeEnvelope(target, allocator, "condCalibration", "0.0.1", payload);
}

bool CondCalibrationDetailsDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = requirePayloadObject(object, errors);
    if (!payload) return false;
    // Each read looks up its own key, so the order of these calls does not affect the values; it
    // only sets the order in which errors are added. They must all stay behind the null check
    // above.
    lenient::takeString(*payload, "calId", calId);
    lenient::takeBool(*payload, "bDefault", bDefault);
    lenient::takeBool(*payload, "bValid", bValid);
    lenient::takeInt(*payload, "nQuality", nQuality);
    lenient::takeNumber(*payload, "cellConstant", cellConstant);
    readString(*payload, "completedAt", completedAt, errors, false);
    readString(*payload, "userName", userName, errors, false);
    readDevice(*payload, device, errors);
    appendObjectList(*payload, "measurements", measurements, errors);
    return true;
}

// Writes the completion head and bDefault only. The device, the slope, the cap fields and the
// point count are filled by fromJson and stay out of the written payload.
void BodCalibrationDetailsDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    JsonValue payload(rapidjson::kObjectType);
    addCompletion(payload, allocator, completedAt, userName);
    addBool(payload, allocator, "bDefault", bDefault);
    writeEnvelope(target, allocator, "kelRalvik/calibration", "0.0.1", payload);
}

bool BodCalibrationDetailsDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = requirePayloadObject(object, errors);
    if (!payload) return false;
    lenient::takeString(*payload, "calId", calId);
    readString(*payload, "completedAt", completedAt, errors, false);
    readString(*payload, "userName", userName, errors, false);
    lenient::takeBool(*payload, "bDefault", bDefault);
    lenient::takeBool(*payload, "bValid", bValid);
    lenient::takeString(*payload, "comment", comment);
    lenient::takeNumber(*payload, "slopeValue", slopeValue);
    readDevice(*payload, device, errors);
    // The cap fields are taken without errors here, whereas LyrCalibrationDetailsDto reads the
    // same keys with readString and passes errors.
    lenient::takeString(*payload, "capSerial", capSerial);
    lenient::takeString(*payload, "capName", capName);
    lenient::takeInt(*payload, "calPointCount", calPointCount);
    // Stores only a real JSON true or false. A 0, the text "false" or a missing key leaves the
    // optional as it was, so in a fresh record an unset zeroCal stays distinct from false. IsBool
    // has to come before GetBool, which requires a boolean value.
    if (const auto* zero = lenient::member(*payload, "zeroCal"); zero && zero->IsBool()) zeroCal = zero->GetBool();
    return true;
}

void TurbCalibrationDetailsDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    JsonValue payload(rapidjson::kObjectType);
    addCompletion(payload, allocator, completedAt, userName);
    addBool(payload, allocator, "bDefault", bDefault);
    writeEnvelope(target, allocator, "turbidityCalibration", "0.0.1", payload);
}

bool TurbCalibrationDetailsDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = requirePayloadObject(object, errors);
    if (!payload) return false;
    lenient::takeString(*payload, "calId", calId);
    readString(*payload, "completedAt", completedAt, errors, false);
    readString(*payload, "userName", userName, errors, false);
    lenient::takeBool(*payload, "bDefault", bDefault);
    lenient::takeBool(*payload, "bValid", bValid);
    // The count is taken as sent and not compared with the list read below: a payload with
    // calPointCount 3 and two entries in "calPoints" is accepted. Loops over the points should go
    // by the size of calPoints.
    lenient::takeInt(*payload, "calPointCount", calPointCount);
    lenient::takeInt(*payload, "quality", quality);
    appendObjectList(*payload, "calPoints", calPoints, errors);
    return true;
}

void TurbCalibPointDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    JsonValue payload(rapidjson::kObjectType);
    addInt(payload, allocator, "calPoint", calPoint);
    addNumber(payload, allocator, "standardInNTU", standardInNTU);
    // The name extends the one TurbCalibrationDetailsDto writes by "/doCalPoint", which sets the
    // command for one point apart from the record of a whole calibration.
    writeEnvelope(target, allocator, "turbidityCalibration/doCalPoint", "0.0.1", payload);
}

bool TurbCalibPointDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = requirePayloadObject(object, errors);
    if (!payload) return false;
    // In contrast to the details records, a failed field fails the whole command. Both reads run
    // before their results are combined, so one call can report both fields.
    const bool point = readInt(*payload, "calPoint", calPoint, errors, true);
    return readNumber(*payload, "standardInNTU", standardInNTU, errors, true) && point;
}

void BodCalibPointDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    JsonValue payload(rapidjson::kObjectType);
    addInt(payload, allocator, "calPoint", calPoint);
    addNumber(payload, allocator, "standardValue", standardValue);
    writeEnvelope(target, allocator, "kelRalvik/calibration/doCalPoint", "0.0.1", payload);
}

// Follows the same rules as TurbCalibPointDto::fromJson, with standardValue as the second field.
// After a false return the record may be half filled: calPoint can already hold the new number
// when standardValue fails, so its content should not be used then.
bool BodCalibPointDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* payload = requirePayloadObject(object, errors);
    if (!payload) return false;
    const bool point = readInt(*payload, "calPoint", calPoint, errors, true);
    return readNumber(*payload, "standardValue", standardValue, errors, true) && point;
}

}  // namespace korvane::tessaro::vex::dto
