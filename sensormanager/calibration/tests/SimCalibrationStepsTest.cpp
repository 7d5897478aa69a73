/*
 * Sends raw request texts to a simulated adapter and checks the replies and status bits of the
 * turbidity calibration steps. The scenario, from a slot option or a JSON file, sets the sensor's
 * readings, and the time passed to handle() sets where on their course they are. Measuring is part
 * of the protocol: it uses up a raised status bit and supplies the readings a point is rated by,
 * so the order of requests matters.
 */
#include "AdapterReplies.h"
#include "AdapterRequests.h"
#include "SimAdapter.h"
#include "SimScenario.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace korvane::sim;

namespace {

uint64_t measuredStatus(SimAdapter& adapter) {
    MeasurementReply m;
    EXPECT_TRUE(ParseMeasurementReply(0, 0, *adapter.handle(RequestMeasurement(0, 0), 0), m));
    return m.status;
}

}  // namespace

TEST(SimCalibrationSteps, TurbidityStepsRaiseAndClearTheirStatusBits) {
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(ParseSlotOption("A1=turbidity", scenario, error)) << error;
    SimAdapter adapter('A', scenario);
    EXPECT_EQ(measuredStatus(adapter), 0u);
    EXPECT_EQ(adapter.handle("A.9030#1\r\n", 0)->compare(0, 6, "I.8#1,"), 0);
    EXPECT_EQ(measuredStatus(adapter), 0x10u);
    EXPECT_EQ(measuredStatus(adapter), 0x10u);
    // The time stays 0 throughout, so the bit is cleared by the count of measurements: two show
    // 0x10, the third shows 0.
    EXPECT_EQ(measuredStatus(adapter), 0u);
    EXPECT_EQ(*adapter.handle("A.9132#1,0000000000\r\n", 0), "!\r\n");
    EXPECT_EQ(measuredStatus(adapter), 0x20u);
    // The default reading (1.5 NTU, noise 0.05) is steady enough for the best rating.
    const std::string quality = *adapter.handle("A.9031#1\r\n", 0);
    EXPECT_EQ(quality.compare(0, 8, "I.9#1,03"), 0) << quality;
    EXPECT_EQ(*adapter.handle("A.9133#1,00000000\r\n", 0), "!\r\n");
    EXPECT_EQ(measuredStatus(adapter), 0x02u);
    EXPECT_EQ(*adapter.handle("A.9134#1\r\n", 0), "!\r\n");
    EXPECT_EQ(measuredStatus(adapter), 0u);
}

TEST(SimCalibrationSteps, ATurbidityPointIsRatedByTheSteadinessOfItsReadings) {
    struct Case {
        const char* course;
        const char* rating;
    } cases[] = {
        {R"({"course": "constant", "value": 20})", "03"},
        {R"({"course": "ramp", "value": 20, "slope": 0.5})", "02"},   // 20 .. 21 NTU: 5 %
        {R"({"course": "ramp", "value": 20, "slope": 2})", "01"},     // 20 .. 24 NTU: 17 %
        {R"({"course": "ramp", "value": 20, "slope": 10})", "00"},    // unusable
    };
    for (const auto& c : cases) {
        Scenario scenario;
        std::string error;
        const std::string file = ::testing::TempDir() + "/turbidity-course.json";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is loaded. Each case overwrites it.
        std::ofstream(file) << R"({"slots": {"A1": {"kind": "turbidity", "value": )" << c.course << "}}}";
        ASSERT_TRUE(LoadScenarioFile(file, scenario, error)) << error;
        SimAdapter adapter('A', scenario);
        ASSERT_EQ(*adapter.handle("A.9132#1,0000000000\r\n", 0), "!\r\n");
        // These readings come after the point was started and are what it is rated by. A slope of
        // 2 gives 20, 22 and 24.
        for (double t : {0.0, 1.0, 2.0}) adapter.handle(RequestMeasurement(0, 0), t);
        const std::string quality = *adapter.handle("A.9031#1\r\n", 2.0);
        // The rating is the two characters after the comma: I.9#1,02 gives 02.
        EXPECT_EQ(quality.substr(6, 2), c.rating) << c.course << " " << quality;
    }
}
