#include "AdapterReplies.h"
#include "AdapterRequests.h"
#include "SimAdapter.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(measuredStatus(adapter), 0u);
    EXPECT_EQ(*adapter.handle("A.9132#1,0000000000\r\n", 0), "!\r\n");
    EXPECT_EQ(measuredStatus(adapter), 0x20u);
    const std::string quality = *adapter.handle("A.9031#1\r\n", 0);
    EXPECT_EQ(quality.compare(0, 8, "I.9#1,01"), 0) << quality;
    EXPECT_EQ(*adapter.handle("A.9133#1,00000000\r\n", 0), "!\r\n");
    EXPECT_EQ(measuredStatus(adapter), 0x02u);
    EXPECT_EQ(*adapter.handle("A.9134#1\r\n", 0), "!\r\n");
    EXPECT_EQ(measuredStatus(adapter), 0u);
}
