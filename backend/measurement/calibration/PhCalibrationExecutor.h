#pragma once

#include "calculation/PhCalculation.h"

#include "korvane_datastructures_phcalibration.pb.h"

#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace korvane::core::lib::measurement::vex {

// One buffer of a set: its reference point and its pH-versus-temperature table (pH, °C).
struct CalBuffer {
    std::string name;
    std::string uuid;
    bool predefined = false;
    double refPh = std::numeric_limits<double>::signaling_NaN();
    double refTemperature = std::numeric_limits<double>::signaling_NaN();
    std::vector<std::pair<double, double>> points;
};

struct CalBufferSet {
    std::string name;
    std::string uuid;
    std::vector<CalBuffer> buffers;

    // False, the set left empty, when a buffer has no points or its reference index lies outside them.
    bool load(const proto::korvane::ds::phcal::PhBufferset& set, const proto::korvane::ds::phcal::PhBufferList& list);
};

struct PhCalibrationConfig {
    int32_t nPoints = 0;
    CalBufferSet bufferSet;
    bool hmkCalibration = false;
    bool hmkActive = false;
    double initialSlope = 0.0;
    double initialOffset = 0.0;
    bool buffersInOrder = false;
};

// Step states of a calibration step record.
enum CalStepState : int32_t {
    kStepNotEvaluated = 0,
    kStepDone = 1,
    kStepCannotFindBuffer = 2,
    kStepWrongBuffer = 4,
    kStepBufferAlreadyUsed = 5,
    kStepTemperatureTooHigh = 6,
    kStepTemperatureTooLow = 7,
};

struct CalStepRecord {
    int32_t step = 0;
    int32_t state = kStepNotEvaluated;
    CalBuffer buffer;
    double mV = std::numeric_limits<double>::signaling_NaN();
    double temperature = std::numeric_limits<double>::signaling_NaN();
};

struct PhCalibrationOutcome {
    bool success = false;
    int32_t quality = 0;
    bool isDefault = true;
    bool hmkCalibration = false;
    bool hmkActive = false;
    double slope = std::numeric_limits<double>::signaling_NaN();
    double offset = std::numeric_limits<double>::signaling_NaN();
    std::string buffersetName;
    std::string reserved1;
    std::string text;
    std::string reserved2;
    std::vector<CalStepRecord> points;
};

double celsiusToKelvin(double celsius);
double kelvinToCelsius(double kelvin);
// 0 valid; 1 no buffer, 2 a NaN reference pH, 3 a NaN reference temperature, 4 a buffer without
// points, 5 two reference pH values less than 2 apart.
int32_t checkBufferSet(const CalBufferSet& set);

// The arithmetic of a pH electrode calibration: recognises the buffer of each stable reading,
// checks temperature, repetition and order, fits slope and offset and grades the result.
//
// Threads: the run's step task feeds readings; the state machine's event and transition threads
// read the outcome for the result. Owned by the run's calculator. Locks: mutex guards all state.
class PhCalibrationExecutor {
public:
    explicit PhCalibrationExecutor(const PhCalibrationConfig& config);

    // step 1..nPoints, voltage in mV, temperature in °C; a calibration Status value. A step
    // outside 1..nPoints is refused with kInvalid and touches no record.
    int32_t OnUpdate(int32_t step, float mV, float temperature);
    // True when every step holds a completed point and the fit is finite; otherwise false with
    // the default result.
    bool GetResult(PhCalibrationOutcome& out);
    CalStepRecord GetLastStep();
    void ResetStatus();
    int32_t GetStatus();

private:
    int32_t decide(const CalStepRecord& record, int32_t recognised, int32_t step, float temperature) const;
    bool fit(calculation::SlopeOffset& result) const;
    void grade(const calculation::SlopeOffset& fitted, PhCalibrationOutcome& out) const;

    PhCalibrationConfig config;
    int32_t status;
    std::mutex mutex;
    std::vector<std::vector<calculation::BufferTablePoint>> curveTables;
    std::vector<calculation::BufferDefinition> curves;
    int32_t currentStep = 0;
    int32_t lastState = kStepNotEvaluated;
    std::vector<CalStepRecord> points;
    std::vector<calculation::PhCalPoint> fitPoints;
    CalStepRecord lastStep;
};

}  // namespace korvane::core::lib::measurement::vex
