#pragma once

#include "AdapterReplies.h"

#include <Poco/Event.h>
#include <Poco/RWLock.h>

#include <array>
#include <functional>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// Identity of a sensor or central: six texts (the identifier first) and the type word.
struct VEX_SENSOR_IDENTITY {
    std::string texts[6];  // identifier, serial, model, software version, fifth text, display name
    uint16_t typeWord = 0;
};

struct VEX_MEASUREMENT {
    float value = 0;
    float temperature = 0;
};

// The wired sensor in one place (slot, sub-slot): identification, settings, calibration
// history and the measurement life cycle, run on the slot monitor's thread.
class VEX_SENSOR_STATE {
public:
    VEX_SENSOR_STATE(int sendPort, int slot, int subSlot, int sensorClass);
    virtual ~VEX_SENSOR_STATE() = default;

    virtual std::string identifier() const;
    int slotIndex() const { return slot; }
    int subSlotIndex() const { return subSlot; }
    int portIndex() const { return sendPort; }
    int deviceType() const { return sensorClass; }

    bool init(Poco::Event* stopEvent);
    void lifecycle(Poco::Event* stopEvent);

    bool adapterBusySeen() const { return adapterBusy; }
    bool noValidMeasurement() const { return noValid; }
    bool running() const { return bRun; }

    VEX_SENSOR_IDENTITY identity() const;
    VEX_MEASUREMENT latestMeasurement() const;
    uint64_t statusWord() const;
    bool modelCheck() const;
    // Stored calibration record n (0 = newest): its bytes, or false when there is none.
    bool calibrationRecord(int n, std::vector<uint8_t>& record) const;
    bool settingsBlock(std::vector<uint8_t>& block, bool& valid) const;
    // Reads the measurement flags (status word) with one measurement request.
    bool pollMeasurementFlags(VEX_MEASUREMENT& pair, uint64_t& flags);

    std::atomic<int> measurementPause{0};
    std::atomic<bool> autoReadRequest{false};
    std::atomic<bool> autoReadActive{false};

protected:
    bool exchange(const std::string& request, std::string& reply);
    bool executeCounted(const std::string& request, std::string& reply, const char* command, bool countFailure,
                        const std::function<bool(const std::string&)>& check);
    void reportInvalidReply(const std::string& reply, const char* command, bool countFailure);
    bool readIdentity();
    bool checkSensor();
    bool getSettings();
    bool getCalibration();
    void readPhBlock();
    bool getMeasurementValues(bool requireRealTemperature);
    bool waitOrStop(Poco::Event* stopEvent, long milliseconds);

    const int sendPort, slot, subSlot, sensorClass;
    mutable Poco::RWLock stateLock;
    SensorIdentity ident;
    std::string displayName;
    std::vector<uint8_t> settings;
    bool settingsValid = false;
    std::vector<std::vector<uint8_t>> history;
    std::size_t recordSize = 0;
    VEX_MEASUREMENT measurement;
    uint64_t status = 0;
    std::string lastReply;

    std::atomic<bool> bRun{true};
    std::atomic<bool> adapterBusy{false};
    std::atomic<bool> noValid{false};
    std::atomic<bool> calHistoryComplete{false};
    std::atomic<int> invalidRun{0};
};

// Stands in for a sensor whose identity is not fully read yet, while its state initialises.
class VEX_SENSOR_DUMMY_IMPL : public VEX_SENSOR_STATE {
public:
    VEX_SENSOR_DUMMY_IMPL(int sendPort, int slot, int subSlot, int sensorClass = 255);
    std::string identifier() const override { return uniqueId; }

private:
    std::string uniqueId;
};
