/*
 * Checks the conductivity, oxygen, turbidity and pH calibration calculators with readings computed
 * so that the right answer is known beforehand. The calculators keep state between calls, so the
 * order of the OnUpdate calls inside a test is part of the case: attempts are counted, buffers are
 * used up and steps are completed. The pH tests share one two-buffer set, built as protobuf
 * messages and passed through CalBufferSet::load, and then change single fields of the
 * configuration.
 */
#include "measurement/calibration/CondCalibrationExecutor.h"
#include "measurement/calibration/LyrCalibrationExecutor.h"
#include "measurement/calibration/PhCalibrationExecutor.h"
#include "measurement/calibration/TurbCalibrationExecutor.h"

#include "calculation/OxygenCalculation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvane::core::lib::measurement::vex;
namespace calpb = proto::korvane::ds::calibration;
namespace phpb = proto::korvane::ds::phcal;

namespace {

const CondCalibrationLimits kLimits{true, 0.475, 0.1, 5.0};

// refIndex counts rows in the order given and is not checked here, which lets a test build a
// buffer whose index lies outside its table.
phpb::PhBuffer buffer(const std::string& name, std::vector<std::pair<double, double>> table, uint32_t refIndex = 0) {
    phpb::PhBuffer b;
    b.mutable_header()->set_name(name);
    b.mutable_header()->set_itemuuid(name + "-id");
    b.set_refrencebufferpointindex(refIndex);
    for (const auto& [ph, celsius] : table) {
        auto* p = b.add_bufferpoints();
        p->set_phvalue(ph);
        p->set_tempincelsius(celsius);
    }
    return b;
}

// pH 4.01 and 7.00, tables 10 to 40 °C.
PhCalibrationConfig config(int points, bool inOrder = false) {
    // Index 1 picks the 25 °C row of both tables, although one runs from 40 °C down and the other
    // from 10 °C up, giving reference values 4.01 and 7.00. The 4.01 buffer stands first, which
    // the in-order case relies on.
    phpb::PhBufferset set;
    set.mutable_header()->set_name("TEC");
    phpb::PhBufferList list;
    *list.add_buffers() = buffer("pH 4.01", {{4.03, 40}, {4.01, 25}, {4.00, 10}}, 1);
    *list.add_buffers() = buffer("pH 7.00", {{7.06, 10}, {7.00, 25}, {6.98, 40}}, 1);
    PhCalibrationConfig c;
    c.nPoints = points;
    EXPECT_TRUE(c.bufferSet.load(set, list));
    c.buffersInOrder = inOrder;
    return c;
}

}  // namespace

TEST(CondCalibrationExecutor, SolvesFor1413) {
    const struct {
        float conductance, temperature, cellConstant;
    } cases[] = {{2826.0f, 25.0f, 0.5f}, {3107.9f, 30.0f, 0.5f}, {14130.0f, 25.0f, 0.1f}, {0.0f, 25.0f, -1.0f}, {-5.0f, 25.0f, -1.0f}};
    for (const auto& c : cases) {
        CondCalibrationExecutor executor(true, kLimits);
        // The status is the same for 0 and -5, where no constant can be solved; only the cell
        // constant of -1 tells a caller so.
        EXPECT_EQ(executor.OnUpdate(c.conductance, c.temperature), calpb::kCalib_Completed_ResultReady);
        EXPECT_FLOAT_EQ(executor.GetCellConstant(), c.cellConstant) << c.conductance;
        EXPECT_EQ(executor.GetCalibrationTemperature(), c.temperature);
    }
    CondCalibrationExecutor fromZero(true, {true, 0.0, 0.0, 5.0});
    fromZero.OnUpdate(2826.0f, 25.0f);
    EXPECT_FLOAT_EQ(fromZero.GetCellConstant(), 0.5f);
    CondCalibrationExecutor bounded(false, {true, 1.0, 0.8, 5.0});  // the solution lies below the minimum
    bounded.OnUpdate(2826.0f, 25.0f);
    // The solved 0.5 is returned as it is, not raised to the minimum of 0.8.
    EXPECT_FLOAT_EQ(bounded.GetCellConstant(), 0.5f);
    EXPECT_FALSE(bounded.IsAutoCalibration());
    EXPECT_EQ(bounded.GetStandardValue(), 1413.0f);
}

