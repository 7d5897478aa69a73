#pragma once

// Turbidity calibration run by the sensor manager: on the sensor (TurbidityCalibrationReal)
// or simulated (TurbidityCalibrationMock), held process-wide and fetched per request.

#include "VEX_Comm/SensorState.h"
#include "store/CalibrationRecords.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct TurbidityCalibrationStatus {
    int32_t state = 0;
    int32_t calPoint = 0;
    double standard = 0;
    int32_t error = 0;
};

class ITurbidityCalibration {
public:
    virtual ~ITurbidityCalibration() = default;
    virtual bool GetCalibStatus(const std::string& sensorId, TurbidityCalibrationStatus& status) = 0;
    // 0 started, 1 a step is in progress, 2 not allowed now, 3 not the next point.
    virtual int DoCalPoint(const std::string& sensorId, int calPoint, double standardInNtu) = 0;
    // 0 done, 2 nothing to cancel.
    virtual int DoCancel(const std::string& sensorId) = 0;
    // 0 started, 1 a step is in progress (factory state only), 2 refused.
    virtual int AcceptCalibration(const std::string& sensorId, const std::string& completedAt,
                                  const std::string& userName, bool bDefault) = 0;
    virtual void ClearSession(const std::string& sensorId) = 0;
};

// The sensor commands the turbidity calibration uses; each is false for an unknown sensor.
struct TurbiditySensorAccess {
    std::function<bool(const std::string&)> sensorExists;
    std::function<void(const std::string&, bool)> pauseMeasurement;
    std::function<bool(const std::string&, uint64_t&)> readStatusFlags;
    std::function<bool(const std::string&, VT_CALSETTING&)> turbStartCal;
    std::function<bool(const std::string&, int, float)> turbStartCalPoint;
    std::function<bool(const std::string&, VEX_VT_CALDATA&)> turbReadCalQuality;
    std::function<bool(const std::string&, int32_t)> turbCompleteCal;
    std::function<bool(const std::string&)> turbCancelCal;
    std::function<bool(const std::string&)> turbCalFactoryReset;
    std::function<bool(const std::string&, sensorstore::tagTrbCal&)> readCalibrationRecord;
    std::function<bool(const std::string&, const sensorstore::tagTrbCal&)> turbStoreCalibration;
    std::function<bool(const std::string&, bool&)> readMenuMode;
    std::function<bool(const std::string&, bool)> turbSetCalibratedInMenu;
    std::function<void(int64_t)> sleepMs;
    std::function<int64_t()> now;  // monotonic nanoseconds
};

// Threads: HTTP handlers call it; each sensor's step runs on a worker thread of its entry, which
// a new step, ClearSession or the destructor joins (outside the lock). Locks: mutex guards the
// entries; a worker sees its stop through its own atomic flag.
class TurbidityCalibrationReal : public ITurbidityCalibration {
public:
    explicit TurbidityCalibrationReal(TurbiditySensorAccess access);
    ~TurbidityCalibrationReal() override;

    bool GetCalibStatus(const std::string& sensorId, TurbidityCalibrationStatus& status) override;
    int DoCalPoint(const std::string& sensorId, int calPoint, double standardInNtu) override;
    int DoCancel(const std::string& sensorId) override;
    int AcceptCalibration(const std::string& sensorId, const std::string& completedAt, const std::string& userName,
                          bool bDefault) override;
    void ClearSession(const std::string& sensorId) override;

    enum WaitOutcome { kDone = 0, kTimeout = 1, kCancelled = 2, kFailed = 3 };

private:
    using StopFlag = std::shared_ptr<std::atomic<bool>>;
    struct TurbidityCalEntry {
        TurbidityCalibrationStatus status;
        double standards[3] = {0, 0, 0};
        int32_t lastPoint = 0;
        uint8_t quality = 0;
        bool startedInSensor = false;
        StopFlag stopFlag = std::make_shared<std::atomic<bool>>(false);
        std::thread worker;
    };

    TurbidityCalEntry& entryLocked(const std::string& id);
    void resetLocked(TurbidityCalEntry& entry);
    void startWorker(const std::string& id, std::function<void()> job);
    void stopWorker(const std::string& id);
    int waitStatusBit(const std::string& id, uint64_t mask, const StopFlag& stop, int64_t limitMs);
    void failStep(const std::string& id, int error, bool cancelInSensor);
    void setStarted(const std::string& id, bool started);
    void runPoint(const std::string& id, int point, double standard, const StopFlag& stop);
    void runAccept(const std::string& id, uint32_t time, const std::string& user, const StopFlag& stop);
    void runFactory(const std::string& id, uint32_t time, const std::string& user, bool startedInSensor,
                    const StopFlag& stop);

    TurbiditySensorAccess access;
    std::mutex mutex;
    std::map<std::string, TurbidityCalEntry> entries;
};

class TurbidityCalibrationMock : public ITurbidityCalibration {
public:
    bool GetCalibStatus(const std::string& sensorId, TurbidityCalibrationStatus& status) override;
    int DoCalPoint(const std::string& sensorId, int calPoint, double standardInNtu) override;
    int DoCancel(const std::string& sensorId) override;
    int AcceptCalibration(const std::string& sensorId, const std::string& completedAt, const std::string& userName,
                          bool bDefault) override;
    void ClearSession(const std::string& sensorId) override;

    // The clock of the simulation (monotonic nanoseconds); tests may replace it.
    static void setClock(std::function<int64_t()> clock);
};

void setTurbidityCalibration(std::shared_ptr<ITurbidityCalibration> calibration);
std::shared_ptr<ITurbidityCalibration> getTurbidityCalibration();

bool turbidityGetCalibStatus(const std::string& sensorId, TurbidityCalibrationStatus& status);
int turbidityDoCalPoint(const std::string& sensorId, int calPoint, double standardInNtu);
int turbidityDoCancel(const std::string& sensorId);
int turbidityAcceptCalibration(const std::string& sensorId, const std::string& completedAt, const std::string& userName,
                               bool bDefault);
void turbidityClearSession(const std::string& sensorId);

// The monotonic clock in nanoseconds.
int64_t monotonicNanoseconds();
