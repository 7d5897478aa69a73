/*
 * Feeds literal adapter replies to the parsing functions and checks the decoded fields, the
 * refusals and the small rules built on them. No adapter or shared state is involved.
 */
#include "WirelessReplies.h"

#include <gtest/gtest.h>

// Index 0 is asked for and the reply carries 1, so a reply numbered 2 is refused. The last field
// is hexadecimal, 1A2 giving 0x1A2. A reply without an entry is valid and marks the end of the
// list.
TEST(WirelessReplies, ScanEntries) {
    ScanListEntry e;
    bool end = true;
    ASSERT_TRUE(ParseScanEntryReply(0, 0, "I.9013#1:1-3,M1,S99,1A2\r\n", e, end));
    EXPECT_FALSE(end);
    EXPECT_EQ(e.virtualIndex, 3);
    EXPECT_EQ(e.model, "M1");
    EXPECT_EQ(e.serial, "S99");
    EXPECT_EQ(e.deviceCode, 0x1A2);
    ASSERT_TRUE(ParseScanEntryReply(0, 0, "I.9013#1:1\r\n", e, end));
    EXPECT_TRUE(end);
    ASSERT_TRUE(ParseScanEntryReply(0, 0, "I.9013#1\r\n", e, end));
    EXPECT_TRUE(end);
    EXPECT_FALSE(ParseScanEntryReply(0, 0, "I.9013#1:2-3,M1,S99,1A2\r\n", e, end));
    EXPECT_FALSE(ParseScanEntryReply(0, 0, "I.9013#1:1-3,M1,S99,1A2FF\r\n", e, end));
    EXPECT_FALSE(ParseScanEntryReply(0, 0, "?-260\r\n", e, end));
}

// Index 2 matches the number 3 in the reply, and the line ending is required.
TEST(WirelessReplies, SelectionRejectedAndStatus) {
    EXPECT_TRUE(IsSelectionRejectedReply(2, "I.9013#3:1\r\n"));
    EXPECT_FALSE(IsSelectionRejectedReply(2, "I.9013#3:1"));
    EXPECT_FALSE(IsSelectionRejectedReply(1, "I.9013#3:1\r\n"));
    EXPECT_FALSE(IsSelectionRejectedReply(-1, "I.9013#0:1\r\n"));

    CentralStatus s;
    // The sixteen values form eight pairs; the last field is the hexadecimal status word.
    ASSERT_TRUE(ParseCentralStatusReply(0, 0, "I.212#1,15,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,0240\r\n", s));
    EXPECT_EQ(s.pairs.size(), 8u);
    EXPECT_EQ(s.statusWord, 0x0240);
    const auto masks = CentralStatusBits(1);
    EXPECT_TRUE(s.statusWord & masks.readOnly);
    EXPECT_TRUE(s.statusWord & masks.keyPress);
    CentralStatus seven;
    EXPECT_FALSE(ParseCentralStatusReply(0, 0, "I.212#1,15,1,2,3,4,5,6,7,8,9,10,11,12,13,14,0240\r\n", seven));
    CentralStatus wrong;
    EXPECT_FALSE(ParseCentralStatusReply(0, 0, "I.212#1,7,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,0240\r\n", wrong));
    EXPECT_EQ(CentralStatusBits(0).readOnly | CentralStatusBits(4).keyPress, 0);
    const auto three = CentralStatusBits(3);
    EXPECT_EQ(three.readOnly, 0x0800);
    EXPECT_EQ(three.keyPress, 0x0004);
    EXPECT_EQ(three.longKeyPress, 0x0008);
    // Due at a count of 3 but not 2, and a first argument of 1 is not due even at 10.
    EXPECT_TRUE(IsReadOnlyAbortDue(2, 3));
    EXPECT_FALSE(IsReadOnlyAbortDue(2, 2));
    EXPECT_FALSE(IsReadOnlyAbortDue(1, 10));
}