TEST(LyrCalibrationExecutor, IteratesToTheSaturatedAirValue) {
    float expected = 0;
    ASSERT_TRUE(korvane::calculation::calcOxygenPartialPressure(expected, 1013.25f, 25.0f));
    LyrCalibrationExecutor executor(1.0f);
    // A reading 2 % low is answered with a proposed slope of 1.0 * 0.98 and a request for another
    // reading, which has to confirm it.
    EXPECT_EQ(executor.OnUpdate(expected * 0.98f, 25.0f, 1013.25f, 0.0f), calpb::kCalib_Wait_Next_Itreration);
    EXPECT_NEAR(executor.GetSlope(), 0.98f, 1e-5f);
    EXPECT_EQ(executor.GetAirPressure(), 1013.25f);
    // The second reading hits the expected pressure, so the calibration completes and the slope
    // proposed before is kept.
    EXPECT_EQ(executor.OnUpdate(expected, 25.0f, 1013.25f, 0.0f), calpb::kCalib_Completed_ResultReady);
    EXPECT_NEAR(executor.GetSlope(), 0.98f, 1e-5f);

    // Attempt 4 outside the band still proposes; attempt 5 fails with the slope unchanged.
    executor.Reset(1.0f);
    for (int attempt = 1; attempt <= 4; ++attempt)
        EXPECT_EQ(executor.OnUpdate(expected * 0.9f, 25.0f, 1013.25f, 0.0f), calpb::kCalib_Wait_Next_Itreration);
    const float slope = executor.GetSlope();
    EXPECT_EQ(executor.OnUpdate(expected * 0.9f, 25.0f, 1013.25f, 0.0f), calpb::kCalib_Failed_MaxIterationReached);
    EXPECT_EQ(executor.GetSlope(), slope);

    // Adjust mode compares the concentration with the reference.
    const float concentration = korvane::calculation::calcOxygenConcentration(200.0f, 20.0f, 0.0f);
    // The reference is computed from the very reading fed below, so the first attempt already
    // matches. The air pressure of 0 does no harm in this mode, whereas it makes a reading
    // unusable in the normal one.
    LyrCalibrationExecutor adjust(1.0f, true, concentration);
    EXPECT_EQ(adjust.OnUpdate(200.0f, 20.0f, 0.0f, 0.0f), calpb::kCalib_Completed_ResultReady);
}

TEST(LyrCalibrationExecutor, AReadingWithoutARatioNeverProposesASlope) {
    float expected = 0;
    ASSERT_TRUE(korvane::calculation::calcOxygenPartialPressure(expected, 1013.25f, 25.0f));
    // No air pressure, a measured 0, a negative reading: attempts outside the band, slope kept.
    const struct {
        float measured, pressure;
    } unusable[] = {{expected, 0.0f}, {0.0f, 1013.25f}, {-3.0f, 1013.25f}, {NAN, 1013.25f}};
    // One executor takes all four readings, so they use up attempts 1 to 4 and the update after
    // the loop is the fifth, which fails.
    LyrCalibrationExecutor executor(1.0f);
    for (const auto& u : unusable) {
        EXPECT_EQ(executor.OnUpdate(u.measured, 25.0f, u.pressure, 0.0f), calpb::kCalib_Wait_Next_Itreration);
        EXPECT_EQ(executor.GetSlope(), 1.0f);
    }
    EXPECT_EQ(executor.OnUpdate(0.0f, 25.0f, 1013.25f, 0.0f), calpb::kCalib_Failed_MaxIterationReached);
    EXPECT_EQ(executor.GetSlope(), 1.0f);
}

// Neither NaN readings nor point 99 of a 3-point calibration is refused; the number is stored as
// given.
TEST(TurbCalibrationExecutor, ConfirmsEveryReading) {
    TurbCalibrationExecutor executor(3);
    EXPECT_EQ(executor.OnUpdate(2, NAN, NAN), calpb::kCalib_Step_Completed);
    EXPECT_EQ(executor.GetCurrentPoint(), 2u);
    EXPECT_EQ(executor.OnUpdate(99, -1.0f, 500.0f), calpb::kCalib_Step_Completed);
    EXPECT_EQ(executor.GetCurrentPoint(), 99u);
    EXPECT_EQ(executor.GetCalibrationPoints(), 3);
}

