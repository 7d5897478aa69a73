#include "VEX_Comm/ReadingWatches.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadingFreezeWatch, RestartsAtMostThreeTimesUntilARealTemperatureChange) {
    ReadingFreezeWatch watch;
    watch.init(0, false);
    watch.update(0, 0, 4.2f, 25.0f);
    EXPECT_FALSE(watch.restartDue(19999));
    EXPECT_TRUE(watch.restartDue(20000));
    int64_t now = 20000;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(watch.restartDue(now)) << i;
        EXPECT_EQ(watch.countRestart(now), i);
        watch.update(now, 0, 4.2f, 25.0f);  // unchanged readings after the restart
        now += 20001;
    }
    EXPECT_FALSE(watch.restartDue(now + 100000)) << "three restarts without a change";
    watch.update(now, 0, 4.2f, 0.0f);  // a change without a real temperature keeps the count
    EXPECT_FALSE(watch.restartDue(now + 20001));
    watch.update(now, 0, 4.3f, 25.0f);
    EXPECT_TRUE(watch.restartDue(now + 20001));
}

TEST(ReadingFreezeWatch, DisabledWatchNeverSeesAChange) {
    ReadingFreezeWatch watch;
    watch.init(0, true);
    watch.update(10000, 0, 1.0f, 25.0f);
    watch.update(15000, 0, 2.0f, 26.0f);
    EXPECT_TRUE(watch.restartDue(20000));
    EXPECT_EQ(watch.countRestart(20000), 1);
    EXPECT_TRUE(watch.restartDue(40001));
}

TEST(ReplyChangeWatch, ReportsAnUnchangedReplyOnceAndItsChange) {
    ReplyChangeWatch watch;
    EXPECT_EQ(watch.observe(0, "a"), 0);
    EXPECT_EQ(watch.observe(29999, "a"), 0);
    EXPECT_EQ(watch.observe(30000, "a"), 1);
    EXPECT_EQ(watch.checkUnchanged(60000), 0) << "reported once";
    watch.touch(61000);
    EXPECT_EQ(watch.lastChange, 0) << "touch keeps a reported time";
    EXPECT_EQ(watch.observe(65000, "b"), 2);
    EXPECT_EQ(watch.lastDuration, 65000);
    EXPECT_EQ(watch.observe(66000, "c"), 0);
}

}  // namespace
