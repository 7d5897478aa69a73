#pragma once

// The BOD-probe calibration and AutoRead sessions as the HTTP endpoints reach them: one session
// per sensor, keyed by the sensor's unique id.

#include <cstdint>
#include <string>

struct CalibrationStatus {
    int32_t state = 0;
    int32_t calPoint = 0;
    double standardValue = 0;
    int32_t error = 0;
};

struct AutoReadResult {
    float pO2 = 0;
    float temperature = 0;
};

class IRalvixCalibration {
public:
    virtual ~IRalvixCalibration() = default;
    virtual void GetCalibStatus(const std::string& id, CalibrationStatus& status) = 0;
    virtual int DoCalPoint(const std::string& id, int32_t calPoint, double standardValue) = 0;
    virtual int DoAutoread(const std::string& id) = 0;
    virtual bool GetAutoreadResult(const std::string& id, AutoReadResult& result) = 0;
    virtual int DoAutoreadCancel(const std::string& id) = 0;
    virtual int DoCancel(const std::string& id) = 0;
    virtual int AcceptCalibration(const std::string& id, const std::string& completedAt,
                                  const std::string& userName, bool bDefault) = 0;
};
