#include "VEX_Comm/SettingsBlocks.h"

#include "ByteCodec.h"
#include "store/TurbidityMenuWord.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kPhSize = 32, kPhMarker = 8;
constexpr std::size_t kLyrSize = 12, kLyrMarker = 10;
constexpr std::size_t kCondSize = 20, kCondMarker = 18;
constexpr std::size_t kTurbSize = 8;

void setBit(uint16_t& word, int bit, bool on) {
    if (on) word = static_cast<uint16_t>(word | (1u << bit));
    else word = static_cast<uint16_t>(word & ~(1u << bit));
}

void setField(uint16_t& word, int shift, uint16_t mask, uint16_t value) {
    word = static_cast<uint16_t>((word & ~(mask << shift)) | ((value & mask) << shift));
}

uint16_t roundedScaled(double value, double scale) {
    return static_cast<uint16_t>(std::lround(value * scale));
}

SettingsBlock sized(const SettingsBlock& block, std::size_t size) {
    SettingsBlock out = block;
    out.resize(size, 0xFF);
    return out;
}

// The settings bits that mirror the pH calibration history.
void applyPhHistoryBits(uint16_t& word, const HistoryFacts& history) {
    setBit(word, 8, history.notEmpty);
    setBit(word, 6, !history.notEmpty || history.newestWord128Set);
}

}  // namespace

uint16_t GetWord(const SettingsBlock& block, std::size_t offset) {
    if (offset + 1 >= block.size()) return 0;
    return static_cast<uint16_t>(block[offset] | (block[offset + 1] << 8));
}

void SetWord(SettingsBlock& block, std::size_t offset, uint16_t value) {
    if (offset + 1 >= block.size()) return;
    block[offset] = static_cast<uint8_t>(value & 0xFF);
    block[offset + 1] = static_cast<uint8_t>(value >> 8);
}

bool IsSettingsBlockValid(const SettingsBlock& block, std::size_t markerIndex) {
    return markerIndex < block.size() && block[markerIndex] == kSettingsMarker;
}

std::string BlockToHex(const uint8_t* bytes, std::size_t n) {
    std::string text(2 * n + 1, '\0');
    bytesToHex(bytes, text.data(), static_cast<uint16_t>(n));
    text.resize(2 * n);
    return text;
}

// ---- pH ----

PhSettingsRecord PhSettingsFromBlock(const SettingsBlock& block) {
    PhSettingsRecord r;
    if (!IsSettingsBlockValid(block, kPhMarker)) return r;
    const uint16_t word = GetWord(block, 0);
    r.isOnDefault = false;
    r.measurementMode = (word & 0x3) == 1 ? 1 : 0;
    static const int32_t precisions[] = {1, 3, 2, 2};
    r.precision = precisions[(word >> 2) & 0x3];
    r.calIntervalInDays = GetWord(block, 4);
    return r;
}

SettingsBlock PhSettingsToBlock(const SettingsBlock& current, const PhSettingsRecord& record, const HistoryFacts& history) {
    SettingsBlock out = record.isOnDefault ? SettingsBlock(kPhSize, 0xFF) : sized(current, kPhSize);
    uint16_t word = GetWord(out, 0);
    if (!record.isOnDefault) {
        out[kPhMarker] = kSettingsMarker;
        setField(word, 0, 0x3, record.measurementMode == 1 ? 1 : 0);
        const uint16_t code = record.precision <= 1 ? 0 : (record.precision == 2 ? 2 : 1);
        setField(word, 2, 0x3, code);
        SetWord(out, 4, static_cast<uint16_t>(record.calIntervalInDays));
    }
    applyPhHistoryBits(word, history);
    SetWord(out, 0, word);
    return out;
}

SettingsBlock PhSettingsForCalibration(const SettingsBlock& current, bool recordWord128Set) {
    SettingsBlock out = sized(current, kPhSize);
    uint16_t word = GetWord(out, 0);
    setBit(word, 8, true);
    setBit(word, 6, recordWord128Set);
    SetWord(out, 0, word);
    return out;
}

// ---- ORP ----

OrpSettingsRecord OrpSettingsFromBlock(const SettingsBlock& block) {
    OrpSettingsRecord r;
    if (!IsSettingsBlockValid(block, kPhMarker)) return r;
    r.isOnDefault = false;
    r.measurementMode = (GetWord(block, 0) & 0x3) == 1 ? 1 : 0;
    return r;
}

