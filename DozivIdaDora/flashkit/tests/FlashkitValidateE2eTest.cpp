#include "FlashkitFixture.h"

#include <gtest/gtest.h>

using korvane::flashkit::testing::firmwareBytes;
using korvane::flashkit::testing::FlashkitFixture;

// A byte that the flash does not keep fails every validate attempt for the 30 s they may take.
TEST_F(FlashkitFixture, FlippedFlashByteFailsValidation) {
    ASSERT_EQ(control("bulp fault=flash,count=1"), "ok\n");
    const Run result = flashkit({"-t", "BULP", "-p", bulp, image("flip", firmwareBytes("v1.0.0", 700))});
    EXPECT_EQ(result.status, 255) << result.output;
    EXPECT_TRUE(has(result, "Validate attempt 1 failed\n"));
    EXPECT_TRUE(has(result, "Validate attempt 2 failed\n"));
    EXPECT_TRUE(has(result, "Validating failed\nUpdate process failed!\n")) << result.output;
    EXPECT_FALSE(has(result, "Starting app"));
}
