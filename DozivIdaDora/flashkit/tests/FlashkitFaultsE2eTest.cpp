#include "FlashkitFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

using korvane::flashkit::testing::firmwareBytes;
using korvane::flashkit::testing::FlashkitFixture;

namespace {

// Faults of the bootloader, set once the power board already runs it.
class FlashkitFaults : public FlashkitFixture {
protected:
    void SetUp() override {
        FlashkitFixture::SetUp();
        ASSERT_EQ(run(KORVANE_WIRECLI_PATH, {"-p", bulp, "-c", "20", "-1", "1"}).status, 0);
    }
    Run update(const std::string& file) { return flashkit({"-t", "BULP", "-p", bulp, file}); }
};

}  // namespace

TEST_F(FlashkitFaults, RecoverableFaultsStillFlashEveryByte) {
    struct Case {
        const char* fault;
        const char* seen;  // what the run shows of it
    };
    const Case cases[] = {
        {"nak", ""},              // the refused block is sent once more
        {"lost", "TimeOut"},      // the information request loses a byte; the wait asks again
        {"badsum", "TimeOut"},    // the information reply is damaged; the wait asks again
    };
    for (const auto& c : cases) {
        const auto bytes = firmwareBytes(std::string("v1.0.") + std::to_string(std::strlen(c.fault)), 1500);
        ASSERT_EQ(control(std::string("bulp fault=") + c.fault + ",count=1"), "ok\n");
        const Run result = update(image(c.fault, bytes));
        EXPECT_EQ(result.status, 0) << c.fault << "\n" << result.output;
        EXPECT_TRUE(has(result, c.seen)) << c.fault;
        expectFlashed("bulp", bytes);
        // Started, the application must be sent back into its bootloader for the next case.
        ASSERT_EQ(run(KORVANE_WIRECLI_PATH, {"-p", bulp, "-c", "20", "-1", "1"}).status, 0);
    }
    const std::string blocks = history("bulp");
    EXPECT_NE(blocks.find("btl2,btl2,btl2"), std::string::npos);
}

TEST_F(FlashkitFaults, ResetDuringProgrammingThenASecondRun) {
    const auto bytes = firmwareBytes("v3.0.0", 2000);
    const std::string file = image("reset", bytes);
    ASSERT_EQ(control("bulp fault=reset,count=3"), "ok\n");
    const Run failed = update(file);
    EXPECT_EQ(failed.status, 255) << failed.output;
    EXPECT_TRUE(has(failed, "Programing failed\nUpdate process failed!\n")) << failed.output;
    EXPECT_FALSE(has(failed, "Starting app"));

    // Back in its bootloader once the silence ends, with the flash as far as it was written.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(12);
    bool active = false;
    while (!active && std::chrono::steady_clock::now() < deadline)
        active = has(flashkit({"-p", bulp, "--checkBtl"}), "Bootloader is active.");
    ASSERT_TRUE(active);
    const auto partial = dump("bulp");
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 720, partial.begin()));
    EXPECT_EQ(partial[720], 0xFF);

    const Run second = update(file);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_FALSE(has(second, "BTL started"));
    expectFlashed("bulp", bytes);
}
