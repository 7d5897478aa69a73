#pragma once

#include "analogboard/AnalogboardInterface.h"
#include "analogboard/IAnalogBoard.h"
#include "korvane_inter_lab_comm.pb.h"

#include <Poco/Event.h>
#include <Poco/RWLock.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

// The analog measuring board as the sensor manager sees it: brought up at start-up, polled
// every 100 ms by a monitor thread that caches the latest mV and temperature, given new pH
// calibrations, and its factory calibration rendered as JSON.
//
// Threads: the start-up initialises; the owned monitor thread polls and reconnects until
// StopMonitor (the destructor stops it); HTTP handlers read the cache and send calibrations.
// It owns the board client. Locks: storedMutex guards the cached values and the texts, the
// configuration and calibration read from the board; it is never held during an exchange.
class AnalogBoardManager : public IAnalogBoard {
public:
    AnalogBoardManager() = default;
    ~AnalogBoardManager() override;
    AnalogBoardManager(const AnalogBoardManager&) = delete;
    AnalogBoardManager& operator=(const AnalogBoardManager&) = delete;

    // Identifies the board, reads its version, serial number, configuration and pH
    // calibration and starts the monitor. 0 or -1.
    int Initialize(const std::string& device);
    int Init(const std::string& device) { return Initialize(device); }

    void StartMonitor();
    void StopMonitor();
    // The cached values; the result tells whether the monitor still runs. readAtMs (when given)
    // gets the host monotonic ms of the poll that read them, 0 before the first.
    bool GetLastValues(double& mv, double& temperature, int64_t* readAtMs = nullptr);
    std::string GetSwVersionText() const;
    std::string GetSerialNumberText() const;
    // Sends slope (mV/pH) and offset (mV) as the board's pH channel calibration. 0 or -1.
    int UpdatePhSensorCalibration(float slope, float offset);

    bool IsConnected() override;
    std::string GetSensorId() override;
    AnalogMeasConfig GetAnalogMeasConfig() override;
    int SetAnalogMeasConfig(const AnalogMeasConfig& config) override;
    std::string GetFactoryCalibrationJson() override;
    ISensor* CreateSensor() override;

private:
    // Opens the board and reads version, serial number, configuration and pH calibration. 0 or -1.
    int BringUp();
    void MonitorLoop();
    bool PollOnce();
    // After the board was lost: tries again with the adapters' back-off until it answers
    // (true) or the monitor is stopped (false).
    bool Reconnect();

    AnalogboardInterface client;
    std::string device;

    mutable std::mutex storedMutex;
    std::string swVersion;
    std::string serialNumber;
    TrmAnalogMeasConfig storedConfig;
    TrmAnalogCalibData storedCalibration;

    Poco::RWLock valuesLock;
    double cachedMv = 0;
    double cachedTemperature = 0;
    int64_t cachedReadAtMs = 0;

    Poco::Event stopEvent{Poco::Event::EVENT_AUTORESET};
    std::thread monitor;
    std::atomic<bool> running{false};
};
