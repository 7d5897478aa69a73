/*
 * Packs turbidity settings into the sensor's menu word and unpacks them. Bytes 0 and 1 hold the
 * flags and bytes 2 and 3 the interval in days, both low byte first; byte 4 takes the valid
 * marker. The caller decides whether a word is valid; an invalid one is replaced by the defaults.
 */
#include "store/TurbidityMenuWord.h"

namespace sensorstore {

namespace {

constexpr uint8_t kValidMarker = 0xA5;
constexpr uint16_t kModeBits = 0x03, kPrecisionFnu = 0x04, kPrecisionNtu = 0x10;
constexpr uint16_t kFactoryMark = 0x40, kUserCalMark = 0x80;

uint16_t flags(const TurbidityMenuWord& w) { return static_cast<uint16_t>(w[0] | (w[1] << 8)); }
uint16_t interval(const TurbidityMenuWord& w) { return static_cast<uint16_t>(w[2] | (w[3] << 8)); }

void setFlags(TurbidityMenuWord& w, uint16_t value) {
    w[0] = static_cast<uint8_t>(value);
    w[1] = static_cast<uint8_t>(value >> 8);
}

void setInterval(TurbidityMenuWord& w, uint16_t value) {
    w[2] = static_cast<uint8_t>(value);
    w[3] = static_cast<uint8_t>(value >> 8);
}

uint16_t withBit(uint16_t value, uint16_t bit, bool on) {
    return on ? static_cast<uint16_t>(value | bit) : static_cast<uint16_t>(value & ~bit);
}

}  // namespace

// 0x54 is the factory mark 0x40 plus both precision bits with mode FNU, and 0x1E is 30 days.
TurbidityMenuWord defaultTurbidityMenuWord() { return {0x54, 0x00, 0x1E, 0x00, 0xA5, 0xFF, 0xFF, 0xFF}; }

TurbiditySettings decodeTurbidityMenuWord(const TurbidityMenuWord& word, bool valid) {
    TurbiditySettings s;
    if (!valid) return s;
    const uint16_t f = flags(word);
    s.measurementMode = (f & kModeBits) == 1 ? 1 : 0;
    s.precision = (f & (s.measurementMode == 1 ? kPrecisionNtu : kPrecisionFnu)) ? 1 : 0;
    s.calIntervalInDays = interval(word);
    // 0x17 covers the mode and both precision bits, so the bit of the unit not in use counts too:
    // flags 0x44 read as FNU with precision 1, yet not as default.
    s.isOnDefault = (f & 0x17) == 0x14 && s.calIntervalInDays == 30;
    s.precisionGiven = false;
    return s;
}

// Starts from the existing word so that the calibration marks and unrelated bits survive. From the
// default word, NTU with a given precision 0 and 14 days turns flags 0x54 into 0x45 and the
// interval into 0x0E; the FNU precision bit stays.
TurbidityMenuWord encodeTurbidityMenuWord(const TurbidityMenuWord& word, bool valid, const TurbiditySettings& s) {
    TurbidityMenuWord w = valid ? word : defaultTurbidityMenuWord();
    uint16_t f = flags(w);
    if (s.isOnDefault) {
        f = static_cast<uint16_t>((f & ~0x17) | 0x14);
        setInterval(w, 30);
    } else {
        f = static_cast<uint16_t>(f & ~kModeBits);
        if (s.measurementMode == 1) {
            f |= 1;
            if (s.precisionGiven) f = withBit(f, kPrecisionNtu, s.precision != 0);
        } else if (s.precisionGiven) {
            f = withBit(f, kPrecisionFnu, s.precision != 0);
        }
        setInterval(w, static_cast<uint16_t>(s.calIntervalInDays));
    }
    setFlags(w, f);
    w[4] = kValidMarker;
    return w;
}

// Touches only the marks and byte 4. Calibrating turns flags 0x54 into 0x94; with calibrated
// false, 0x40 is set and 0x80 stays as it was.
TurbidityMenuWord markCalibratedInMenu(const TurbidityMenuWord& word, bool valid, bool calibrated) {
    TurbidityMenuWord w = valid ? word : defaultTurbidityMenuWord();
    uint16_t f = flags(w);
    if (calibrated)
        f = static_cast<uint16_t>((f & ~kFactoryMark) | kUserCalMark);
    else
        f = static_cast<uint16_t>(f | kFactoryMark);
    setFlags(w, f);
    w[4] = kValidMarker;
    return w;
}

}  // namespace sensorstore
