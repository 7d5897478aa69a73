#pragma once

#include "store/SensorLookups.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Where a sensor is connected: the wired places A to D, wireless, the analog board.
enum ConnectionCode : int32_t {
    kNotConnected = 0,
    kWiredA = 1,
    kWiredB = 2,
    kWiredC = 3,
    kWiredD = 4,
    kWireless = 5,
    kAnalogBoard = 6,
};

struct SensorRange {
    double min;
    double max;
    int32_t decimals;
};

// The measuring face of a sensor; its identity is the shared ISensorStatic base.
//
// Shared by the sensor manager's cache and every handler that got it.
class ISensor : public virtual ISensorStatic {
public:
    virtual ~ISensor() = default;

    virtual int GetConnection() const = 0;
    virtual std::vector<std::string> GetParameters() const = 0;
    virtual std::vector<std::string> GetModes(const std::string& parameter) const = 0;
    virtual std::vector<std::string> GetUnits(const std::string& parameter, const std::string& mode) const = 0;
    virtual bool Update() = 0;
    virtual void SetMeasurement(double, double) {}
    virtual void SetAutoReadResult(double value, double temperature) { SetMeasurement(value, temperature); }
    virtual double GetMeasurement() const = 0;
    // When the reading that Update took was read from the sensor: milliseconds of the host's
    // monotonic clock, 0 when unknown (never read, or values set from elsewhere).
    virtual int64_t GetMeasuredAtMs() const { return 0; }
    virtual bool GetCurrentCalibration(float&, float&) const { return false; }
    virtual bool GetDefaultCalibration(float& slope, float& offset) const {
        slope = 1.0f;
        offset = 0.0f;
        return true;
    }
    virtual double GetValue(const std::string& parameter, const std::string& mode, const std::string& unit) const = 0;
    virtual bool GetRange(const std::string& parameter, const std::string& mode, const std::string& unit,
                          SensorRange& range) const = 0;
    virtual bool WriteSettingsDocument(const std::string& name, const std::string& format, const std::string& text) = 0;
    virtual bool ReadSettingsDocument(const std::string& name, const std::string& format, std::string& text) const = 0;
    virtual void GetCalibrationList(std::vector<std::string>& list) const = 0;
    virtual bool ReadCalibrationDocument(const std::string& name, std::string& text) const = 0;
    virtual bool CalibStore(const std::string& text) = 0;
    virtual bool IsAutoReadRequested() const = 0;
    virtual bool IsAutoReadActive() const = 0;
    virtual bool SetAutoReadState(bool active, bool resetRequest) = 0;

    // One sensor object serves every HTTP thread: a measurement update and the reads that
    // belong to it run under this lock. A sensor may take another sensor's lock while holding
    // its own (oxygen reads a conductivity sensor's salinity), never the reverse.
    std::recursive_mutex& MeasurementLock() const { return measurementLock; }

private:
    mutable std::recursive_mutex measurementLock;
};