TEST(PhCalibrationExecutor, RecognitionAndStepRules) {
    PhCalibrationExecutor executor(config(2));
    // At the ideal slope of about -59.16 mV per pH, 100 mV means roughly pH 5.31, too far from
    // both 4.01 and 7.00.
    EXPECT_EQ(executor.OnUpdate(1, 100.0f, 25.0f), calpb::kCalib_Failed_CannotFindBuffer);
    // The tables cover 10 to 40 °C, so 40.1 and 9.9 fall just outside. A failed step does not
    // block its number: step 1 is fed again until it completes.
    EXPECT_EQ(executor.OnUpdate(1, 0.0f, 40.1f), calpb::kCalib_Failed_TemperatureTooHigh);
    EXPECT_EQ(executor.OnUpdate(1, 0.0f, 9.9f), calpb::kCalib_Failed_TemperatureTooLow);
    EXPECT_EQ(executor.OnUpdate(1, 0.0f, 25.0f), calpb::kCalib_Step_Completed);
    EXPECT_EQ(executor.GetLastStep().buffer.name, "pH 7.00");
    // 5 mV is still within 0.1 pH of 7.00, the buffer step 1 has taken. The 177.5 mV that follows
    // is about pH 4.0 and completes the same step.
    EXPECT_EQ(executor.OnUpdate(2, 5.0f, 25.0f), calpb::kCalib_Failed_BufferAlreadyUsed);
    EXPECT_EQ(executor.OnUpdate(2, 177.5f, 25.0f), calpb::kCalib_Step_Completed);
    EXPECT_EQ(executor.GetLastStep().buffer.name, "pH 4.01");

    PhCalibrationExecutor ordered(config(2, true));
    // With buffersInOrder, step 1 must meet the first buffer of the set, 4.01, but 0 mV is
    // recognised as 7.00.
    EXPECT_EQ(ordered.OnUpdate(1, 0.0f, 25.0f), calpb::kCalib_Failed_WrongBuffer);
}

TEST(PhCalibrationExecutor, TwoIdealPointsGradeFour) {
    PhCalibrationExecutor executor(config(2));
    ASSERT_EQ(executor.OnUpdate(1, 0.0f, 25.0f), calpb::kCalib_Step_Completed);
    // The buffers lie 2.99 pH apart, and 176.9 / 2.99 gives the ideal 59.16 mV per pH; 0 mV at pH
    // 7 makes the offset 0.
    ASSERT_EQ(executor.OnUpdate(2, 176.9f, 25.0f), calpb::kCalib_Step_Completed);
    PhCalibrationOutcome out;
    ASSERT_TRUE(executor.GetResult(out));
    EXPECT_NEAR(out.slope, -59.16, 0.05);
    EXPECT_NEAR(out.offset, 0.0, 0.01);
    EXPECT_EQ(out.quality, 4);
    EXPECT_TRUE(out.success);
    EXPECT_FALSE(out.isDefault);
    EXPECT_EQ(out.buffersetName, "TEC");
    ASSERT_EQ(out.points.size(), 2u);
    EXPECT_EQ(out.points[1].buffer.refPh, 4.01);
}

// quality has two scales: the standard grades, such as 3 and 4, and the HMK scores, such as 100
// and 50. Readings are built as offset + slope * 2.99, the offset being the voltage at pH 7.
TEST(PhCalibrationExecutor, HmkGrades) {
    auto hmk = config(2);
    hmk.hmkCalibration = true;
    PhCalibrationExecutor initial(hmk);
    initial.OnUpdate(1, 10.0f, 25.0f);  // slope -58.0 with offset 10
    // 10 + 58 * 2.99 = 183.42 mV for the pH 4.01 buffer.
    initial.OnUpdate(2, 10.0f + 58.0f * 2.99f, 25.0f);
    PhCalibrationOutcome out;
    ASSERT_TRUE(initial.GetResult(out));
    EXPECT_EQ(out.quality, 100);
    EXPECT_EQ(out.text, "Initial HMK calibration");
    EXPECT_TRUE(out.hmkActive);

    // Outside the initial window: the standard grade, and the result is no HMK calibration.
    PhCalibrationExecutor initialFailed(hmk);
    initialFailed.OnUpdate(1, 16.0f, 25.0f);  // slope -58.0 with offset 16
    initialFailed.OnUpdate(2, 16.0f + 58.0f * 2.99f, 25.0f);
    // out still holds the successful result from above, so the checks also show that text and HMK
    // flags are overwritten.
    ASSERT_TRUE(initialFailed.GetResult(out));
    EXPECT_EQ(out.quality, 3);
    EXPECT_TRUE(out.success);
    EXPECT_EQ(out.text, "Initial HMK calibration Failed");
    EXPECT_FALSE(out.hmkCalibration);
    EXPECT_FALSE(out.hmkActive);

    auto active = config(2);
    active.hmkActive = true;
    active.initialSlope = -59.0;
    active.initialOffset = 0.0;
    PhCalibrationExecutor scored(active);
    scored.OnUpdate(1, 15.0f, 25.0f);
    // The fitted slope equals the initial -59.0, so the offset of 15 against the initial 0 is the
    // only deviation behind the score of 50.
    scored.OnUpdate(2, 15.0f + 59.0f * 2.99f, 25.0f);
    ASSERT_TRUE(scored.GetResult(out));
    EXPECT_EQ(out.quality, 50);
    EXPECT_TRUE(out.text.empty());
}

