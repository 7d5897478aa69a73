#pragma once

#include "AdapterReplies.h"
#include "VEX_Comm/SettingsBlocks.h"

#include <Poco/Event.h>
#include <Poco/RWLock.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Identity of a sensor or central: six texts and the device code. The texts are, in order:
// identifier, serial number, model, software version, fifth identity text, display name.
struct VEX_SENSOR_IDENTITY {
    std::string texts[6];
    uint16_t typeWord = 0;

    const std::string& uniqueId() const { return texts[0]; }
    const std::string& serialNo() const { return texts[1]; }
    const std::string& model() const { return texts[2]; }
    const std::string& swVersion() const { return texts[3]; }
    const std::string& identityText() const { return texts[4]; }
    const std::string& displayName() const { return texts[5]; }
    uint16_t deviceCode() const { return typeWord; }
};

// A reading and when it was read: milliseconds of the host's monotonic clock at which the sensor's
// reply came in, 0 while no read succeeded.
struct VEX_MEASUREMENT {
    float value = 0;
    float temperature = 0;
    int64_t measuredAtMs = 0;
};

struct ReadingFreezeWatch;

using CalibrationEntry = std::array<uint8_t, 192>;

#pragma pack(push, 1)
struct VT_CALSETTING {
    uint8_t maxPoints;
    float ranges[3][2];
};
struct VEX_VT_CALDATA {
    uint8_t quality;
    float values[3][2];
};
#pragma pack(pop)
static_assert(sizeof(VT_CALSETTING) == 25 && sizeof(VEX_VT_CALDATA) == 25, "packed adapter records");

// Outcome of a calibration write. A record that the sensor acknowledged is always in the
// history, also when a settings or slope write after it failed.
enum class CalibrationWriteResult {
    Written,
    Refused,              // a precondition is missing; nothing was sent
    RecordFailed,         // the record write (or the settings write before it) failed
    SettingsWriteFailed,  // the record is stored, the settings write after it failed
    SlopeWriteFailed,     // the record is stored, the slope write after it failed
};
const char* CalibrationWriteResultText(CalibrationWriteResult result);

// The sensor in one place (slot, sub-slot) of the adapters: its identity, settings,
// calibration history and readings. The slot monitor runs init and lifecycle on its own
// thread; HTTP and calibration threads call the getters and the write operations.
//
// Ownership: shared by its port's sensor table and the callers that got it; it sends through
// VEX_Comm and owns no thread. Locks: calReadMutex (one history read step at a time) is taken
// before stateLock (read-write: identity, settings, history and readings); the flags are atomic.
class VEX_SENSOR_STATE : public std::enable_shared_from_this<VEX_SENSOR_STATE> {
public:
    VEX_SENSOR_STATE(int sendPort, int slot, int subSlot, int sensorClass);
    VEX_SENSOR_STATE(const VEX_SENSOR_STATE&) = delete;
    VEX_SENSOR_STATE& operator=(const VEX_SENSOR_STATE&) = delete;
    virtual ~VEX_SENSOR_STATE();

    virtual const std::string& getName() const;
    virtual bool init(Poco::Event* stopEvent);
    virtual void lifecycle(Poco::Event* stopEvent);
    virtual void getIdentity(VEX_SENSOR_IDENTITY& identity) const;
    virtual void getMeasurement(VEX_MEASUREMENT& pair) const;
    virtual bool setSensorAlias(const std::string& text);
    virtual bool isAutoReadRequested() const;
    virtual bool clearAutoReadRequest();
    virtual bool isAutoReadActive() const;
    virtual bool setAutoReadActive(bool active);
    virtual void requestAutoRead();
    virtual uint16_t getCalibrationEntry(CalibrationEntry& entry, uint16_t index);
    virtual bool phSaveCal(const uint8_t (&record)[160]);
    virtual bool getPhSettings(PhSettingsRecord& record) const;
    virtual bool phSaveSettings(const PhSettingsRecord& record);
    virtual bool getPhCurrentCal(uint8_t (&record)[160]) const;
    virtual bool writePhCurrentCal(const uint8_t (&record)[160]);
    virtual bool lyrSaveCal(const uint8_t (&record)[64]);
    virtual bool getLyrCapInfo(LyrCapInfo& info) const;
    virtual bool getLyrSettings(LyrSettingsRecord& record) const;
    virtual bool lyrSaveSettings(const LyrSettingsRecord& record);
    virtual bool setLyrSlope(float slope);
    virtual bool setLyrT90(float t90);
    virtual bool isNewCapSeen() const;
    virtual bool getStatusBit0() const;
    virtual bool condSaveCal(const uint8_t (&record)[48]);
    virtual bool getCondSettings(CondSettingsRecord& record) const;
    virtual bool condSaveSettings(const CondSettingsRecord& record);
    virtual bool getOrpSettings(OrpSettingsRecord& record) const;
    virtual bool orpSaveSettings(const OrpSettingsRecord& record);
    virtual bool getTurbiditySettings(TurbiditySettingsRecord& record) const;
    virtual bool turbSaveSettings(const TurbiditySettingsRecord& record);
    virtual bool isBodProbe() const;
    virtual bool clearSensorMemory();

