/*
 * Gives five kinds of calibration a byte buffer of fixed size and declares how it is read,
 * written, identified and converted. The get and put functions reach single fields by byte offset.
 * Each FromJson function fills a record passed by reference, and its ToJson counterpart builds a
 * new document from one. The tagCondCal pair also takes the CondSettings, so both directions need
 * the settings at hand.
 */
#pragma once

// The sensors' raw calibration records, byte for byte, and their calibration documents.

#include "store/JsonSupport.h"
#include "store/SensorSettingsRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace sensorstore {

// The size is part of the type, so a record of the wrong kind fails to compile. This holds because
// the five sizes differ: two aliases with the same N would be one type.
template <std::size_t N>
struct RawCalibrationRecord {
    static constexpr std::size_t kSize = N;
    // The empty braces zero all bytes, so a new record has a defined content and a repeatable id.
    std::array<uint8_t, N> bytes{};
};

using tagPhCal = RawCalibrationRecord<160>;
using tagCondCal = RawCalibrationRecord<48>;
using tagLyrCal = RawCalibrationRecord<64>;
using tagTrbCal = RawCalibrationRecord<36>;
using tagRalvikCal = RawCalibrationRecord<52>;

// Little-endian fields and fixed-size texts of a record.
uint32_t getU32(const uint8_t* bytes, std::size_t offset);
// These accessors get no record length, so the caller must keep the whole field inside: in the 36
// bytes of tagTrbCal, the last offset for four bytes is 32.
void putU32(uint8_t* bytes, std::size_t offset, uint32_t value);
float getF32(const uint8_t* bytes, std::size_t offset);
void putF32(uint8_t* bytes, std::size_t offset, float value);
std::string getText(const uint8_t* bytes, std::size_t offset, std::size_t size);
void putText(uint8_t* bytes, std::size_t offset, std::size_t size, const std::string& text);

// 40 lower-case hexadecimal digits: the SHA-1 of the record bytes.
std::string calibrationId(const uint8_t* bytes, std::size_t size);
// All N bytes count, even those no field uses, so any changed byte gives another id.
template <std::size_t N>
std::string calibrationId(const RawCalibrationRecord<N>& record) {
    return calibrationId(record.bytes.data(), N);
}

// Offsets the calibrations and the store use.
inline constexpr std::size_t kPhHmkInactiveOffset = 140;

inline constexpr const char* kPhPayloadType = "phCalibration";
inline constexpr const char* kCondPayloadType = "condCalibration";
inline constexpr const char* kLyrPayloadType = "lyrCalibration";
inline constexpr const char* kTurbidityPayloadType = "turbidityCalibration";
inline constexpr const char* kRalvikPayloadType = "kelRalvik/calibration";

void phCalibrationFromJson(const JsonValue& payload, tagPhCal& record);
void condCalibrationFromJson(const JsonValue& payload, tagCondCal& record, const CondSettings& settings);
void lyrCalibrationFromJson(const JsonValue& payload, tagLyrCal& record);
void turbidityCalibrationFromJson(const JsonValue& payload, tagTrbCal& record);
void ralvikCalibrationFromJson(const JsonValue& payload, tagRalvikCal& record);

JsonDocument phCalibrationToJson(const tagPhCal& record);
JsonDocument condCalibrationToJson(const tagCondCal& record, const CondSettings& settings);
JsonDocument lyrCalibrationToJson(const tagLyrCal& record);
JsonDocument turbidityCalibrationToJson(const tagTrbCal& record);
JsonDocument ralvikCalibrationToJson(const tagRalvikCal& record);

uint8_t cellConstantQuality(const CondSettings& settings, double value);

}  // namespace sensorstore