TEST(PhCalibrationExecutor, UnfinishedStepsNeverEnterAFit) {
    PhCalibrationExecutor executor(config(2));
    ASSERT_EQ(executor.OnUpdate(1, 0.0f, 25.0f), calpb::kCalib_Step_Completed);
    EXPECT_EQ(executor.OnUpdate(2, 100.0f, 25.0f), calpb::kCalib_Failed_CannotFindBuffer);
    PhCalibrationOutcome out;
    EXPECT_FALSE(executor.GetResult(out));
    EXPECT_TRUE(out.isDefault);
    EXPECT_FALSE(out.success);
    EXPECT_TRUE(std::isnan(out.slope));
    // The step records are delivered even with a false result, so a caller can show which step
    // failed.
    EXPECT_EQ(out.points.size(), 2u);

    PhCalibrationExecutor single(config(1));
    single.OnUpdate(1, 0.0f, 25.0f);
    // The only step is complete, but one point cannot determine a slope.
    EXPECT_FALSE(single.GetResult(out));

    // Two points at the same buffer value give no finite slope.
    auto twin = config(2);
    // Replaces the table of the 4.01 buffer but not its reference pH. At 25 °C both buffers now
    // stand at pH 7.0, so 0 mV fits either one.
    twin.bufferSet.buffers[0].points = {{7.0, 10}, {7.0, 40}};
    twin.bufferSet.buffers[0].name = "twin";
    PhCalibrationExecutor same(twin);
    same.OnUpdate(1, 0.0f, 25.0f);
    same.OnUpdate(2, 0.0f, 25.0f);  // the later buffer wins again: already used
    EXPECT_FALSE(same.GetResult(out));
}

TEST(PhCalibrationExecutor, StepsOutsideTheRangeTouchNothing) {
    PhCalibrationExecutor executor(config(2));
    ASSERT_EQ(executor.OnUpdate(1, 0.0f, 25.0f), calpb::kCalib_Step_Completed);
    // 177.5 mV would complete step 2, so the step number alone causes the refusal.
    for (int step : {0, 3, -1}) EXPECT_EQ(executor.OnUpdate(step, 177.5f, 25.0f), calpb::kInvalid) << step;
    EXPECT_EQ(executor.GetLastStep().step, 1);
    PhCalibrationOutcome out;
    // The return value is of no interest, as step 2 is open; the call only fetches the records,
    // where index 1 belongs to step 2.
    executor.GetResult(out);
    EXPECT_EQ(out.points[1].state, kStepNotEvaluated);
}

TEST(PhCalibrationExecutor, BufferSetsThatCannotBeLoaded) {
    phpb::PhBufferset set;
    // The first has no rows at all; the second has one row, so index 1 points past it.
    for (const auto& bad : {buffer("empty", {}), buffer("far", {{7.0, 25}}, 1)}) {
        phpb::PhBufferList list;
        *list.add_buffers() = buffer("fine", {{4.0, 25}});
        *list.add_buffers() = bad;
        CalBufferSet loaded;
        EXPECT_FALSE(loaded.load(set, list)) << bad.header().name();
        // A good buffer comes first in the list, so an empty result proves that buffers read
        // before the failure are dropped as well.
        EXPECT_TRUE(loaded.buffers.empty());
    }
    CalBufferSet none;
    EXPECT_EQ(checkBufferSet(none), 1);
    EXPECT_EQ(checkBufferSet(config(2).bufferSet), 0);
    auto close = config(2).bufferSet;
    // 5.0 is only 0.99 away from 4.01, below the required distance of 2; the unchanged set has
    // 2.99 and passes.
    close.buffers[1].refPh = 5.0;
    EXPECT_EQ(checkBufferSet(close), 5);
    EXPECT_DOUBLE_EQ(kelvinToCelsius(celsiusToKelvin(21.5)), 21.5);
}
