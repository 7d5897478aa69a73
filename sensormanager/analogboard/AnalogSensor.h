#pragma once

#include "sensors/ISensor.h"

#include <string>

class AnalogBoardManager;

// The analog measuring board as one pH sensor: voltage and temperature from the board
// manager's cache, pH worked out here from them and the sensor's current calibration.
class AnalogSensor : public ISensorStatic_base_impl, public ISensor {
public:
    explicit AnalogSensor(AnalogBoardManager& manager);

    int GetConnection() const override { return kAnalogBoard; }
    std::vector<std::string> GetParameters() const override;
    std::vector<std::string> GetModes(const std::string& parameter) const override;
    std::vector<std::string> GetUnits(const std::string& parameter, const std::string& mode) const override;
    bool Update() override;
    double GetMeasurement() const override { return voltage; }
    int64_t GetMeasuredAtMs() const override { return measuredAtMs; }
    bool GetCurrentCalibration(float& slope, float& offset) const override;
    bool GetDefaultCalibration(float& slope, float& offset) const override;
    double GetValue(const std::string& parameter, const std::string& mode, const std::string& unit) const override;
    bool GetRange(const std::string& parameter, const std::string& mode, const std::string& unit,
                  SensorRange& range) const override;
    bool WriteSettingsDocument(const std::string&, const std::string&, const std::string&) override { return false; }
    bool ReadSettingsDocument(const std::string&, const std::string&, std::string&) const override { return false; }
    void GetCalibrationList(std::vector<std::string>& list) const override;
    bool ReadCalibrationDocument(const std::string& name, std::string& text) const override;
    bool CalibStore(const std::string& text) override;
    bool IsAutoReadRequested() const override { return false; }
    bool IsAutoReadActive() const override { return false; }
    bool SetAutoReadState(bool, bool) override { return false; }

    // Sets the board values as Update takes them over (for the tests of the arithmetic).
    void SetBoardValues(double mv, double celsius) {
        voltage = mv;
        temperature = celsius;
    }

private:
    double PhValue() const;

    AnalogBoardManager& manager;
    double voltage = 0;
    double temperature = 0;
    int64_t measuredAtMs = 0;
};
