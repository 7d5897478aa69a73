#pragma once

// The two faces of every sensor the service serves: its fixed identity and its measuring
// interface. The HTTP side works only through these.

#include "store/SensorLookups.h"

#include <cstdint>
#include <list>
#include <string>

using SensorTypeCode = int32_t;
using ConnectionCode = int32_t;

struct SensorRange {
    double min = 0;
    double max = 0;
    int32_t decimals = 0;
};

class ISensor : public virtual ISensorStatic {
public:
    using StringList = std::list<std::string>;

    virtual int32_t GetConnection() = 0;
    virtual StringList GetParameters() = 0;
    virtual StringList GetModes(const std::string& parameter) = 0;
    virtual StringList GetUnits(const std::string& parameter, const std::string& mode) = 0;
    virtual bool Update() = 0;
    virtual void SetMeasurement(double, double) {}
    virtual void SetAutoReadResult(double value, double temperature) { SetMeasurement(value, temperature); }
    virtual double GetMeasurement() = 0;
    virtual bool GetCurrentCalibration(float&, float&) { return false; }
    virtual bool GetDefaultCalibration(float& slope, float& offset) {
        slope = 1.0f;
        offset = 0.0f;
        return true;
    }
    virtual double GetValue(const std::string& parameter, const std::string& mode, const std::string& unit) = 0;
    virtual bool GetRange(const std::string& parameter, const std::string& mode, const std::string& unit,
                          SensorRange& range) = 0;
    virtual bool WriteSettingsDocument(const std::string& name, const std::string& format, const std::string& text) = 0;
    virtual bool ReadSettingsDocument(const std::string& name, const std::string& format, std::string& text) = 0;
    virtual void GetCalibrationList(StringList& list) = 0;
    virtual bool ReadCalibrationDocument(const std::string& name, std::string& text) = 0;
    virtual bool CalibStore(const std::string& text) = 0;
    virtual bool IsAutoReadRequested() = 0;
    virtual bool IsAutoReadActive() = 0;
    virtual bool SetAutoReadState(bool active, bool resetRequest) = 0;
};
