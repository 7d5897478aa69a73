/*
 * Adjusts an oxygen slope factor over repeated readings until the expected and measured values
 * agree. OnUpdate() gets a ratio from readingRatio() and accepts the slope, proposes a new one or
 * gives up. After a proposal the caller has to measure again with the value from GetSlope(), since
 * the ratio is taken from the reading as passed in.
 */
#include "measurement/calibration/LyrCalibrationExecutor.h"

#include "calculation/OxygenCalculation.h"
#include "constants/CalibrationNames.h"

#include "logging/Logger.h"

#include "korvane_datastructures_calibration.pb.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace korvane::core::lib::measurement::vex {

namespace calpb = proto::korvane::ds::calibration;
namespace calc = korvane::calculation;

namespace {

constexpr float kBandLow = 0.9995f;
constexpr float kBandHigh = 1.0005f;
constexpr int32_t kLastProposingAttempt = 4;
const std::string& kPrefix = constants::LYR_CALIBRATION_EXECUTOR_LOG_PREFIX;

std::string sixDecimals(float value) {
    // The longest finite float needs 47 characters in this format, so 64 bytes hold it with its
    // terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
    return text;
}

}  // namespace

// The reference of 0 is not used in this mode, because readingRatio() replaces it with the
// calculated partial pressure.
LyrCalibrationExecutor::LyrCalibrationExecutor(float initialSlope) : LyrCalibrationExecutor(initialSlope, false, 0.0f) {}

LyrCalibrationExecutor::LyrCalibrationExecutor(float initialSlope, bool adjust, float reference)
    : slope(initialSlope), status(calpb::kCalib_Wait_Next_Itreration), adjustMode(adjust), referenceValue(reference) {}

// Starts the attempts again from 1; the mode and the reference value stay as constructed.
void LyrCalibrationExecutor::Reset(float initialSlope) {
    std::lock_guard lock(mutex);
    iteration = 1;
    status = calpb::kCalib_Wait_Next_Itreration;
    slope = initialSlope;
}

float LyrCalibrationExecutor::readingRatio(float measured, float t, float p, float salinity) const {
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    // Written as a negation so that a NaN reading is turned away along with zero and negative
    // ones.
    if (!(measured > 0.0f)) return kNone;
    float expected = referenceValue;
    float compared = measured;
    // The reference is a concentration, so the measured pressure is converted before the two are
    // divided. Otherwise both sides are pressures and salinity plays no part.
    if (adjustMode) {
        compared = calc::calcOxygenConcentration(measured, t, salinity);
    } else if (!calc::calcOxygenPartialPressure(expected, p, t)) {
        return kNone;
    }
    const float r = expected / compared;
    return std::isfinite(r) ? r : kNone;
}

int32_t LyrCalibrationExecutor::OnUpdate(float measured, float t, float p, float salinity) {
    std::lock_guard lock(mutex);
    const float r = readingRatio(measured, t, p, salinity);
    ratio = r;
    airPressure = p;
    // Comparisons with NaN are false, so a reading without a ratio falls through to the attempt
    // count. The band is tested first, so a fifth reading inside it still succeeds.
    if (r > kBandLow && r < kBandHigh) {
        logging::logInformation() << kPrefix << "O2 Calib Done iteration " << iteration << ", ratio: " << sixDecimals(r);
        status = calpb::kCalib_Completed_ResultReady;
    } else if (iteration <= kLastProposingAttempt) {
        // A reading without a usable ratio is an attempt that proposes nothing.
        if (!std::isnan(r)) slope = slope / r;
        logging::logInformation() << kPrefix << "O2 Calib next iteration " << iteration << ", ratio: " << sixDecimals(r)
                                  << ", slope: " << sixDecimals(slope);
        ++iteration;
        status = calpb::kCalib_Wait_Next_Itreration;
    } else {
        // Neither slope nor iteration changes here, so the fourth proposal stays readable and
        // later readings outside the band fail too until Reset().
        logging::logWarning() << kPrefix << "O2 Calib failed iteration " << iteration << ", ratio: " << sixDecimals(r);
        status = calpb::kCalib_Failed_MaxIterationReached;
    }
    return status;
}

float LyrCalibrationExecutor::GetSlope() {
    std::lock_guard lock(mutex);
    return slope;
}

float LyrCalibrationExecutor::GetAirPressure() {
    std::lock_guard lock(mutex);
    return airPressure;
}

}  // namespace korvane::core::lib::measurement::vex
