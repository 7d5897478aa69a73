#pragma once

#include "sensors/ISensor.h"
#include "store/SensorNeeds.h"

#include <memory>
#include <string>

// A (value, temperature) pair of a sensor, both NaN until the first measurement.
struct MeasurementPair {
    double value;
    double temperature;
};

// The common implementation of the sensors behind the adapters. Every sensor operation goes
// to the needs object with the identifier; this class adds the measurement model.
class CSensor_impl : public ISensorStatic_base_impl, public ISensor {
public:
    CSensor_impl(const std::string& id, std::shared_ptr<ISensorNeeds> needs);

    int GetConnection() const override;
    std::vector<std::string> GetParameters() const override;
    std::vector<std::string> GetModes(const std::string& parameter) const override;
    std::vector<std::string> GetUnits(const std::string& parameter, const std::string& mode) const override;
    bool Update() override;
    void SetMeasurement(double value, double temperature) override;
    double GetMeasurement() const override { return pair.value; }
    int64_t GetMeasuredAtMs() const override { return measuredAtMs; }
    double GetValue(const std::string& parameter, const std::string& mode, const std::string& unit) const override;
    bool GetRange(const std::string& parameter, const std::string& mode, const std::string& unit,
                  SensorRange& range) const override;
    bool WriteSettingsDocument(const std::string& name, const std::string& format, const std::string& text) override;
    bool ReadSettingsDocument(const std::string& name, const std::string& format, std::string& text) const override;
    void GetCalibrationList(std::vector<std::string>& list) const override;
    bool ReadCalibrationDocument(const std::string& name, std::string& text) const override;
    bool CalibStore(const std::string& text) override;
    bool IsAutoReadRequested() const override;
    bool IsAutoReadActive() const override;
    bool SetAutoReadState(bool active, bool resetRequest) override;

protected:
    virtual double ConvertValue(const MeasurementPair& pair, const std::string& parameter, const std::string& mode,
                                const std::string& unit) const;
    virtual void PostProcess(MeasurementPair&) {}
    virtual bool IsTemperatureValid(const MeasurementPair&) const { return true; }

    // "Temperature", or "auxiliaryTemperature" while the sensor's own temperature is rejected.
    std::string TemperatureParameter() const;
    bool IsTemperatureQuery(const std::string& parameter, const std::string& mode, const std::string& unit) const;

    const std::string identifier;
    std::shared_ptr<ISensorNeeds> needs;
    const double invalidValue;
    MeasurementPair pair;
    int64_t measuredAtMs = 0;
    bool ownTemperature = true;
};
