/*
 * Checks when a set of auto reads counts as finished: an empty list does not, a failed read does,
 * and one running read undoes it.
 */
#include "helpers/AutoReadStates.h"

#include <gtest/gtest.h>

using namespace korvane::vex;
namespace ar = proto::korvane::ds::autoread;

TEST(AutoReadStates, AllFinished)
{
    ar::AutoReadStateResp states;
    EXPECT_FALSE(allAutoReadsFinished(states));
    states.add_auto_read()->set_status(ar::AUTOREAD_FINISHED);
    states.add_auto_read()->set_status(ar::AUTOREAD_FAILED);
    EXPECT_TRUE(allAutoReadsFinished(states));
    states.add_auto_read()->set_status(ar::AUTOREAD_RUNNING);
    EXPECT_FALSE(allAutoReadsFinished(states));
}
