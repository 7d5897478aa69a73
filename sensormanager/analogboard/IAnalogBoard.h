#pragma once

#include <cstdint>
#include <string>

class ISensor;

// The measurement configuration of the analog board, field for field as the board keeps it.
struct AnalogMeasConfig {
    int32_t mode_primary_meas = 0;  // TrmAnalogMeasMode
    int32_t mode_temp = 0;          // TrmAnalogMeasMode
    uint32_t mean_val_count = 0;
    float manual_temp = 0;
    int32_t attenuation = 0;        // TrmAttenuation
    float out_microa = 0;
    float out_mv = 0;
};

// How the rest of the sensor manager reaches the analog measuring board.
class IAnalogBoard {
public:
    virtual ~IAnalogBoard() = default;
    virtual bool IsConnected() = 0;
    virtual std::string GetSensorId() = 0;
    virtual AnalogMeasConfig GetAnalogMeasConfig() = 0;
    // 0 or -1.
    virtual int SetAnalogMeasConfig(const AnalogMeasConfig& config) = 0;
    // Empty when the board does not answer.
    virtual std::string GetFactoryCalibrationJson() = 0;
    // A new sensor object over the board, owned by the caller.
    virtual ISensor* CreateSensor() = 0;
};

// The process-wide board: null when none is configured or its start-up failed. Published once
// at start-up; the pointer does not own the board.
IAnalogBoard* GetAnalogBoard();
void SetAnalogBoard(IAnalogBoard* board);

// Names of TrmAnalogMeasMode and TrmAttenuation values in JSON documents; "UNKNOWN" otherwise.
std::string AnalogMeasModeName(int mode);
std::string AttenuationName(int attenuation);
// The reverse, from the same tables, so that a document read and written back stays as it
// was. The older names "MANUAL" (7) and "STRONG" (3) are still understood; any other text 0.
int AnalogModeFromName(const std::string& name);
int AttenuationFromName(const std::string& name);