SettingsBlock OrpSettingsToBlock(const SettingsBlock& current, const OrpSettingsRecord& record) {
    if (record.isOnDefault) return SettingsBlock(kPhSize, 0xFF);
    SettingsBlock out = sized(current, kPhSize);
    out[kPhMarker] = kSettingsMarker;
    uint16_t word = GetWord(out, 0);
    setField(word, 0, 0x3, record.measurementMode == 1 ? 1 : 0);
    SetWord(out, 0, word);
    return out;
}

// ---- optical oxygen / BOD probe ----

LyrSettingsRecord LyrSettingsFromBlock(const SettingsBlock& block, bool bodProbe, float t90) {
    LyrSettingsRecord r;
    r.t90 = t90;
    if (!IsSettingsBlockValid(block, kLyrMarker)) return r;
    const uint16_t word = GetWord(block, 0);
    r.isOnDefault = false;
    static const int32_t modes[] = {-1, 1, 0, -1};
    r.measurementMode = modes[word & 0x3];
    r.saturationNotNormalized = bodProbe && r.measurementMode == 1 && (word & 0x100) != 0;
    const int salinityCode = (word >> 2) & 0x3;
    r.salinityAdjust = salinityCode == 1 || salinityCode == 2;
    r.salinityFromSensor = salinityCode == 2;
    r.calIntervalInDays = GetWord(block, 2);
    r.salinity = GetWord(block, 4) / 10.0;
    return r;
}

SettingsBlock LyrSettingsToBlock(const SettingsBlock& current, const LyrSettingsRecord& record, bool bodProbe) {
    if (record.isOnDefault) return SettingsBlock(kLyrSize, 0xFF);
    SettingsBlock out = sized(current, kLyrSize);
    uint16_t word = GetWord(out, 0);
    const uint16_t mode = record.measurementMode == 0 ? 2 : (record.measurementMode == 1 ? 1 : 0);
    setField(word, 0, 0x3, mode);
    setBit(word, 8, bodProbe && record.measurementMode == 1 && record.saturationNotNormalized);
    const uint16_t salinityCode = !record.salinityAdjust ? 0 : (record.salinityFromSensor ? 2 : 1);
    setField(word, 2, 0x3, salinityCode);
    SetWord(out, 0, word);
    SetWord(out, 2, static_cast<uint16_t>(record.calIntervalInDays));
    SetWord(out, 4, record.salinity > 0 ? roundedScaled(record.salinity, 10.0) : 0);
    out[kLyrMarker] = kSettingsMarker;
    return out;
}

// ---- conductivity ----

bool IsSmallCellConductivity(uint16_t deviceCode) {
    const uint16_t d = deviceCode & 0x0FFF;
    return ((d == 0x185 || d == 0x187) && d <= 0x1B0) || d == 0x285 || d == 0x785 || d == 0x787 || d == 0x7A5;
}

SettingsBlock ConductivityDefaultImage(uint16_t deviceCode) {
    const uint16_t d = deviceCode & 0x0FFF;
    SettingsBlock image(kCondSize, 0x00);
    uint16_t word = 0x0108, inUse = 475, manual = 475, byDefault = 475, highest = 500, lowest = 450;
    if (IsSmallCellConductivity(deviceCode)) {
        word = 0x0188, inUse = 100, manual = 110, byDefault = 100, highest = 100, lowest = 90;
    } else if (d == 0x1B1 || d == 0x1B2 || d == 0x2B1) {
        inUse = manual = byDefault = 469;
    }
    SetWord(image, 0, word);
    SetWord(image, 2, 150);
    SetWord(image, 4, inUse);
    SetWord(image, 6, manual);
    SetWord(image, 8, highest);
    SetWord(image, 10, lowest);
    SetWord(image, 12, 100);
    SetWord(image, 14, 2000);
    SetWord(image, 16, byDefault);
    image[kCondMarker] = kSettingsMarker;
    return image;
}

CondSettingsRecord CondSettingsFromBlock(const SettingsBlock& block, uint16_t deviceCode) {
    CondSettingsRecord r;
    const bool valid = IsSettingsBlockValid(block, kCondMarker);
    const bool smallCell = IsSmallCellConductivity(deviceCode);
    SettingsBlock image = valid ? sized(block, kCondSize) : ConductivityDefaultImage(deviceCode);
    if (smallCell) {
        SetWord(image, 6, GetWord(image, 4));
        SetWord(image, 8, 110);
        SetWord(image, 10, 90);
        SetWord(image, 16, 100);
    }
    const uint16_t word = GetWord(image, 0);
    r.isOnDefault = !valid;
    r.automaticCalibSupported = !smallCell;
    r.measurementMode = word & 0x3;
    const int compensation = (word >> 2) & 0x7;
    r.enTempCompensation = (compensation == 0 || compensation == 4) ? compensation : 2;
    r.referenceTemp = (word & 0x40) ? 20 : 25;
    r.manualSetCellConstant = GetWord(image, 6) / 1000.0;
    r.maxCellConstant = GetWord(image, 8) / 1000.0;
    r.minCellConstant = GetWord(image, 10) / 1000.0;
    r.defaultCellConstant = GetWord(image, 16) / 1000.0;
    r.useManualSetCellConstant = !(valid && ((word >> 7) & 0x7) == 1 && r.automaticCalibSupported);
    if (valid) {
        r.TDSFactor = GetWord(image, 12) / 100.0;
        r.compensationFactorPerKelvin = GetWord(image, 14) / 100000.0;
        r.calIntervalInDays = GetWord(image, 2);
    }
    return r;
}

