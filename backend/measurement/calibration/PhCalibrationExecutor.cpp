/*
 * Calibrates a pH electrode from several buffer solutions. A buffer set is loaded and checked, and
 * the constructor turns it into temperature curves. OnUpdate() then recognises the buffer of one
 * step and records its outcome, and GetResult() fits slope and offset once the configured steps
 * are done and grades them. Curves, buffers and recognised numbers share one order, so a change to
 * that order has to reach all three. The step records and fit points are guarded by the mutex.
 */
#include "measurement/calibration/PhCalibrationExecutor.h"

#include "logging/Logger.h"

#include "korvane_datastructures_calibration.pb.h"

#include <algorithm>
#include <cmath>

namespace korvane::core::lib::measurement::vex {

namespace calpb = proto::korvane::ds::calibration;
namespace phpb = proto::korvane::ds::phcal;
namespace calc = korvane::calculation;

namespace {

constexpr float kInitialHmkSlopeLow = -59.8f;
constexpr float kInitialHmkSlopeHigh = -57.4f;
constexpr float kInitialHmkOffsetLimit = 15.0f;
// In pH units, between the reference values of two buffers.
constexpr double kMinReferenceSpacing = 2.0;

// Ties the state stored in a step record to the status returned to the caller and the line logged
// for it.
struct StepRule {
    int32_t state;
    int32_t status;
    const char* line;
};

StepRule ruleFor(int32_t state) {
    switch (state) {
        case kStepTemperatureTooHigh:
            return {state, calpb::kCalib_Failed_TemperatureTooHigh, "Phcalibration: step state: temperature too high"};
        case kStepTemperatureTooLow:
            return {state, calpb::kCalib_Failed_TemperatureTooLow, "Phcalibration: step state: temperature too low"};
        case kStepCannotFindBuffer:
            return {state, calpb::kCalib_Failed_CannotFindBuffer, "Phcalibration: step state: cannot find buffer"};
        case kStepBufferAlreadyUsed:
            return {state, calpb::kCalib_Failed_BufferAlreadyUsed, "Phcalibration: step state: buffer already used"};
        case kStepWrongBuffer:
            return {state, calpb::kCalib_Failed_WrongBuffer, "Phcalibration: step state: wrong buffer"};
        default:
            return {kStepDone, calpb::kCalib_Step_Completed, "Phcalibration: step state: step done"};
    }
}

// Both helpers rely on points being sorted by temperature, which the constructor does, and on
// there being at least one, since front() and back() of an empty vector are undefined.
double lowestTemperature(const CalBuffer& b) { return b.points.front().second; }
double highestTemperature(const CalBuffer& b) { return b.points.back().second; }

}  // namespace

double celsiusToKelvin(double celsius) { return celsius + 273.15; }
double kelvinToCelsius(double kelvin) { return kelvin - 273.15; }

// Replaces the previous content. Name and uuid are taken over before the buffers are examined, so
// after a false result they belong to the refused set while the buffer list is empty.
bool CalBufferSet::load(const phpb::PhBufferset& set, const phpb::PhBufferList& list) {
    name = set.header().name();
    uuid = set.header().itemuuid();
    buffers.clear();
    for (const phpb::PhBuffer& message : list.buffers()) {
        const auto index = message.refrencebufferpointindex();
        // A buffer without points is refused here too, because even index 0 is not below a size of
        // 0.
        if (index >= static_cast<uint32_t>(message.bufferpoints_size())) {
            logging::logError() << "CalBufferSet: buffer " << message.header().name()
                                << " has no reference point at index " << index;
            buffers.clear();
            return false;
        }
        CalBuffer buffer;
        buffer.name = message.header().name();
        buffer.uuid = message.header().itemuuid();
        buffer.predefined = message.predefined();
        buffer.refPh = message.bufferpoints(static_cast<int>(index)).phvalue();
        buffer.refTemperature = message.bufferpoints(static_cast<int>(index)).tempincelsius();
        for (const auto& point : message.bufferpoints()) buffer.points.emplace_back(point.phvalue(), point.tempincelsius());
        buffers.push_back(std::move(buffer));
    }
    return true;
}

// Returns 0 for a usable set, otherwise the code of the first rule broken: 1 no buffers, 2 no
// reference pH, 3 no reference temperature, 4 no points, 5 references too close together.
int32_t checkBufferSet(const CalBufferSet& set) {
    if (set.buffers.empty()) return 1;
    for (const CalBuffer& b : set.buffers) {
        // NaN has to be caught before the spacing test, where a comparison with it is false and
        // would let the buffer pass.
        if (std::isnan(b.refPh)) return 2;
        if (std::isnan(b.refTemperature)) return 3;
        if (b.points.empty()) return 4;
    }
    // Compares each pair once. References 4.01 and 7.00 are 2.99 apart and pass, while 6.87 and
    // 7.00 are 0.13 apart and give 5.
    for (std::size_t i = 0; i < set.buffers.size(); ++i)
        for (std::size_t j = i + 1; j < set.buffers.size(); ++j)
            if (std::fabs(set.buffers[i].refPh - set.buffers[j].refPh) < kMinReferenceSpacing) return 5;
    return 0;
}

PhCalibrationExecutor::PhCalibrationExecutor(const PhCalibrationConfig& cfg)
    : config(cfg), status(calpb::kCalib_Wait_Next_Itreration) {
    logging::logTrace() << "PhCalibrationExecutor::PhCalibrationExecutor() " << config.bufferSet.name << " "
                        << (config.buffersInOrder ? 1 : 0);
    // Buffers without points were refused when the set was loaded; none is left to guard here.
    for (CalBuffer& buffer : config.bufferSet.buffers) {
        // The temperature limits used by decide() are read from the first and last point, so the
        // order must be ascending.
        std::sort(buffer.points.begin(), buffer.points.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        std::vector<calc::BufferTablePoint> table;
        for (const auto& [ph, celsius] : buffer.points)
            table.push_back({static_cast<float>(celsius), static_cast<float>(ph)});
        curveTables.push_back(std::move(table));
    }
    // Each curve holds a pointer into its table, so curveTables must stay unchanged for as long as
    // the curves are in use. Curve i belongs to buffer i, which lets a recognised number index
    // both lists.
    for (std::size_t i = 0; i < curveTables.size(); ++i)
        curves.push_back({curveTables[i].data(), static_cast<float>(config.bufferSet.buffers[i].refPh),
                          static_cast<int32_t>(curveTables[i].size())});
    // A negative count converted directly to size_t would become a huge size for the vectors
    // below.
    const auto n = static_cast<std::size_t>(std::max(config.nPoints, 0));
    points.resize(n);
    fitPoints.assign(n, calc::PhCalPoint{0.0f, 0.0f, 0.0f});
}

// The order of the tests decides which failure is reported when several apply. Temperature comes
// first, so a reading outside the range is never reported as an unknown or wrong buffer.
int32_t PhCalibrationExecutor::decide(const CalStepRecord& q, int32_t recognised, int32_t step, float t) const {
    const auto& buffers = config.bufferSet.buffers;
    const auto usable = [](const CalBuffer& b) { return !b.points.empty(); };
    // One buffer is enough to refuse the temperature, even if it is not the one being measured.
    // The limit itself is allowed: with a highest point of 50 °C, 50 passes and 50.1 does not.
    if (std::any_of(buffers.begin(), buffers.end(), [&](const CalBuffer& b) { return usable(b) && highestTemperature(b) < t; }))
        return kStepTemperatureTooHigh;
    if (std::any_of(buffers.begin(), buffers.end(), [&](const CalBuffer& b) { return usable(b) && lowestTemperature(b) > t; }))
        return kStepTemperatureTooLow;
    if (recognised == 0) return kStepCannotFindBuffer;
    // Looks only at earlier steps: for step 3 these are indexes 0 and 1. The current record is
    // left out, so repeating a step with the same buffer is allowed.
    for (int32_t i = 0; i + 1 < step; ++i)
        if (points[static_cast<std::size_t>(i)].buffer.name == q.buffer.name) return kStepBufferAlreadyUsed;
    // Both numbers count from 1, so step 2 must find the second buffer of the set.
    if (config.buffersInOrder && recognised != step) return kStepWrongBuffer;
    return kStepDone;
}

int32_t PhCalibrationExecutor::OnUpdate(int32_t step, float mV, float temperature) {
    logging::logTrace() << "Calculator_impl::OnUpdate()";
    std::lock_guard lock(mutex);
    // Refused before any record is touched, because step - 1 is used as an index below.
    if (step < 1 || step > config.nPoints) {
        logging::logError() << "Phcalibration: step " << step << " outside 1.." << config.nPoints;
        return calpb::kInvalid;
    }
    currentStep = step;
    const auto index = static_cast<std::size_t>(step - 1);
    // A reference into the stored records, so measuring a step again overwrites its earlier
    // outcome.
    CalStepRecord& q = points[index];
    q.step = step;
    q.mV = mV;
    q.temperature = temperature;
    // The calculation functions take kelvin, while decide() compares against points in Celsius and
    // therefore gets the original temperature.
    const float kelvin = static_cast<float>(celsiusToKelvin(temperature));
    float nominal = 0.0f;
    const int32_t recognised = calc::recognizeBuffer({curves.data(), static_cast<int32_t>(curves.size())},
                                                     {mV, kelvin}, nominal);
    // Has to be set before decide(), which compares this name with those of earlier steps. With no
    // match an empty buffer replaces the one from a previous try.
    q.buffer = recognised > 0 ? config.bufferSet.buffers[static_cast<std::size_t>(recognised - 1)] : CalBuffer{};
    const StepRule rule = ruleFor(decide(q, recognised, step, temperature));
    logging::logDebug() << rule.line;
    q.state = rule.state;
    // The point uses the buffer's pH at the measured temperature, not its reference pH. If a
    // repeated step fails, the older point stays here, but the record's state keeps fit() from
    // using it.
    if (rule.state == kStepDone)
        fitPoints[index] = {mV, kelvin, calc::interpolateBufferValue(curves[static_cast<std::size_t>(recognised - 1)], kelvin)};
    lastState = q.state;
    lastStep = q;
    return rule.status;
}

bool PhCalibrationExecutor::fit(calc::SlopeOffset& result) const {
    // Points of unfinished steps never enter a fit.
    if (config.nPoints < 1 ||
        std::any_of(points.begin(), points.end(), [](const CalStepRecord& r) { return r.state != kStepDone; }))
        return false;
    // Exactly two points go through the two-point calculation; other counts, including a single
    // point, go to the regression.
    const bool fitted = config.nPoints == 2
                            ? calc::calcTwoPointSlopeOffset(fitPoints.data(), result)
                            : calc::calcRegressionSlopeOffset(static_cast<uint32_t>(config.nPoints), fitPoints.data(), result);
    // Keeps a NaN or infinite slope or offset away from grading and from the reported result.
    return fitted && std::isfinite(result.slope) && std::isfinite(result.offset);
}

// Reads out.hmkActive to choose the scale, so the caller must set it first. With HMK the fit is
// rated against the initial slope and offset of the configuration, without it against fixed bands.
void PhCalibrationExecutor::grade(const calc::SlopeOffset& fitted, PhCalibrationOutcome& out) const {
    const float slope = fitted.slope;
    const float offset = fitted.offset;
    if (out.hmkActive) {
        out.quality = calc::ratePhCalibrationQuality(offset, static_cast<float>(config.initialOffset), slope,
                                                     static_cast<float>(config.initialSlope));
        out.success = out.quality > 0;
        // When HMK is merely active and this run is not an HMK calibration, the text stays
        // untouched.
        if (config.hmkCalibration) out.text = out.success ? "HMK calibration" : "HMK calibration Failed";
        return;
    }
    out.quality = calc::ratePhCalibrationBands(fitted);
    out.success = out.quality > 0;
}

bool PhCalibrationExecutor::GetResult(PhCalibrationOutcome& out) {
    std::lock_guard lock(mutex);
    logging::logTrace() << "PhCalibrationExecutor::GetResult()";
    // Clears what the caller passed in, so a failed fit leaves default values rather than those of
    // an earlier result.
    out = PhCalibrationOutcome{};
    calc::SlopeOffset fitted{};
    const bool ok = fit(fitted);
    if (ok) {
        out.isDefault = false;
        out.hmkCalibration = config.hmkCalibration;
        out.hmkActive = config.hmkCalibration || config.hmkActive;
        out.slope = fitted.slope;
        out.offset = fitted.offset;
        // With HMK already active, a further HMK calibration skips this branch and is rated
        // against the stored initial values.
        if (config.hmkCalibration && !config.hmkActive) {
            // The first HMK calibration: a tight window, else the standard grade without HMK.
            if (fitted.slope >= kInitialHmkSlopeLow && fitted.slope <= kInitialHmkSlopeHigh &&
                fitted.offset >= -kInitialHmkOffsetLimit && fitted.offset <= kInitialHmkOffsetLimit) {
                // A slope of -58.5 with an offset of 3 lies inside the window and gets full
                // quality without grade(). A slope of -57.0 is above -57.4 and takes the other
                // branch.
                out.quality = 100;
                out.success = true;
                out.text = "Initial HMK calibration";
            } else {
                // Both flags are cleared before grade() runs, otherwise it would rate against
                // initial HMK values. The result can still succeed as a standard calibration,
                // although its text says that the HMK part failed.
                out.hmkCalibration = false;
                out.hmkActive = false;
                grade(fitted, out);
                out.text = "Initial HMK calibration Failed";
            }
        } else {
            grade(fitted, out);
        }
    }
    // Filled in even when the fit fails, so the caller can see from the records which step is not
    // done.
    out.points = points;
    out.buffersetName = config.bufferSet.name;
    return ok;
}

// Returns a copy made under the lock, so a later OnUpdate() does not change what the caller holds.
CalStepRecord PhCalibrationExecutor::GetLastStep() {
    std::lock_guard lock(mutex);
    return lastStep;
}

// Touches the status alone; step records and fit points remain, and GetResult() can still use
// them.
void PhCalibrationExecutor::ResetStatus() {
    std::lock_guard lock(mutex);
    status = calpb::kCalib_Wait_Next_Itreration;
}

int32_t PhCalibrationExecutor::GetStatus() {
    std::lock_guard lock(mutex);
    return status;
}

}  // namespace korvane::core::lib::measurement::vex
