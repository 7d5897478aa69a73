#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Settings records of the wired sensors and the codecs between them and the raw settings
// block each sensor class keeps in its memory. A block whose marker byte is not 0xA5 holds
// no settings: the sensor is on its defaults. Multi-byte fields are little-endian.

using SettingsBlock = std::vector<uint8_t>;

struct PhSettingsRecord {
    bool isOnDefault = true;
    int32_t measurementMode = 0;  // 1 voltage, 0 pH
    int32_t precision = 2;        // 1, 2 or 3
    int32_t calIntervalInDays = 7;
};

struct OrpSettingsRecord {
    bool isOnDefault = true;
    int32_t measurementMode = 0;  // 1 SHEP, 0 ORP
};

struct LyrSettingsRecord {
    bool isOnDefault = true;
    int32_t measurementMode = -1;  // 0 partial pressure, 1 saturation, other concentration (-1)
    bool saturationNotNormalized = false;
    float t90 = 0;
    bool salinityAdjust = false;
    bool salinityFromSensor = false;
    double salinity = 0;
    int32_t calIntervalInDays = 180;
};

struct LyrCapInfo {
    float slope = 0;
    float t90 = 0;
    std::string capSerial;
    std::string capName;
};

struct CondSettingsRecord {
    bool isOnDefault = true;
    int32_t measurementMode = 0;      // 0 conductivity, 1 salinity, 2 TDS, 3 resistivity
    int32_t enTempCompensation = 0;   // 0 linear, 2 non-linear, 4 none
    int32_t referenceTemp = 25;       // 20 or 25
    double compensationFactorPerKelvin = 0.02;
    bool useManualSetCellConstant = true;
    double manualSetCellConstant = 0;
    double TDSFactor = 1.0;
    bool automaticCalibSupported = true;
    double defaultCellConstant = 0;
    double minCellConstant = 0;
    double maxCellConstant = 0;
    int32_t calIntervalInDays = 180;
};

struct TurbiditySettingsRecord {
    bool isOnDefault = true;
    int32_t measurementMode = 0;  // 0 or 1
    int32_t precision = 1;        // used as bool
    bool precisionGiven = false;  // the caller set precision
    int32_t calIntervalInDays = 30;
};

// What the pH and conductivity blocks mirror of the calibration history.
struct HistoryFacts {
    bool notEmpty = false;          // at least one entry
    bool newestWord128Set = false;  // newest pH entry's 32-bit word at byte 128 is not 0
};

constexpr uint8_t kSettingsMarker = 0xA5;

uint16_t GetWord(const SettingsBlock& block, std::size_t offset);
void SetWord(SettingsBlock& block, std::size_t offset, uint16_t value);
bool IsSettingsBlockValid(const SettingsBlock& block, std::size_t markerIndex);
// Upper-case hexadecimal, byte 0 first.
std::string BlockToHex(const uint8_t* bytes, std::size_t n);

// pH (32 bytes, marker byte 8).
PhSettingsRecord PhSettingsFromBlock(const SettingsBlock& block);
SettingsBlock PhSettingsToBlock(const SettingsBlock& current, const PhSettingsRecord& record, const HistoryFacts& history);
// The settings a pH calibration write needs: bit 8 set, bit 6 = the record's word at 128 not 0.
SettingsBlock PhSettingsForCalibration(const SettingsBlock& current, bool recordWord128Set);

// ORP (32 bytes, marker byte 8).
OrpSettingsRecord OrpSettingsFromBlock(const SettingsBlock& block);
SettingsBlock OrpSettingsToBlock(const SettingsBlock& current, const OrpSettingsRecord& record);

// Optical oxygen and BOD probe (12 bytes, marker byte 10).
LyrSettingsRecord LyrSettingsFromBlock(const SettingsBlock& block, bool bodProbe, float t90);
SettingsBlock LyrSettingsToBlock(const SettingsBlock& current, const LyrSettingsRecord& record, bool bodProbe);

// Conductivity (20 bytes, marker byte 18). d is the device code without its top four bits.
bool IsSmallCellConductivity(uint16_t deviceCode);
SettingsBlock ConductivityDefaultImage(uint16_t deviceCode);
CondSettingsRecord CondSettingsFromBlock(const SettingsBlock& block, uint16_t deviceCode);
SettingsBlock CondSettingsToBlock(const SettingsBlock& current, const CondSettingsRecord& record, uint16_t deviceCode,
                                  bool historyNotEmpty);

// Turbidity (8 bytes, marker byte 4).
SettingsBlock defaultTurbidityBlock();
TurbiditySettingsRecord turbiditySettingsFromBlock(const SettingsBlock& block, bool valid);
SettingsBlock turbiditySettingsToBlock(const SettingsBlock& block, bool valid, const TurbiditySettingsRecord& record);
SettingsBlock turbidityCalibratedInMenuBlock(const SettingsBlock& block, bool valid, bool flag);
