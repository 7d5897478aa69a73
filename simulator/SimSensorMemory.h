#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvane::sim {

// What a simulated sensor keeps in its own memory: the settings block, up to ten
// calibration records (index 0 the newest), its EEPROM, the LYR slope and T90, the alias
// and the BOD-probe cap coefficients. Requests that read or write it are answered here.
class SimSensorMemory {
public:
    // size: settings block size of the class (0 = none); recordSize: history record size.
    SimSensorMemory(std::size_t settingsSize, std::size_t recordSize, int historyRecords);

    // The reply to a request that touches the memory; empty for any other request.
    // head is "#s" or "#s:u" as the reply carries it; model is the sensor's model text.
    std::optional<std::string> reply(const std::string& code, const std::string& args, const std::string& head,
                                     const std::string& model);

    const std::vector<uint8_t>& settings() const { return settingsBlock; }
    std::size_t historySize() const { return history.size(); }
    unsigned settingsWrites() const { return settingsWriteCount; }
    const std::string& alias() const { return aliasText; }
    // The slope adjustment last written (A.9121); 1.0 until then.
    float slopeAdjust() const { return slope; }
    // An optical oxygen sensor's new cap: its own factory calibration (serial, slope adjustment)
    // becomes the newest record, and the sensor works with its slope adjustment. False for
    // another kind or a serial that does not fit the record.
    bool fitCap(const std::string& serial, float slopeAdjust);
    // The A.9040 answer of a BOD probe: cap name and cap serial.
    std::string capInfo() const;

private:
    std::vector<uint8_t> settingsBlock;
    std::size_t recordSize;
    std::deque<std::vector<uint8_t>> history;  // front = index 0, the newest
    std::map<unsigned, uint8_t> eeprom;        // unwritten bytes read as 0xFF
    uint16_t t90 = 30;
    float slope = 1.0f;
    std::string aliasText;
    std::string savedModel;
    std::string capCoefficients;
    unsigned settingsWriteCount = 0;
    uint32_t capsFitted = 0;
};

}  // namespace korvane::sim
