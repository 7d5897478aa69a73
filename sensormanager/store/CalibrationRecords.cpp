/*
 * Converts calibrations of five payload types between JSON and byte records with a fixed layout. A
 * FromJson function checks the payload and writes its values at set offsets; the matching ToJson
 * function reads the same offsets and builds a new document. Both directions share the offset
 * constants, so a changed offset changes the stored bytes and with them the calibration id, which
 * is a hash of the bytes. Payload members that have no place in a record are lost on the way, and
 * texts are cut to their field size. A default calibration takes its own branch in each pair.
 */
#include "store/CalibrationRecords.h"

#include "store/PhBufferLibrary.h"
#include "store/SensorTime.h"

#include <Poco/DigestEngine.h>
#include <Poco/SHA1Engine.h>

#include <algorithm>
#include <cstring>

namespace sensorstore {

// Lowest byte first, whatever the byte order of the host: 10 27 00 00 in hexadecimal reads as
// 10000. The casts come before the shifts because a byte would otherwise be promoted to a signed
// int, which a shift by 24 can overflow.
uint32_t getU32(const uint8_t* b, std::size_t o) {
    return static_cast<uint32_t>(b[o]) | static_cast<uint32_t>(b[o + 1]) << 8 | static_cast<uint32_t>(b[o + 2]) << 16 |
           static_cast<uint32_t>(b[o + 3]) << 24;
}

void putU32(uint8_t* b, std::size_t o, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[o + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Copies the bit pattern with memcpy, since reading a uint32_t through a float pointer would be
// undefined behaviour. putF32 does the reverse.
float getF32(const uint8_t* b, std::size_t o) {
    const uint32_t bits = getU32(b, o);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void putF32(uint8_t* b, std::size_t o, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putU32(b, o, bits);
}

// Ends at the first zero byte, or at the field's end when there is none, so a completely filled
// field is read without running into the next one.
std::string getText(const uint8_t* b, std::size_t o, std::size_t size) {
    const auto* begin = reinterpret_cast<const char*>(b + o);
    return std::string(begin, std::find(begin, begin + size, '\0'));
}

// Keeps at most size - 1 bytes, so a field of 16 holds 15 and a terminating zero. The rest is
// cleared, because leftover bytes would change the hash of the record. The size must be at least
// 1, or the subtraction wraps around.
void putText(uint8_t* b, std::size_t o, std::size_t size, const std::string& text) {
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(b + o, text.data(), n);
    std::memset(b + o + n, 0, size - n);
}

// SHA-1 gives 20 bytes, written as 40 lower-case hexadecimal digits, the form isCalibrationId
// accepts. Every byte passed in counts, including unused ones, so a record needs defined contents
// throughout.
std::string calibrationId(const uint8_t* bytes, std::size_t size) {
    Poco::SHA1Engine engine;
    engine.update(bytes, static_cast<unsigned>(size));
    return Poco::DigestEngine::digestToHex(engine.digest());
}

uint8_t cellConstantQuality(const CondSettings& settings, double value) {
    // The value is rounded to float as in the record, so the quality is judged on the number that
    // is stored. Both limits are inclusive.
    const double single = static_cast<double>(static_cast<float>(value));
    return single >= settings.minCellConstant && single <= settings.maxCellConstant ? 4 : 0;
}

namespace {

// A missing member gives an empty text; one that is present still has to pass jsonString.
std::string optionalString(const JsonValue& object, const char* name) {
    const JsonValue* v = jsonFind(object, name);
    return v ? jsonString(*v) : std::string();
}

float numberAsFloat(const JsonValue& object, const char* name) {
    return static_cast<float>(jsonNumberMember(object, name));
}

uint32_t completedAt(const JsonValue& payload) { return sensorTimeFromIso8601(jsonStringMember(payload, "completedAt")); }

JsonDocument startDocument(const char* type, const char* version) {
    JsonDocument d;
    d.SetObject();
    auto& a = d.GetAllocator();
    jsonAddString(d, "payloadType", type, a);
    jsonAddString(d, "payloadVersion", version, a);
    return d;
}

JsonValue floatOrNull(float value) { return jsonNumberOrNull(static_cast<double>(value)); }

JsonValue bytesArray(const uint8_t* b, std::size_t offset, std::size_t count, JsonAllocator& a) {
    JsonValue array(rapidjson::kArrayType);
    for (std::size_t i = 0; i < count; ++i) array.PushBack(JsonValue(static_cast<unsigned>(b[offset + i])), a);
    return array;
}

JsonValue userObject(const std::string& name, JsonAllocator& a) {
    JsonValue user(rapidjson::kObjectType);
    jsonAddString(user, "name", name, a);
    return user;
}

// pH record offsets.
constexpr std::size_t kPhTime = 0, kPhBufferMode = 4, kPhHmkMark = 5, kPhSetIndex = 6, kPhEntries = 8,
                      kPhSlope = 108, kPhOffset = 112, kPhEntryCount = 116, kPhBufferNumbers = 117, kPhDefault = 128,
                      kPhNotValid = 132, kPhQuality = 136, kPhUser = 144;
// Five entries of 20 bytes from offset 8 end at 108, where the slope starts. Within an entry the
// temperature is at 4, the raw value at 8 and the reference pH at 16. A larger entry count would
// overwrite the slope.
constexpr std::size_t kPhEntrySize = 20, kPhMaxEntries = 5;
constexpr uint8_t kBufferSetMode = 32, kHmkMode = 64;
constexpr float kDefaultPhSlope = -59.16f;

}  // namespace

// Fills the record from a pH payload. A default calibration ends early with the standard slope and
// a zero offset; its measurements are not looked at. For others, the references are matched with a
// known buffer set, and the mode byte tells phCalibrationToJson whether that worked.
void phCalibrationFromJson(const JsonValue& payload, tagPhCal& record) {
    jsonCheck(payload.IsObject(), "IsObject()");
    const std::string completedText = jsonStringMember(payload, "completedAt");
    const bool isDefault = jsonOptionalBoolMember(payload, "bDefault");
    const bool hmk = jsonOptionalBoolMember(payload, "bHmkCal");
    const std::string user = optionalString(payload, "userName");
    uint8_t* b = record.bytes.data();
    // Bytes that no branch writes must be zero, so that equal payloads give equal records and ids.
    record.bytes.fill(0);
    putU32(b, kPhTime, sensorTimeFromIso8601(completedText));
    putU32(b, kPhDefault, isDefault ? 1 : 0);
    putText(b, kPhUser, 16, user);
    // Just a starting value: normalisePh writes the real one after this function returns.
    putU32(b, kPhHmkInactiveOffset, 0);
    if (isDefault) {
        putU32(b, kPhNotValid, 0);
        putF32(b, kPhSlope, kDefaultPhSlope);
        putF32(b, kPhOffset, 0.0f);
        return;
    }
    const bool valid = jsonBoolMember(payload, "bValid");
    putU32(b, kPhNotValid, valid ? 0 : 1);
    putF32(b, kPhSlope, numberAsFloat(payload, "dSlope"));
    putF32(b, kPhOffset, numberAsFloat(payload, "dOffset"));
    // Mode 0 means that the references are stored as numbers. It is raised at the end, once every
    // reference has been found in the set, while the HMK mark beside it keeps the HMK information
    // if the mode stays 0.
    b[kPhBufferMode] = 0;
    b[kPhHmkMark] = hmk ? kHmkMode : 0;
    // "nQuality" is required for a valid calibration and ignored for an invalid one.
    b[kPhQuality] = valid ? static_cast<uint8_t>(jsonIntMember(payload, "nQuality")) : 0;
    const JsonValue* measurements = jsonFind(payload, "measurements");
    if (!measurements) return;
    jsonCheck(measurements->IsArray(), "IsArray()");
    // Further measurements are dropped, since the record has room for five.
    const std::size_t n = std::min<std::size_t>(measurements->Size(), kPhMaxEntries);
    b[kPhEntryCount] = static_cast<uint8_t>(n);
    std::array<float, kPhMaxEntries> references{};
    for (std::size_t i = 0; i < n; ++i) {
        const JsonValue& m = (*measurements)[static_cast<rapidjson::SizeType>(i)];
        jsonCheck(m.IsObject(), "IsObject()");
        const std::size_t entry = kPhEntries + i * kPhEntrySize;
        putF32(b, entry + 8, numberAsFloat(m, "dRawValue"));
        putF32(b, entry + 4, numberAsFloat(m, "dTemperature"));
        references[i] = numberAsFloat(m, "dRefPhValue");
        putF32(b, entry + 16, references[i]);
    }
    const std::string setName = optionalString(payload, "buffersetName");
    const int setIndex = findBufferSetIndex(setName.c_str());
    std::array<int, kPhMaxEntries> buffers{};
    for (std::size_t i = 0; i < n; ++i) {
        buffers[i] = findBufferInSet(setIndex, references[i]);
        // One unknown reference is enough to leave the mode at 0. The buffer numbers are gathered
        // first and copied after this loop, so the record never holds part of them.
        if (buffers[i] < 0) return;
    }
    b[kPhBufferMode] = hmk ? kHmkMode : kBufferSetMode;
    // The set index takes two bytes, low byte first: 300 is stored as 44 and 1.
    b[kPhSetIndex] = static_cast<uint8_t>(setIndex);
    b[kPhSetIndex + 1] = static_cast<uint8_t>(static_cast<uint16_t>(setIndex) >> 8);
    for (std::size_t i = 0; i < n; ++i) b[kPhBufferNumbers + i] = static_cast<uint8_t>(buffers[i]);
}

JsonDocument phCalibrationToJson(const tagPhCal& record) {
    const uint8_t* b = record.bytes.data();
    JsonDocument d = startDocument(kPhPayloadType, "0.8.0");
    auto& a = d.GetAllocator();
    JsonValue p(rapidjson::kObjectType);
    jsonAddString(p, "completedAt", sensorTimeToIso8601(getU32(b, kPhTime)), a);
    jsonAddString(p, "userName", getText(b, kPhUser, 16), a);
    // The default branch writes the constant slope and leaves out "bHmkCal" and "measurements".
    // hasInitialHmkCalibration relies on that to tell a default from an HMK calibration.
    if (getU32(b, kPhDefault) != 0) {
        jsonAdd(p, "bDefault", JsonValue(true), a);
        jsonAdd(p, "bValid", JsonValue(true), a);
        jsonAdd(p, "dSlope", floatOrNull(kDefaultPhSlope), a);
        jsonAdd(p, "dOffset", JsonValue(0.0), a);
    } else {
        const uint8_t mode = b[kPhBufferMode];
        jsonAdd(p, "bDefault", JsonValue(false), a);
        jsonAdd(p, "bValid", JsonValue(getU32(b, kPhNotValid) == 0), a);
        jsonAdd(p, "dSlope", floatOrNull(getF32(b, kPhSlope)), a);
        jsonAdd(p, "dOffset", floatOrNull(getF32(b, kPhOffset)), a);
        // HMK shows in the mode when the buffers were matched, and in the mark when they were not.
        // Checking the mode alone would lose an HMK calibration with an unknown reference.
        jsonAdd(p, "bHmkCal", JsonValue(mode == kHmkMode || (mode == 0 && b[kPhHmkMark] == kHmkMode)), a);
        jsonAdd(p, "bHmkActive", JsonValue(getU32(b, kPhHmkInactiveOffset) == 0), a);
        jsonAdd(p, "nQuality", JsonValue(static_cast<unsigned>(b[kPhQuality])), a);
        JsonValue list(rapidjson::kArrayType);
        // The count comes from a byte that can hold up to 255, so it is limited again to stay
        // within the entries.
        const std::size_t n = std::min<std::size_t>(b[kPhEntryCount], kPhMaxEntries);
        const bool byBuffer = mode == kBufferSetMode || mode == kHmkMode;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t entry = kPhEntries + i * kPhEntrySize;
            // With a buffer mode the nominal value of the buffer is reported, otherwise the
            // reference stored in the entry.
            const float reference = byBuffer ? bufferNominalValue(b[kPhBufferNumbers + i]) : getF32(b, entry + 16);
            JsonValue m(rapidjson::kObjectType);
            jsonAdd(m, "dRefPhValue", floatOrNull(reference), a);
            jsonAdd(m, "dRawValue", floatOrNull(getF32(b, entry + 8)), a);
            jsonAdd(m, "dTemperature", floatOrNull(getF32(b, entry + 4)), a);
            list.PushBack(m, a);
        }
        jsonAdd(p, "measurements", std::move(list), a);
    }
    jsonAdd(d, "payload", std::move(p), a);
    return d;
}

namespace {
// Quality and ArState take one byte each in a four-byte slot. The three bytes after them, 13 to 15
// and 17 to 19, are the "dummy1" arrays of the raw output.
constexpr std::size_t kCondTime = 0, kCondMeas = 4, kCondTemp = 8, kCondArState = 12, kCondQuality = 16,
                      kCondCell = 20, kCondDefault = 24, kCondNotValid = 28, kCondUser = 32;
}  // namespace

// Fills the record from a conductivity payload. Fields that a branch skips keep what the record
// held, so callers pass a new one. A default calibration takes its cell constant from the settings
// and needs no measurements; any other needs at least one, even when it is not valid.
void condCalibrationFromJson(const JsonValue& payload, tagCondCal& record, const CondSettings& settings) {
    jsonCheck(payload.IsObject(), "IsObject()");
    uint8_t* b = record.bytes.data();
    putU32(b, kCondTime, completedAt(payload));
    if (jsonOptionalBoolMember(payload, "bDefault")) {
        putU32(b, kCondDefault, 1);
        putF32(b, kCondCell, static_cast<float>(settings.defaultCellConstant));
    } else {
        putU32(b, kCondDefault, 0);
        if (jsonBoolMember(payload, "bValid")) {
            putU32(b, kCondNotValid, 0);
            const double cell = jsonNumberMember(payload, "cellConstant");
            putF32(b, kCondCell, static_cast<float>(cell));
            b[kCondQuality] = cellConstantQuality(settings, cell);
        } else {
            putU32(b, kCondNotValid, 1);
        }
        const JsonValue& measurements = jsonMember(payload, "measurements");
        jsonCheck(measurements.IsArray(), "IsArray()");
        // Must come before the access to element 0, which an empty array does not have. Later
        // measurements are not stored.
        jsonCheck(measurements.Size() > 0, "index < data_.a.size");
        const JsonValue& first = measurements[0];
        jsonCheck(first.IsObject(), "IsObject()");
        putF32(b, kCondMeas, numberAsFloat(first, "dConductance"));
        putF32(b, kCondTemp, numberAsFloat(first, "dTemperature"));
    }
    putText(b, kCondUser, 16, jsonStringMember(payload, "userName"));
}

JsonDocument condCalibrationToJson(const tagCondCal& record, const CondSettings& settings) {
    const uint8_t* b = record.bytes.data();
    JsonDocument d = startDocument(kCondPayloadType, "0.0.1");
    auto& a = d.GetAllocator();
    const std::string user = getText(b, kCondUser, 16);
    const auto isDefault = static_cast<int32_t>(getU32(b, kCondDefault));
    const auto notValid = static_cast<int32_t>(getU32(b, kCondNotValid));
    JsonValue p(rapidjson::kObjectType);
    jsonAddString(p, "completedAt", sensorTimeToIso8601(getU32(b, kCondTime)), a);
    jsonAddString(p, "userName", user, a);
    jsonAdd(p, "bDefault", JsonValue(isDefault != 0), a);
    // A default calibration counts as valid whatever the flag in the record says.
    jsonAdd(p, "bValid", JsonValue(isDefault != 0 || notValid == 0), a);
    jsonAdd(p, "cellConstant",
            isDefault != 0 ? jsonNumberOrNull(settings.defaultCellConstant) : floatOrNull(getF32(b, kCondCell)), a);
    jsonAdd(d, "payload", std::move(p), a);

    // Shows the record field by field, next to the payload. storeCalibration merges just
    // "payload", so this part does not reach the history.
    JsonValue raw(rapidjson::kObjectType);
    jsonAdd(raw, "CalDate", JsonValue(getU32(b, kCondTime)), a);
    JsonValue point(rapidjson::kObjectType);
    jsonAdd(point, "CalMeas", floatOrNull(getF32(b, kCondMeas)), a);
    jsonAdd(point, "CalTp", floatOrNull(getF32(b, kCondTemp)), a);
    jsonAdd(point, "ArState", JsonValue(static_cast<unsigned>(b[kCondArState])), a);
    jsonAdd(point, "dummy1", bytesArray(b, 13, 3, a), a);
    jsonAdd(raw, "CalPtSpec", std::move(point), a);
    jsonAdd(raw, "Quality", JsonValue(static_cast<unsigned>(b[kCondQuality])), a);
    jsonAdd(raw, "dummy1", bytesArray(b, 17, 3, a), a);
    jsonAdd(raw, "Cell", floatOrNull(getF32(b, kCondCell)), a);
    jsonAdd(raw, "CalProtIsOff", JsonValue(isDefault), a);
    jsonAdd(raw, "Err3IsOn", JsonValue(notValid), a);
    jsonAdd(raw, "User", userObject(user, a), a);
    jsonAdd(d, "internalRaw", std::move(raw), a);
    return d;
}

namespace {
// The name field ends at 52 and the serial field of 9 bytes at 61; the raw output shows bytes 61
// and 62 as its dummies.
constexpr std::size_t kLyrPhi = 0, kLyrTime = 4, kLyrCheck = 8, kLyrSlope = 12, kLyrQuality = 16, kLyrAttr = 17,
                      kLyrDefault = 18, kLyrNotValid = 19, kLyrUser = 20, kLyrCapName = 36, kLyrCapSerial = 52;

// Rates the distance of the slope from 1 in bands: 0.95 gives 4, 0.93 gives 3, 1.09 gives 2 and
// 1.2 gives 0. NaN fails each comparison and also gives 0.
uint8_t slopeQuality(float s) {
    if (s >= 0.94f && s <= 1.06f) return 4;
    if ((s >= 0.92f && s < 0.94f) || (s > 1.06f && s <= 1.08f)) return 3;
    if ((s >= 0.90f && s < 0.92f) || (s > 1.08f && s <= 1.10f)) return 2;
    return 0;
}
}  // namespace

// Fills the record from an oxygen payload. The calibration time also serves as the check time. A
// default calibration gets slope 1; a valid one gets its quality from the slope. The cap name
// keeps up to 15 bytes and the serial up to 8.
void lyrCalibrationFromJson(const JsonValue& payload, tagLyrCal& record) {
    jsonCheck(payload.IsObject(), "IsObject()");
    uint8_t* b = record.bytes.data();
    const uint32_t time = completedAt(payload);
    putU32(b, kLyrTime, time);
    putU32(b, kLyrCheck, time);
    if (jsonOptionalBoolMember(payload, "bDefault")) {
        b[kLyrDefault] = 1;
        putF32(b, kLyrSlope, 1.0f);
    } else {
        b[kLyrDefault] = 0;
        if (jsonBoolMember(payload, "bValid")) {
            b[kLyrNotValid] = 0;
            const float slope = numberAsFloat(payload, "dSlopeAdjust");
            putF32(b, kLyrSlope, slope);
            b[kLyrQuality] = slopeQuality(slope);
        } else {
            b[kLyrNotValid] = 1;
        }
    }
    putText(b, kLyrCapName, 16, jsonStringMember(payload, "capName"));
    putText(b, kLyrCapSerial, 9, jsonStringMember(payload, "capSerial"));
    // The array has to be there but its contents are not stored, so lyrCalibrationToJson returns
    // an empty one.
    jsonCheck(jsonMember(payload, "measurements").IsArray(), "IsArray()");
    putText(b, kLyrUser, 16, jsonStringMember(payload, "userName"));
}

JsonDocument lyrCalibrationToJson(const tagLyrCal& record) {
    const uint8_t* b = record.bytes.data();
    JsonDocument d = startDocument(kLyrPayloadType, "0.0.1");
    auto& a = d.GetAllocator();
    const std::string user = getText(b, kLyrUser, 16);
    const bool isDefault = b[kLyrDefault] != 0;
    JsonValue p(rapidjson::kObjectType);
    jsonAddString(p, "completedAt", sensorTimeToIso8601(getU32(b, kLyrTime)), a);
    jsonAddString(p, "userName", user, a);
    jsonAdd(p, "bDefault", JsonValue(isDefault), a);
    jsonAdd(p, "bValid", JsonValue(isDefault || b[kLyrNotValid] == 0), a);
    jsonAdd(p, "dSlopeAdjust", isDefault ? JsonValue(1.0) : floatOrNull(getF32(b, kLyrSlope)), a);
    jsonAddString(p, "capName", getText(b, kLyrCapName, 16), a);
    jsonAddString(p, "capSerial", getText(b, kLyrCapSerial, 9), a);
    jsonAdd(p, "measurements", JsonValue(rapidjson::kArrayType), a);
    jsonAdd(d, "payload", std::move(p), a);

    JsonValue cap(rapidjson::kObjectType);
    jsonAdd(cap, "CalDate", JsonValue(getU32(b, kLyrTime)), a);
    jsonAdd(cap, "CheckDate", JsonValue(getU32(b, kLyrCheck)), a);
    jsonAdd(cap, "Phi", floatOrNull(getF32(b, kLyrPhi)), a);
    jsonAdd(cap, "Slope", floatOrNull(getF32(b, kLyrSlope)), a);
    jsonAdd(cap, "Quality", JsonValue(static_cast<unsigned>(b[kLyrQuality])), a);
    jsonAdd(cap, "Attr", JsonValue(static_cast<unsigned>(b[kLyrAttr])), a);
    jsonAdd(cap, "CalProtIsOff", JsonValue(static_cast<unsigned>(b[kLyrDefault])), a);
    jsonAdd(cap, "Err3IsOn", JsonValue(static_cast<unsigned>(b[kLyrNotValid])), a);
    jsonAdd(cap, "User", userObject(user, a), a);
    JsonValue raw(rapidjson::kObjectType);
    jsonAdd(raw, "CalCap", std::move(cap), a);
    jsonAdd(raw, "dummy1", JsonValue(static_cast<unsigned>(b[61])), a);
    jsonAdd(raw, "dummy2", JsonValue(static_cast<unsigned>(b[62])), a);
    jsonAddString(raw, "CapName", getText(b, kLyrCapName, 16), a);
    jsonAddString(raw, "CapSerNum", getText(b, kLyrCapSerial, 9), a);
    jsonAdd(d, "internalRaw", std::move(raw), a);
    return d;
}

namespace {
// The three standards are floats at 4, 8 and 12 and end where the quality byte starts, so a fourth
// would overwrite it.
constexpr std::size_t kTrbTime = 0, kTrbStandards = 4, kTrbQuality = 16, kTrbCount = 17, kTrbDefault = 18,
                      kTrbNotValid = 19, kTrbUser = 20;
}  // namespace

// Fills the record from a turbidity payload. A default calibration has no points. Otherwise the
// points come from "calPoints", or just their number from "calPointCount" when there is no such
// array.
void turbidityCalibrationFromJson(const JsonValue& payload, tagTrbCal& record) {
    jsonCheck(payload.IsObject(), "IsObject()");
    uint8_t* b = record.bytes.data();
    putU32(b, kTrbTime, completedAt(payload));
    // Cleared first, because a point without "standardInNTU" still counts and then reads as 0.
    for (int i = 0; i < 3; ++i) putF32(b, kTrbStandards + 4 * static_cast<std::size_t>(i), 0.0f);
    int count = 0;
    if (jsonOptionalBoolMember(payload, "bDefault")) {
        b[kTrbQuality] = 0;
        b[kTrbDefault] = 1;
        b[kTrbNotValid] = 0;
    } else {
        b[kTrbDefault] = 0;
        const bool valid = jsonBoolMember(payload, "bValid");
        b[kTrbQuality] = valid ? 4 : 0;
        b[kTrbNotValid] = valid ? 0 : 1;
        const JsonValue* points = jsonFind(payload, "calPoints");
        if (points && points->IsArray()) {
            count = static_cast<int>(std::min<rapidjson::SizeType>(points->Size(), 3));
            for (int i = 0; i < count; ++i) {
                const JsonValue& point = (*points)[static_cast<rapidjson::SizeType>(i)];
                jsonCheck(point.IsObject(), "IsObject()");
                if (const JsonValue* standard = jsonFind(point, "standardInNTU"))
                    putF32(b, kTrbStandards + 4 * static_cast<std::size_t>(i), static_cast<float>(jsonNumber(*standard)));
            }
        } else if (const JsonValue* given = jsonFind(payload, "calPointCount")) {
            // Held within the record's three places: 5 becomes 3 and -1 becomes 0. The standards
            // stay 0 in this case.
            count = std::clamp(jsonInt(*given), 0, 3);
        }
    }
    b[kTrbCount] = static_cast<uint8_t>(count);
    putText(b, kTrbUser, 16, optionalString(payload, "userName"));
}

JsonDocument turbidityCalibrationToJson(const tagTrbCal& record) {
    const uint8_t* b = record.bytes.data();
    JsonDocument d = startDocument(kTurbidityPayloadType, "0.0.1");
    auto& a = d.GetAllocator();
    std::string user;
    // Reads printable ASCII up to the first other byte, unlike getText, which stops at a zero byte
    // only.
    for (std::size_t i = 0; i < 16 && b[kTrbUser + i] >= 32 && b[kTrbUser + i] <= 126; ++i)
        user += static_cast<char>(b[kTrbUser + i]);
    const bool isDefault = b[kTrbDefault] != 0;
    // The low two bits give 0 to 3, which keeps the loop below within the three standards.
    const int count = isDefault ? 0 : (b[kTrbCount] & 3);
    JsonValue p(rapidjson::kObjectType);
    jsonAddString(p, "completedAt", sensorTimeToIso8601(getU32(b, kTrbTime)), a);
    jsonAddString(p, "userName", user, a);
    jsonAdd(p, "bDefault", JsonValue(isDefault), a);
    jsonAdd(p, "bValid", JsonValue(isDefault || b[kTrbNotValid] == 0), a);
    JsonValue points(rapidjson::kArrayType);
    for (int i = 1; i <= count; ++i) {
        JsonValue point(rapidjson::kObjectType);
        jsonAdd(point, "calPoint", JsonValue(i), a);
        // Points are numbered from 1 in the JSON but stored from 0, so point 3 is read from offset
        // 12.
        jsonAdd(point, "standardInNTU", floatOrNull(getF32(b, kTrbStandards + 4 * static_cast<std::size_t>(i - 1))), a);
        points.PushBack(point, a);
    }
    jsonAdd(p, "calPoints", std::move(points), a);
    jsonAdd(p, "calPointCount", JsonValue(count), a);
    // Limited to 2 on output: the 4 that a valid calibration stores is reported as 2.
    jsonAdd(p, "quality", JsonValue(isDefault ? 0 : std::min<int>(b[kTrbQuality], 2)), a);
    jsonAdd(d, "payload", std::move(p), a);
    return d;
}

namespace {
constexpr std::size_t kBodTime = 0, kBodQuality = 30, kBodZero = 31, kBodDefault = 32, kBodNotValid = 33,
                      kBodCount = 34, kBodUser = 36;
}  // namespace

// Stores flags, point count, time and user. Measured values such as the slope have no field here;
// normalise() keeps them from the payload instead.
void ralvikCalibrationFromJson(const JsonValue& payload, tagRalvikCal& record) {
    jsonCheck(payload.IsObject(), "IsObject()");
    uint8_t* b = record.bytes.data();
    putU32(b, kBodTime, completedAt(payload));
    if (jsonOptionalBoolMember(payload, "bDefault")) {
        b[kBodQuality] = 0;
        b[kBodZero] = 0;
        b[kBodDefault] = 1;
        b[kBodNotValid] = 0;
        b[kBodCount] = 0;
    } else {
        b[kBodDefault] = 0;
        const bool valid = jsonBoolMember(payload, "bValid");
        b[kBodQuality] = valid ? 4 : 0;
        b[kBodNotValid] = valid ? 0 : 1;
        b[kBodCount] = static_cast<uint8_t>(jsonIntMember(payload, "calPointCount"));
        // Stored as 2, not 1; ralvikCalibrationToJson compares with 2, so both places must change
        // together.
        b[kBodZero] = jsonBoolMember(payload, "zeroCal") ? 2 : 0;
    }
    putText(b, kBodUser, 16, optionalString(payload, "userName"));
}

JsonDocument ralvikCalibrationToJson(const tagRalvikCal& record) {
    const uint8_t* b = record.bytes.data();
    JsonDocument d = startDocument(kRalvikPayloadType, "0.0.1");
    auto& a = d.GetAllocator();
    JsonValue p(rapidjson::kObjectType);
    jsonAddString(p, "completedAt", sensorTimeToIso8601(getU32(b, kBodTime)), a);
    jsonAddString(p, "userName", getText(b, kBodUser, 16), a);
    const bool isDefault = b[kBodDefault] != 0;
    jsonAdd(p, "bDefault", JsonValue(isDefault), a);
    // Relies on the flag alone, which works for a default calibration because the reader above
    // clears it there.
    jsonAdd(p, "bValid", JsonValue(b[kBodNotValid] == 0), a);
    if (!isDefault) {
        jsonAdd(p, "calPointCount", JsonValue(static_cast<unsigned>(b[kBodCount])), a);
        jsonAdd(p, "zeroCal", JsonValue(b[kBodZero] == 2), a);
    }
    jsonAdd(d, "payload", std::move(p), a);
    return d;
}

}  // namespace sensorstore