    // Calibration steps of the turbidity sensor and the optical BOD probe.
    bool turbStartCal(VT_CALSETTING& setting);
    bool turbStartCalPoint(int point, float value);
    bool turbCompleteCal(int completedSeconds);
    bool turbCancelCal();
    bool turbCalFactoryReset();
    bool turbReadCalQuality(VEX_VT_CALDATA& data);
    bool turbSetCalibratedInMenu(bool calibrated);
    bool turbStoreCalibration(const uint8_t (&record)[36]);
    bool ralvixReadCapData(std::string& cap, std::string& serial, std::string& coeffs);
    bool ralvixWriteCapCoeffs(const std::string& coeffs);
    bool ralvixReadFactoryT0(float& value);
    bool ralvixReadCurrentPhase(float& value);
    bool ralvixUncalibrate();
    bool ralvixWriteZeroPhase(float value);
    bool ralvixWriteDoSat(float value);
    bool ralvixWriteBaroPressure(float value);
    bool ralvixPollMeasurementFlags(VEX_MEASUREMENT& pair, uint64_t& status);
    bool ralvixStoreCalibration(const uint8_t (&record)[52]);

    // Calibration writes with the exact outcome; the bool operations above report Written.
    CalibrationWriteResult phWriteCalibration(const uint8_t (&record)[160]);
    CalibrationWriteResult condWriteCalibration(const uint8_t (&record)[48]);
    CalibrationWriteResult lyrWriteCalibration(const uint8_t (&record)[64]);

    // Convenience for the rest of the service.
    std::string identifier() const { return getName(); }
    VEX_SENSOR_IDENTITY identity() const;
    VEX_MEASUREMENT latestMeasurement() const;
    int slotIndex() const { return slot; }
    int subSlotIndex() const { return subSlot; }
    int portIndex() const { return sendPort; }
    int deviceType() const { return sensorClass; }
    uint64_t statusWord() const;
    bool modelCheck() const { return isBodProbe(); }
    // History record n (0 = newest) in its class size; false when there is none.
    bool calibrationRecord(int n, std::vector<uint8_t>& record);
    bool settingsBlock(std::vector<uint8_t>& block, bool& valid) const;
    bool pollMeasurementFlags(VEX_MEASUREMENT& pair, uint64_t& flags) { return ralvixPollMeasurementFlags(pair, flags); }
    bool adapterBusySeen() const { return adapterBusyFlag; }
    bool noValidMeasurement() const { return noValidMeasurementFlag; }
    bool running() const { return bRun; }
    bool settingsAreRead() const { return settingsRead; }
    bool historyComplete() const { return calHistoryComplete; }
    std::size_t historySize() const;
    uint32_t nextHistoryIndex() const;
    int invalidReplies() const { return invalidTotal; }

    // Flags set and read from outside without the lock. measurementPause is the paused flag.
    std::atomic<int> measurementPause{0};
    std::atomic<bool> autoReadRequest{false};
    std::atomic<bool> autoReadActive{false};

protected:
    using Clock = std::chrono::steady_clock;
    using ReplyCheck = std::function<bool(const std::string&)>;

    // Command executors.
    bool executeCommand(const std::string& request, const ReplyCheck& check, const char* commandName);
    bool executeAck(const std::string& request, const char* commandName);
    bool executeCounted(const std::string& request, const ReplyCheck& check, const char* commandName, bool countFailure,
                        std::string* replyOut = nullptr);
    void reportInvalidReply(const std::string& reply, const char* commandName, bool countFailure);

    // Life cycle.
    bool readIdentity();
    bool checkSensor();
    bool getMeasurementValues(bool requireRealTemperature);
    // Takes a reading that came in now; under the write lock.
    void storeReadingLocked(float newValue, float newTemperature);
    void automaticRestart(int64_t now, ReadingFreezeWatch& watch, Clock::time_point start, Poco::Event* stopEvent);
    int awaitSensorAfterRestart(Poco::Event* stopEvent);
    bool waitStop(Poco::Event* stopEvent, long milliseconds);
    bool stopSet(Poco::Event* stopEvent) { return stopEvent && stopEvent->tryWait(0); }
    bool isLyrFamily() const;
    bool hasReadableCap() const;

    // Settings.
    bool _getSettings();
    bool _getLyrT90();
    bool _setLyrSlope(float slope);
    bool _setLyrT90(float t90);
    bool writeSettingsLocked(const SettingsBlock& block, const char* commandName);
    HistoryFacts historyFactsLocked() const;

