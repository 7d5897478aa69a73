#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvane::sim {

// How a simulated reading moves over time (seconds since the simulator started).
struct Course {
    enum class Kind { Constant, Ramp, Noise, Step, Frozen, Stairs } kind = Kind::Constant;
    double value = 0;      // start value (constant, ramp, noise centre, step before)
    double slope = 0;      // per second (ramp), per stair (stairs)
    double amplitude = 0;  // noise amplitude
    double to = 0;         // value after the step
    double at = 0;         // step time; stair length (stairs)
    double valueAt(double seconds) const;
};

struct SensorSpec {
    std::string kind;  // ph, orp, cond, oxygen, turbidity, bod, central
    std::string serial;
    Course value;
    Course temperature;
    int historyRecords = 1;
    std::vector<std::string> wirelessSensors;  // central only: "MODEL,SERIAL,DDDD"
    std::optional<Course> wirelessValue;       // central only: value course of its wireless sensors
    std::string model;        // empty: the kind's model
    uint16_t deviceCode = 0;  // 0: the kind's code
};

struct Fault {
    std::string type;     // silence, garbage, trailing, wrongClass, crc, lostAfterCycle, remove,
                          // newSerial (another serial number in the slot), aliasRefused (A.4204),
                          // keyPress, longKeyPress, readOnly (status bits of a central's sensor
                          // sub-slot, one status reply per count, only while a sensor is connected
                          // there), scanStuck (A.9018 acknowledged, the scan goes on; per count),
                          // notListed (A.9010 naming a sensor answered "?-56"; per count),
                          // wirelessLost (the sensor of a central's sub-slot goes away after its
                          // fifth measurement), centralBusy (A.9010 naming a sensor answered
                          // "?-57"; per count), selectionInvalid (A.9010 naming a sensor answered
                          // "?-1"; per count), wirelessUninitialised (the sensors of one accepted
                          // selection answer only the identity request on their sub-slots, for
                          // duration s when it is given)
    char adapter = 'A';
    int slot = 0;         // 1 or 2 on the adapter; 0 = any
    double at = 0;        // seconds after start
    double duration = 0;  // silence
    int count = 1;        // requests (or power cycles) affected
    int subSlot = 1;      // sensor sub-slot 1 to 3 of a central (key and read-only faults)
};

struct Scenario {
    std::map<char, std::string> firmware{{'A', "0.63.5"}, {'B', "0.63.5"}};
    // Key: adapter letter and slot number on that adapter ("A1", "B2").
    std::map<std::string, SensorSpec> slots;
    std::vector<Fault> faults;
    int adapters = 2;
};

// Defaults of a kind (value course and temperature); false for an unknown kind.
bool DefaultSensor(const std::string& kind, SensorSpec& spec);
// "A1=ph[:value[:temperature]]" from the command line.
bool ParseSlotOption(const std::string& text, Scenario& scenario, std::string& error);
// A JSON scenario file (see --help); merges into scenario.
bool LoadScenarioFile(const std::string& path, Scenario& scenario, std::string& error);

}  // namespace korvane::sim
