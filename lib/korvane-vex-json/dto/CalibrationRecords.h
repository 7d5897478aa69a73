/*
 * Declares the records behind the calibration JSON, which write themselves to a rapidjson value
 * and fill themselves from one. The details records own vectors of measurement or point entries,
 * and fromJson works on the record in place, so members start from the initial values given here.
 * The conversions do not check ranges or compare fields with each other; that is left to the code
 * using the records.
 */
#pragma once

#include "dto/SensorManagerRecords.h"

#include <optional>

// Calibration details the sensors keep, their measurements and points, and the commands that
// make a sensor measure one calibration point.
namespace korvane::tessaro::vex::dto {

struct PhCalibMeasurementDto : JsonUtil {
    double dRefPhValue = 0.0;
    double dRefTemperature = 0.0;
    double dRawValue = 0.0;
    double dTemperature = 0.0;
    bool bManualTemperature = false;
    // The macro has to declare toJson and fromJson, since both are defined for each of these
    // records and nothing else in the structs declares them.
    KORVANE_JSON_RECORD_OPERATIONS
};

struct LyrCalibMeasurementDto : JsonUtil {
    double dAirPressure = 0.0;
    double dTemperature = 0.0;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct CondCalibMeasurementDto : JsonUtil {
    double dConductance = 0.0;
    double dTemperature = 0.0;
    KORVANE_JSON_RECORD_OPERATIONS
};

// Entry of TurbCalibrationDetailsDto::calPoints, without an envelope of its own.
struct TurbCalibPointEntryDto : JsonUtil {
    int32_t calPoint = 0;
    double standardInNTU = 0.0;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct PhCalibrationDetailsDto : JsonUtil {
    // Empty until a payload supplies it, which keeps a record without an id apart from one with an
    // empty id. None of the details records writes it in toJson.
    std::optional<std::string> calId;
    std::string completedAt;
    std::string userName;
    CalibDeviceDto device;
    bool bDefault = false;
    // Starts as true, unlike the other flags, so a record built in code counts as valid until it
    // is set otherwise.
    bool bValid = true;
    int32_t nQuality = 0;
    bool bHmkCal = false;
    bool bHmkActive = false;
    double dSlope = 0.0;
    double dOffset = 0.0;
    std::string buffersetName;
    std::vector<PhCalibMeasurementDto> measurements;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct LyrCalibrationDetailsDto : JsonUtil {
    std::optional<std::string> calId;
    std::string completedAt;
    std::string userName;
    CalibDeviceDto device;
    bool bDefault = false;
    bool bValid = true;
    // A double, whereas the pH and conductivity details hold an int32_t under the same name: 87.5
    // keeps its fraction here. Changing the type means changing the addNumber and takeNumber calls
    // with it.
    double nQuality = 0.0;
    double dSlopeAdjust = 0.0;
    std::string capSerial;
    std::string capName;
    std::vector<LyrCalibMeasurementDto> measurements;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct CondCalibrationDetailsDto : JsonUtil {
    std::optional<std::string> calId;
    std::string completedAt;
    std::string userName;
    CalibDeviceDto device;
    bool bDefault = false;
    bool bValid = true;
    int32_t nQuality = 0;
    double cellConstant = 0.0;
    std::vector<CondCalibMeasurementDto> measurements;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct BodCalibrationDetailsDto : JsonUtil {
    std::optional<std::string> calId;
    std::string completedAt;
    std::string userName;
    CalibDeviceDto device;
    bool bDefault = false;
    bool bValid = true;
    double slopeValue = 0.0;
    std::string comment;
    std::string capSerial;
    std::string capName;
    int32_t calPointCount = 0;
    std::optional<bool> zeroCal;  // the probe names the point of a calibration it measured
    KORVANE_JSON_RECORD_OPERATIONS
};

struct TurbCalibrationDetailsDto : JsonUtil {
    std::optional<std::string> calId;
    std::string completedAt;
    std::string userName;
    bool bDefault = false;
    bool bValid = true;
    int32_t calPointCount = 0;
    std::vector<TurbCalibPointEntryDto> calPoints;
    int32_t quality = 0;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct TurbCalibPointDto : JsonUtil {
    int32_t calPoint = 0;
    double standardInNTU = 0.0;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct BodCalibPointDto : JsonUtil {
    int32_t calPoint = 0;
    double standardValue = 0.0;
    KORVANE_JSON_RECORD_OPERATIONS
};

}  // namespace korvane::tessaro::vex::dto