    // Calibration history and memory.
    bool _getCalibration();
    std::size_t historyRecordSizeOf() const;
    bool acceptHistoryRecord(uint8_t* record, uint32_t index);
    bool readPhBlock();
    void writeEepromDump(const std::vector<uint8_t>& bytes) const;
    bool _getEEPROM(unsigned address, uint8_t* buffer, std::size_t length);
    bool _writeEEPROM(unsigned address, const uint8_t* data, std::size_t length);
    void appendHistoryLocked(const uint8_t* record, std::size_t size);
    bool _resetSensor();

    mutable Poco::RWLock stateLock;
    std::atomic<bool> bRun{true};
    std::atomic<bool> settingsRead{false};
    std::atomic<bool> calUsable{false};
    std::atomic<bool> calHistoryComplete{false};
    std::mutex calReadMutex;
    uint32_t nextCalIndex = 0;
    std::atomic<bool> restartRequested{false};
    std::atomic<bool> adapterBusyFlag{false};      // an adapter-busy reply came back
    std::atomic<bool> noValidMeasurementFlag{false};  // init gave up for want of a measurement
    std::optional<Clock::time_point> partialIdentitySince;
    const int sendPort, slot, subSlot, sensorClass;
    std::string uniqueId;
    std::string serialNo;
    uint16_t deviceCode = 0;
    std::string model;
    std::string swVersion;
    std::string identityText;
    std::string displayName;
    bool aliasPossible = false;
    float value = -1.0f;
    float temperature = -1.0f;
    int64_t measuredAtMs = 0;  // when value and temperature were read (VEX_MEASUREMENT)
    SettingsBlock settingsBlockData;
    float lyrSlope = 0;
    float lyrT90 = 0;
    std::string capSerial, capName;
    int32_t newCapSeen = 0;
    std::string ralvixCap, ralvixSerial, ralvixCoeffs;
    bool ralvixCapCached = false;
    std::deque<CalibrationEntry> calHistory;
    std::atomic<bool> phBlockRead{false};
    std::vector<uint8_t> phBlock;
    uint64_t statusWordValue = 0;
    std::string lastReply;
    std::atomic<int32_t> invalidTotal{0};
    int32_t validCount = 0;
    std::atomic<uint32_t> invalidRun{0};
};

// Stands in for a place whose sensor identity is not fully read yet, while the real state
// of that place initialises. It talks to no sensor.
class VEX_SENSOR_DUMMY_IMPL : public VEX_SENSOR_STATE {
public:
    VEX_SENSOR_DUMMY_IMPL(int sendPort, int slot, int subSlot, int sensorClass = 255);

    const std::string& getName() const override { return uniqueId; }
    bool init(Poco::Event*) override { return true; }
    void lifecycle(Poco::Event*) override {}
    void getIdentity(VEX_SENSOR_IDENTITY& identity) const override;
    void getMeasurement(VEX_MEASUREMENT& pair) const override { pair = {0.0f, 25.0f, 0}; }
    bool setSensorAlias(const std::string&) override { return false; }
    bool isAutoReadRequested() const override { return false; }
    bool clearAutoReadRequest() override { return true; }
    bool isAutoReadActive() const override { return false; }
    bool setAutoReadActive(bool) override { return false; }
    uint16_t getCalibrationEntry(CalibrationEntry& entry, uint16_t index) override;
    bool phSaveCal(const uint8_t (&)[160]) override { return false; }
    bool getPhSettings(PhSettingsRecord& record) const override;
    bool phSaveSettings(const PhSettingsRecord&) override { return false; }
    bool getPhCurrentCal(uint8_t (&)[160]) const override { return false; }
    bool writePhCurrentCal(const uint8_t (&)[160]) override { return false; }
    bool lyrSaveCal(const uint8_t (&)[64]) override { return false; }
    bool getLyrCapInfo(LyrCapInfo& info) const override;
    bool getLyrSettings(LyrSettingsRecord& record) const override;
    bool lyrSaveSettings(const LyrSettingsRecord&) override { return false; }
    bool setLyrSlope(float) override { return false; }
    bool setLyrT90(float) override { return false; }
    bool isNewCapSeen() const override { return false; }
    bool getStatusBit0() const override { return false; }
    bool condSaveCal(const uint8_t (&)[48]) override { return false; }
    bool getCondSettings(CondSettingsRecord& record) const override;
    bool condSaveSettings(const CondSettingsRecord&) override { return false; }
    bool getOrpSettings(OrpSettingsRecord&) const override { return true; }
    bool orpSaveSettings(const OrpSettingsRecord&) override { return false; }
    bool clearSensorMemory() override { return false; }

private:
    std::string uniqueId;
    std::string serialNo;
    uint16_t deviceCode = 0;
    std::string model;
    std::string swVersion;
    std::string identityText;
    std::string displayName;
};
