#pragma once

// BOD-probe calibration sessions: AutoRead, one point at 0 % or 100 % saturation, accept and
// cancel, each step on a worker thread per sensor. Implementations: the optical probe on the
// sensor, the amperometric probe, and the simulation; a router picks one per sensor.

#include "store/CalibrationMath.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The stable result of a finished AutoRead: oxygen partial pressure in mbar and °C.
struct AutoReadResult {
    float pO2 = 0;
    float temperature = 0;
};

struct RalvixCalibrationStatus {
    int32_t state = 0;
    int32_t calPoint = 0;
    double standardValue = 0;
    int32_t error = 0;
};

struct RalvixStableSample {
    float x = 0, y = 0, z = 0;  // partial pressure (mbar), temperature (°C), implementation's value
    int64_t measuredAtMs = 0;   // when the sensor's reading was read (host monotonic ms), 0 never
};

struct RalvixCalPoint {
    int32_t calPoint = 0;
    double standardValue = 0;
};

struct RalvixCalPointMeasurement {
    std::string sensorId;
    int32_t calPoint = 0;
    double standardValue = 0;
    bool isZero = false;
    double measuredCurrent = 0;
    float temperature = 0;
    float airPressure = 0;
};

struct RalvixAcceptRecord {
    std::string sensorId;
    std::string completedAt;
    std::string userName;
    bool bDefault = false;
    bool zeroCal = false;
    std::vector<RalvixCalPoint> points;
    double measuredCurrent = 0;
    float temperature = 0;
    float airPressure = 0;
};

struct AmperometricCalResult {
    bool zeroCal = false;
    float slope = 0;
    float zeroCurrent = 0;
    float relativeSlope = 0;
};

class IRalvixCalibration {
public:
    virtual ~IRalvixCalibration() = default;
    virtual bool GetCalibStatus(const std::string& sensorId, RalvixCalibrationStatus& status) = 0;
    virtual int DoCalPoint(const std::string& sensorId, int calPoint, double standardValue) = 0;
    virtual int DoAutoread(const std::string& sensorId) = 0;
    virtual bool GetAutoreadResult(const std::string& sensorId, AutoReadResult& result) = 0;
    virtual int DoAutoreadCancel(const std::string& sensorId) = 0;
    virtual int DoCancel(const std::string& sensorId) = 0;
    virtual int AcceptCalibration(const std::string& sensorId, const std::string& completedAt,
                                  const std::string& userName, bool bDefault) = 0;
};

// Clock and pace of the stability wait; tests shorten them.
struct BodCalibrationTiming {
    std::function<int64_t()> now;  // monotonic nanoseconds
    std::chrono::milliseconds sampleInterval{1000};
    int64_t stabilityLimitNs = 119999999999LL;
};

// Threads: HTTP handlers call it; each session's step runs on the session's worker thread, which
// the next step, a cancel or stopAllSessions joins with mutex released. Ownership: the sessions
// are shared by the map and their workers. Locks: mutex (the session map) is taken before a
// session's stateMutex (its status) or waitMutex (its wake-up); those two are never held together.
class RalVIKCalibrationBase : public IRalvixCalibration {
public:
    explicit RalVIKCalibrationBase(BodCalibrationTiming timing = {});
    ~RalVIKCalibrationBase() override;

    bool GetCalibStatus(const std::string& sensorId, RalvixCalibrationStatus& status) override;
    int DoCalPoint(const std::string& sensorId, int calPoint, double standardValue) override;
    int DoAutoread(const std::string& sensorId) override;
    bool GetAutoreadResult(const std::string& sensorId, AutoReadResult& result) override;
    int DoAutoreadCancel(const std::string& sensorId) override;
    int DoCancel(const std::string& sensorId) override;
    int AcceptCalibration(const std::string& sensorId, const std::string& completedAt, const std::string& userName,
                          bool bDefault) override;

protected:
    virtual bool readStabilitySample(const std::string& sensorId, RalvixStableSample& sample) = 0;
    virtual bool onCalPointMeasured(const RalvixCalPointMeasurement&, int& error) {
        error = 0;
        return true;
    }
    virtual void persistCalibration(const RalvixAcceptRecord& record, int& error) = 0;
    virtual bool prepareSensor(const std::string&) { return true; }
    virtual void releaseSensor(const std::string&) {}

    // Stops every worker; each subclass calls it first in its destructor, so that no worker
    // calls into a part already destroyed.
    void stopAllSessions();

private:
    struct CalSession;
    using SessionPtr = std::shared_ptr<CalSession>;
    enum class WaitResult { Stable, Failed, Cancelled };

    SessionPtr sessionLocked(const std::string& id);
    void applyReleaseRule(CalSession& session, bool includeCalPointDone);
    void startWorker(const SessionPtr& session, std::function<void()> job, std::unique_lock<std::mutex>& lock);
    WaitResult waitForStableSample(CalSession& session, RalvixStableSample& result);
    void runAutoread(const SessionPtr& session);
    void runCalPoint(const SessionPtr& session, int point, double standardValue);
    void runAccept(const SessionPtr& session, const std::string& completedAt, const std::string& userName,
                   bool bDefault);

    BodCalibrationTiming timing;
    std::mutex mutex;
    std::map<std::string, SessionPtr> sessions;
};

