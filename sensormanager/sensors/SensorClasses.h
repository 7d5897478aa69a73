#pragma once

#include "sensors/CSensor_impl.h"
#include "sensors/SensorMath.h"

#include <memory>
#include <string>

// The sensor kinds behind the adapters, one class per measured parameter.

class CUnknownSensor_impl : public CSensor_impl {
public:
    using CSensor_impl::CSensor_impl;
    std::vector<std::string> GetParameters() const override;
    std::vector<std::string> GetModes(const std::string& parameter) const override;
    std::vector<std::string> GetUnits(const std::string& parameter, const std::string& mode) const override;
    bool GetRange(const std::string& parameter, const std::string& mode, const std::string& unit,
                  SensorRange& range) const override;

protected:
    double ConvertValue(const MeasurementPair& pair, const std::string& parameter, const std::string& mode,
                        const std::string& unit) const override;
};

class CPhSensor_impl : public CSensor_impl {
public:
    using CSensor_impl::CSensor_impl;
    std::vector<std::string> GetParameters() const override;
    std::vector<std::string> GetModes(const std::string& parameter) const override;
    std::vector<std::string> GetUnits(const std::string& parameter, const std::string& mode) const override;
    bool GetRange(const std::string& parameter, const std::string& mode, const std::string& unit,
                  SensorRange& range) const override;
    bool GetCurrentCalibration(float& slope, float& offset) const override;
    bool GetDefaultCalibration(float& slope, float& offset) const override;

protected:
    double ConvertValue(const MeasurementPair& pair, const std::string& parameter, const std::string& mode,
                        const std::string& unit) const override;
    bool IsTemperatureValid(const MeasurementPair& pair) const override;
};

class CORPSensor_impl : public CSensor_impl {
public:
    using CSensor_impl::CSensor_impl;
    std::vector<std::string> GetParameters() const override;
    std::vector<std::string> GetModes(const std::string& parameter) const override;
    std::vector<std::string> GetUnits(const std::string& parameter, const std::string& mode) const override;
    bool GetRange(const std::string& parameter, const std::string& mode, const std::string& unit,
                  SensorRange& range) const override;

protected:
    double ConvertValue(const MeasurementPair& pair, const std::string& parameter, const std::string& mode,
                        const std::string& unit) const override;
    bool IsTemperatureValid(const MeasurementPair& pair) const override;

private:
    bool HasShep() const;
};

class CDOSensor_impl : public CSensor_impl {
public:
    CDOSensor_impl(const std::string& id, std::shared_ptr<ISensorNeeds> needs);
    std::vector<std::string> GetParameters() const override;
    std::vector<std::string> GetModes(const std::string& parameter) const override;
    std::vector<std::string> GetUnits(const std::string& parameter, const std::string& mode) const override;

protected:
    double ConvertValue(const MeasurementPair& pair, const std::string& parameter, const std::string& mode,
                        const std::string& unit) const override;
    virtual float GetOxygenPartialPressure(const MeasurementPair& pair) const;
    // Salinity for the concentration, from the settings or the providing sensor.
    float Salinity() const;

    const bool type9;
    const std::string runtimeSettingsName;
    const std::string settingsName;
};

class CRalVIKSensor_impl : public CDOSensor_impl {
public:
    using CDOSensor_impl::CDOSensor_impl;
    bool GetCurrentCalibration(float& slope, float& offset) const override;
    bool GetDefaultCalibration(float& slope, float& offset) const override;
    void SetAutoReadResult(double value, double temperature) override;

protected:
    void PostProcess(MeasurementPair& pair) override;
    float GetOxygenPartialPressure(const MeasurementPair&) const override { return processed; }

private:
    bool HasBlackCap() const;
    float processed = 0.0f;
};

class CCondSensor_impl : public CSensor_impl {
public:
    CCondSensor_impl(const std::string& id, std::shared_ptr<ISensorNeeds> needs);
    std::vector<std::string> GetParameters() const override;
    std::vector<std::string> GetModes(const std::string& parameter) const override;
    std::vector<std::string> GetUnits(const std::string& parameter, const std::string& mode) const override;

protected:
    void PostProcess(MeasurementPair& pair) override;
    double ConvertValue(const MeasurementPair& pair, const std::string& parameter, const std::string& mode,
                        const std::string& unit) const override;

private:
    double Calculate(uint8_t output) const;
    ConductivityRecord record;
    float tdsFactor = 1.0f;
};

class CTurbiditySensor_impl : public CSensor_impl {
public:
    using CSensor_impl::CSensor_impl;
    std::vector<std::string> GetParameters() const override;
    std::vector<std::string> GetModes(const std::string& parameter) const override;
    std::vector<std::string> GetUnits(const std::string& parameter, const std::string& mode) const override;
    bool GetRange(const std::string& parameter, const std::string& mode, const std::string& unit,
                  SensorRange& range) const override;

protected:
    double ConvertValue(const MeasurementPair& pair, const std::string& parameter, const std::string& mode,
                        const std::string& unit) const override;
};

// The sensor object for an identifier, chosen by its type and device code; none without
// static data.
std::unique_ptr<ISensor> MakeSensor(const std::string& id, const std::shared_ptr<ISensorNeeds>& needs);