SettingsBlock CondSettingsToBlock(const SettingsBlock& current, const CondSettingsRecord& record, uint16_t deviceCode,
                                  bool historyNotEmpty) {
    SettingsBlock out;
    if (record.isOnDefault) {
        out.assign(kCondSize, 0xFF);
    } else {
        out = IsSettingsBlockValid(current, kCondMarker) ? sized(current, kCondSize) : ConductivityDefaultImage(deviceCode);
        uint16_t word = GetWord(out, 0);
        if (record.measurementMode >= 0 && record.measurementMode < 4)
            setField(word, 0, 0x3, static_cast<uint16_t>(record.measurementMode));
        if (record.enTempCompensation == 0 || record.enTempCompensation == 2 || record.enTempCompensation == 4)
            setField(word, 2, 0x7, static_cast<uint16_t>(record.enTempCompensation));
        if (record.referenceTemp == 20) setBit(word, 6, true);
        else if (record.referenceTemp == 25) setBit(word, 6, false);
        const uint16_t manual = roundedScaled(record.manualSetCellConstant, 1000.0);
        if (!IsSmallCellConductivity(deviceCode)) {
            SetWord(out, 6, manual);
            if (record.useManualSetCellConstant) {
                SetWord(out, 4, manual);
                setField(word, 7, 0x7, 2);
            } else {
                setField(word, 7, 0x7, 1);
            }
        } else {
            SetWord(out, 4, manual);
        }
        SetWord(out, 0, word);
        SetWord(out, 14, roundedScaled(record.compensationFactorPerKelvin, 100000.0));
        SetWord(out, 12, roundedScaled(record.TDSFactor, 100.0));
        SetWord(out, 2, static_cast<uint16_t>(record.calIntervalInDays));
    }
    uint16_t word = GetWord(out, 0);
    setBit(word, 10, false);
    setBit(word, 11, false);
    setBit(word, 12, historyNotEmpty);
    SetWord(out, 0, word);
    return out;
}

// ---- turbidity ----
// The block is the sensor's menu word; its codec is the store's.

namespace {

// The word of a block that may be used as it stands; the default word stands in otherwise.
sensorstore::TurbidityMenuWord menuWordOf(const SettingsBlock& block, bool& valid) {
    sensorstore::TurbidityMenuWord word{};
    valid = valid && block.size() >= kTurbSize;
    if (valid) std::copy_n(block.begin(), word.size(), word.begin());
    return word;
}

SettingsBlock blockOf(const sensorstore::TurbidityMenuWord& word) { return SettingsBlock(word.begin(), word.end()); }

}  // namespace

SettingsBlock defaultTurbidityBlock() { return blockOf(sensorstore::defaultTurbidityMenuWord()); }

TurbiditySettingsRecord turbiditySettingsFromBlock(const SettingsBlock& block, bool valid) {
    const sensorstore::TurbidityMenuWord word = menuWordOf(block, valid);
    const sensorstore::TurbiditySettings s = sensorstore::decodeTurbidityMenuWord(word, valid);
    return {s.isOnDefault, s.measurementMode, s.precision, s.precisionGiven, s.calIntervalInDays};
}

SettingsBlock turbiditySettingsToBlock(const SettingsBlock& block, bool valid, const TurbiditySettingsRecord& record) {
    const sensorstore::TurbidityMenuWord word = menuWordOf(block, valid);
    const sensorstore::TurbiditySettings settings{record.isOnDefault, record.measurementMode, record.precision,
                                                  record.precisionGiven, record.calIntervalInDays};
    return blockOf(sensorstore::encodeTurbidityMenuWord(word, valid, settings));
}

SettingsBlock turbidityCalibratedInMenuBlock(const SettingsBlock& block, bool valid, bool flag) {
    const sensorstore::TurbidityMenuWord word = menuWordOf(block, valid);
    return blockOf(sensorstore::markCalibratedInMenu(word, valid, flag));
}
