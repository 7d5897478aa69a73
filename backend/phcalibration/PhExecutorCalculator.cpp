/*
 * Puts the pH calibration executor behind the PhCalculator interface. The factory translates an
 * init request into the executor's configuration and returns a calculator that owns its own
 * executor. The step task then feeds that calculator one stable reading per step, and the outcome
 * is copied field by field into the calculator's result type. This keeps the executor's types out
 * of the code that drives the run.
 */
#include "PhExecutorCalculator.h"

#include "measurement/calibration/PhCalibrationExecutor.h"

namespace korvane::phcal {

namespace vex = core::lib::measurement::vex;

namespace {

// The braces fill PhCalculatorPoint by position: reference pH, reference temperature, measured
// millivolts, measured temperature. Reordering the fields of that struct would silently swap
// values here, since they are plain numbers.
PhCalculatorPoint pointOf(const vex::CalStepRecord& record) {
    return {record.buffer.refPh, record.buffer.refTemperature, record.mV, record.temperature};
}

// Owns its executor by value, so the steps collected by one calculator are not shared with
// another.
class PhExecutorCalculator : public PhCalculator {
public:
    explicit PhExecutorCalculator(const vex::PhCalibrationConfig& config) : executor(config) {}

    void ResetStatus() override { executor.ResetStatus(); }
    std::int32_t OnUpdate(std::int32_t step, float mV, float temperature) override {
        return executor.OnUpdate(step, mV, temperature);
    }
    // Starts from a fresh outcome on each call and writes every field listed here, so values left
    // in result from an earlier call do not survive in them.
    void GetResult(PhCalculatorResult& result) override {
        vex::PhCalibrationOutcome outcome;
        executor.GetResult(outcome);
        result.valid = outcome.success;
        result.quality = outcome.quality;
        result.isDefault = outcome.isDefault;
        result.hmkCalibration = outcome.hmkCalibration;
        result.hmkActive = outcome.hmkActive;
        result.slope = outcome.slope;
        result.offset = outcome.offset;
        result.buffersetName = outcome.buffersetName;
        result.comment = outcome.text;
        // The points are appended one by one, so without this clear a result object used twice
        // would hold the points of both calls.
        result.points.clear();
        for (const auto& point : outcome.points) result.points.push_back(pointOf(point));
    }
    PhCalculatorPoint GetLastStep() override { return pointOf(executor.GetLastStep()); }

private:
    vex::PhCalibrationExecutor executor;
};

}  // namespace

// The returned function captures nothing and can be kept and called for any number of runs; each
// call builds its own configuration and calculator.
PhCalculatorFactory phExecutorCalculatorFactory() {
    return [](const proto::korvane::ds::phcal::PhCalibrationInitRequest& request) -> std::shared_ptr<PhCalculator> {
        vex::PhCalibrationConfig config;
        // The state machine checks the point count before it calls the factory, so the number is
        // taken over here without another check.
        config.nPoints = request.calibrationpoints();
        config.bufferSet.load(request.bufferset(), request.phbufferlist());
        const auto& hmk = request.hmkoptions();
        config.hmkCalibration = hmk.hmk_calibration();
        config.hmkActive = hmk.hmk_calibration_active();
        config.initialSlope = hmk.initial_slope();
        config.initialOffset = hmk.initial_offset();
        config.buffersInOrder = request.buffersinorder();
        return std::make_shared<PhExecutorCalculator>(config);
    };
}

}  // namespace korvane::phcal