// Files a BOD-probe calibration document in the calibration history of the sensor.
void storeBodCalibrationDocument(const RalvixAcceptRecord& record, bool withMeasurement, bool bValid, int quality,
                                 const std::optional<AmperometricCalResult>& result);

// The sensor commands of the optical BOD probe; each is false for an unknown sensor.
struct RalvixSensorAccess {
    std::function<bool(const std::string&)> sensorExists;
    std::function<void(const std::string&, bool)> pauseMeasurement;
    // pO2 mbar, °C and when they were read (host monotonic ms, 0 never)
    std::function<bool(const std::string&, float&, float&, int64_t&)> readMeasurementPair;
    std::function<bool(const std::string&, float&)> readCurrentPhase;
    std::function<bool(const std::string&, float&)> readFactoryT0;
    std::function<bool(const std::string&)> uncalibrate;
    std::function<bool(const std::string&, float)> writeZeroPhase;
    std::function<bool(const std::string&, float)> writeDoSat;
    std::function<bool(const std::string&, float)> writeBaroPressure;
    std::function<bool(const std::string&, const std::vector<uint8_t>&)> storeCalibration;  // 52 bytes
    std::function<bool(const std::string&, float&, float&, uint64_t&)> pollMeasurementFlags;
    std::function<float()> airPressure;  // mbar; the environment manager when empty
    std::function<void(int64_t)> sleepMs;
    std::function<int64_t()> now;
};

// Threads: the session workers. Locks: phaseMutex guards only the zero phases.
class RalvixCalibrationReal : public RalVIKCalibrationBase {
public:
    explicit RalvixCalibrationReal(RalvixSensorAccess access, BodCalibrationTiming timing = {});
    ~RalvixCalibrationReal() override;

protected:
    bool prepareSensor(const std::string& sensorId) override;
    bool readStabilitySample(const std::string& sensorId, RalvixStableSample& sample) override;
    bool onCalPointMeasured(const RalvixCalPointMeasurement& measurement, int& error) override;
    void persistCalibration(const RalvixAcceptRecord& record, int& error) override;
    void releaseSensor(const std::string& sensorId) override;

private:
    bool waitForAck(const std::string& sensorId);
    bool persistSteps(const RalvixAcceptRecord& record);

    RalvixSensorAccess access;
    std::mutex phaseMutex;
    std::map<std::string, float> zeroPhases;
};

// What the amperometric calibration needs of the sensor object of a BOD probe.
class IAmperometricProbe {
public:
    virtual ~IAmperometricProbe() = default;
    virtual void feedRawValues(double currentNanoAmpere, double temperatureCelsius) = 0;
    virtual double partialPressureMbar() = 0;
    virtual double currentAt20C() = 0;
    virtual bool readStoredSettings(const std::string& kind, const std::string& extension, std::string& text) = 0;
    // Present slope (nA/mbar) and zero current (nA), where the object has them.
    virtual std::optional<std::pair<double, double>> slopeAndZeroCurrent() = 0;
};

using AmperometricProbeLookup = std::function<std::shared_ptr<IAmperometricProbe>(const std::string&)>;

class RalVIKAmperometricCalibration : public RalVIKCalibrationBase {
public:
    // `lookup` finds the sensor object of a probe; without one no probe is found.
    explicit RalVIKAmperometricCalibration(AmperometricProbeLookup lookup = nullptr, BodCalibrationTiming timing = {});
    ~RalVIKAmperometricCalibration() override;

    // Judges a calibration; false for an invalid one.
    static bool judge(const RalvixAcceptRecord& record, bool blackCap, AmperometricCalResult& result);

protected:
    bool readStabilitySample(const std::string& sensorId, RalvixStableSample& sample) override;
    void persistCalibration(const RalvixAcceptRecord& record, int& error) override;

private:
    AmperometricProbeLookup lookup;
};

class RalvixCalibrationMock : public RalVIKCalibrationBase {
public:
    explicit RalvixCalibrationMock(BodCalibrationTiming timing = {});
    ~RalvixCalibrationMock() override;

protected:
    bool readStabilitySample(const std::string& sensorId, RalvixStableSample& sample) override;
    void persistCalibration(const RalvixAcceptRecord& record, int& error) override;
};

class RalvixCalibrationRouter : public IRalvixCalibration {
public:
    RalvixCalibrationRouter(std::shared_ptr<IRalvixCalibration> optical, std::shared_ptr<IRalvixCalibration> amperometric);

    bool GetCalibStatus(const std::string& sensorId, RalvixCalibrationStatus& status) override;
    int DoCalPoint(const std::string& sensorId, int calPoint, double standardValue) override;
    int DoAutoread(const std::string& sensorId) override;
    bool GetAutoreadResult(const std::string& sensorId, AutoReadResult& result) override;
    int DoAutoreadCancel(const std::string& sensorId) override;
    int DoCancel(const std::string& sensorId) override;
    int AcceptCalibration(const std::string& sensorId, const std::string& completedAt, const std::string& userName,
                          bool bDefault) override;

private:
    IRalvixCalibration& route(const std::string& sensorId);
    std::shared_ptr<IRalvixCalibration> optical, amperometric;
};

std::shared_ptr<IRalvixCalibration> makeDefaultRalvixCalibration();
void setRalvixCalibration(std::shared_ptr<IRalvixCalibration> calibration);
std::shared_ptr<IRalvixCalibration> getRalvixCalibration();
