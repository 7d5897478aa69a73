#pragma once

#include "analogboard/DozivIdaDora.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class TrmAnalogCalibData;
class TrmAnalogGetFactoryCal;
class TrmAnalogMeasConfig;
class TrmGetMeasurementVals;
namespace google::protobuf {
class Message;
}

// Command client of the analog measuring board: one operation per exchange, each under the
// client's mutex. Failures at the communication level mark the board disconnected; only a new
// Init connects it again. Results are 0 or -1 (texts: empty on failure).
//
// Threads: the board manager's start-up, its monitor thread and HTTP handlers. It owns its
// transport. Locks: mutex is held for a whole exchange; connected is atomic, read without it.
class AnalogboardInterface {
public:
    AnalogboardInterface() = default;
    ~AnalogboardInterface();
    AnalogboardInterface(const AnalogboardInterface&) = delete;
    AnalogboardInterface& operator=(const AnalogboardInterface&) = delete;

    int Init(const std::string& port);
    bool IsConnected() const { return connected; }

    int GetAnalogMeasValues(TrmGetMeasurementVals& values);
    int GetAnalogMeasConfig(TrmAnalogMeasConfig& config);
    int SendAnalogMeasConfig(const TrmAnalogMeasConfig& config);
    int ReadPhSensorCalibration(TrmAnalogCalibData& calibration);
    int SendPhSensorCalibration(const TrmAnalogCalibData& calibration);
    int GetFactoryCalibrationData(TrmAnalogGetFactoryCal& calibration);
    std::string GetSwVersionString();
    std::string GetSerialNumberString();
    void Close();

private:
    int sendSetting(uint16_t command, const std::string& what, const google::protobuf::Message& message);
    template <class Message>
    int readChecked(uint16_t command, const char* operation, const char* logName, Message& out);

    std::atomic<bool> connected{false};
    std::mutex mutex;
    std::unique_ptr<DozivIdaDora> transport;
};
