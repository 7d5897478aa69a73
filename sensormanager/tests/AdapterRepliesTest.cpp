/*
 * Checks the parsers for adapter reply lines, using literal replies and blocks encoded by the
 * request side. Replies carry a code, a one-based slot address and comma-separated fields, while
 * the parsers take zero-based slots. Several tests reuse one result object across calls to show
 * which fields a parser overwrites and which it leaves alone, so the order of their steps matters.
 */
#include "AdapterReplies.h"
#include "AdapterRequests.h"

#include <gtest/gtest.h>

TEST(AdapterReplies, GenericReplyCheck) {
    struct Case {
        const char* reply;
        const char* code;
        // Zero-based: slot 0 matches #1. Sub-slot 0 matches both #1 and #1:1, while sub-slot 1 is
        // not matched by a plain #1.
        int slot, subSlot;
        bool ok;
        const char* payload;
    } cases[] = {
        {"I.9043#1,7.25\r\n", "I.9043", 0, 0, true, "7.25"},
        {"I.9043#1,7.25\r\n", "I.9043", 0, 1, false, ""},
        {"I.9043#1:1,7.25\r\n", "I.9043", 0, 0, true, "7.25"},
        {"I.9013#2\r\n", "I.9013", 1, 0, true, "<none>"},
        {"I.9043#1,7.25\n", "I.9043", 0, 0, false, ""},
        {"I.9043#1,7.25\r\nX", "I.9043", 0, 0, false, ""},
        {"I.9043#1,7.25\r\n  ", "I.9043", 0, 0, true, "7.25"},
        {"I.90430#1,7.25\r\n", "I.9043", 0, 0, false, ""},
        {"I.2#1,3,?\r\n", "I.2", 0, 0, true, "3,?"},
        {"InvalidComPort\r\n", "I.2", 0, 0, false, ""},
    };
    for (const auto& c : cases) {
        // Set anew per case, so the reply without a payload can prove that the parser left the
        // string untouched.
        std::string payload = "<none>";
        EXPECT_EQ(ParseReply(c.reply, c.code, c.slot, c.subSlot, payload), c.ok) << c.reply;
        if (c.ok) { EXPECT_EQ(payload, c.payload) << c.reply; }
    }
}

TEST(AdapterReplies, AdapterVersion) {
    AdapterVersion v;
    ASSERT_TRUE(ParseAdapterVersion("I.21#0.63.5-rc2\r\n", v));
    EXPECT_EQ(v.major, 0);
    EXPECT_EQ(v.minor, 63);
    EXPECT_EQ(v.patch, 5);
    EXPECT_EQ(v.text, "0.63.5-rc2");
    // The object still holds patch 5 from the first reply, so this proves that a two-part version
    // resets it to 0. The leading space is accepted.
    ASSERT_TRUE(ParseAdapterVersion("I.21# 1.2\r\n", v));
    EXPECT_EQ(v.patch, 0);
    EXPECT_FALSE(ParseAdapterVersion("I.21#12345.1\r\n", v));
    EXPECT_FALSE(ParseAdapterVersion("I.21#1.2.3x\r\n", v));
    EXPECT_FALSE(ParseAdapterVersion("", v));
    // The two sides of the limit: 0.55.0 is refused and 0.55.1 accepted. Restart has its own
    // limit, between 0.63.4 and 0.63.5.
    ASSERT_TRUE(ParseAdapterVersion("I.21#0.55.0\r\n", v));
    EXPECT_FALSE(IsAdapterVersionAccepted(v));
    ASSERT_TRUE(ParseAdapterVersion("I.21#0.55.1\r\n", v));
    EXPECT_TRUE(IsAdapterVersionAccepted(v));
    EXPECT_FALSE(IsCentralRestartAllowed("I.21#0.63.4\r\n"));
    EXPECT_TRUE(IsCentralRestartAllowed("I.21#0.63.5\r\n"));
}

TEST(AdapterReplies, Identity) {
    SensorIdentity id;
    // The control byte is dropped from the serial and the version is cut at the space. The
    // identifier joins the hex device code without its prefix to the serial: 0x1A2 and ABC12 give
    // 1A2-ABC12.
    ASSERT_TRUE(ParseIdentityReply(0, 0, "I.9010#1,M1,ABC12\x01,0x1A2,1.03 b,HW2\r\n", id));
    EXPECT_EQ(id.serial, "ABC12");
    EXPECT_EQ(id.deviceCode, 0x1A2);
    EXPECT_EQ(id.swVersion, "1.03");
    EXPECT_EQ(id.fifth, "HW2");
    EXPECT_EQ(id.identifier, "1A2-ABC12");
    EXPECT_EQ(id.pendingClass, -1);
    // The device code needs its 0x prefix, and five hex digits are too many.
    EXPECT_FALSE(ParseIdentityReply(0, 0, "I.9010#1,M1,ABC12,1A2,1.03,HW2\r\n", id));
    EXPECT_FALSE(ParseIdentityReply(0, 0, "I.9010#1,M1,ABC12,0x1A2F0,1.03,HW2\r\n", id));

    SensorIdentity partial;
    partial.model = "keep";
    // This reply carries just a class number, so the fields filled earlier must survive.
    ASSERT_TRUE(ParseIdentityReply(0, 0, "I.9015#1,7\r\n", partial));
    EXPECT_EQ(partial.pendingClass, 7);
    EXPECT_EQ(partial.model, "keep");
    EXPECT_FALSE(ParseIdentityReply(0, 0, "I.9015#1,x\r\n", partial));

    SensorIdentity gone;
    // Slot 2, sub-slot 1 corresponds to #3:2. This reply code marks the sensor as disconnected,
    // and its empty last field is accepted.
    ASSERT_TRUE(ParseIdentityReply(2, 1, "I.9011#3:2,M,S,0x1105,1.0,\r\n", gone));
    EXPECT_TRUE(gone.disconnected);
    EXPECT_FALSE(ParseIdentityReply(0, 0, "?\r\n", gone));
}

TEST(AdapterReplies, MeasurementAndStatusWord) {
    MeasurementReply m;
    // The status is hexadecimal without a prefix, so 0FFF is read as 0xFFF. Whether that word is
    // valid depends on the class: not for 7, but for 1.
    ASSERT_TRUE(ParseMeasurementReply(1, 0, "I.212#2,7,8.25,21.5,0FFF\r\n", m));
    EXPECT_EQ(m.deviceClass, 7);
    EXPECT_FLOAT_EQ(m.value, 8.25f);
    EXPECT_FLOAT_EQ(m.temperature, 21.5f);
    EXPECT_EQ(m.status, 0xFFFu);
    EXPECT_FALSE(IsStatusValid(7, 0xFFF));
    EXPECT_TRUE(IsStatusValid(1, 0xFFF));
    EXPECT_FALSE(ParseMeasurementReply(1, 0, "I.212#2,7,8.25,21.5,\r\n", m));
    EXPECT_FALSE(ParseMeasurementReply(1, 0, "I.212#2,7,8.25\r\n", m));
}

TEST(AdapterReplies, NameReplies) {
    SensorNameReply n;
    ASSERT_TRUE(ParseSensorNameReply(0, 0, "I.227#1,Tank\r\n", n));
    EXPECT_TRUE(n.available && n.second);
    EXPECT_EQ(n.text, "Tank");
    // Some error replies count as parsed answers: ?-4 means no name is available here. For the
    // original name, ?-20 leaves available true, clears second and keeps the old text.
    ASSERT_TRUE(ParseSensorNameReply(0, 0, "?-4\r\n", n));
    EXPECT_FALSE(n.available);
    n.text = "old";
    ASSERT_TRUE(ParseOriginalSensorNameReply(0, 0, "?-20\r\n", n));
    EXPECT_TRUE(n.available);
    EXPECT_FALSE(n.second);
    EXPECT_EQ(n.text, "old");
    EXPECT_FALSE(ParseOriginalSensorNameReply(0, 0, "!\r\n", n));
}

TEST(AdapterReplies, BlocksAndCalibrationRecords) {
    std::vector<uint8_t> block(8, 0);
    block[4] = 0xA5;
    const std::string good = "I.1#1," + EncodeBlock(block.data(), 8) + "\r\n";
    std::vector<uint8_t> out;
    bool valid = false;
    // EncodeBlock adds one byte, so 8 data bytes need an expected length of 9. Extra characters
    // after the block are tolerated; the lower-case block below is refused.
    ASSERT_TRUE(ParseSettingsReply(0, 0, good, 9, out, valid));
    EXPECT_TRUE(valid);
    const std::string withExtra = "I.1#1," + EncodeBlock(block.data(), 8) + "ZZ\r\n";
    EXPECT_TRUE(ParseSettingsReply(0, 0, withExtra, 9, out, valid));
    const std::string lowerBlock = "I.1#1,00ab000000a5000000\r\n";
    EXPECT_FALSE(ParseSettingsReply(0, 0, lowerBlock, 9, out, valid));

    uint8_t record[192];
    bool present = true;
    std::vector<uint8_t> eighty(80, 0x11);
    // 80 bytes arrive but 48 are wanted: byte 47 is data and byte 48 must be zeroed by the parser,
    // since the buffer starts uninitialised. A 60-byte block is refused although it exceeds 48.
    ASSERT_TRUE(ParseCalibrationEntryReply(0, 0, "I.2#1,0," + EncodeBlock(eighty.data(), 80) + "\r\n", record, 48,
                                           present));
    EXPECT_TRUE(present);
    EXPECT_EQ(record[47], 0x11);
    EXPECT_EQ(record[48], 0x00);
    std::vector<uint8_t> sixty(60, 0x11);
    EXPECT_FALSE(ParseCalibrationEntryReply(0, 0, "I.2#1,0," + EncodeBlock(sixty.data(), 60) + "\r\n", record, 48,
                                            present));
    // A question mark is a valid answer for an absent entry, so parsing succeeds with present
    // false.
    ASSERT_TRUE(ParseCalibrationEntryReply(0, 0, "I.2#1,3,?\r\n", record, 48, present));
    EXPECT_FALSE(present);
    EXPECT_EQ(CalibrationRecordSize(0x1105), 160u);
    EXPECT_EQ(CalibrationRecordSize(0x7781), 52u);
    EXPECT_EQ(CalibrationRecordSize(0x9001), 36u);
}

TEST(AdapterReplies, CapCoefficients) {
    std::string out;
    // Five values are padded to eight hex digits and the sixth to two, in upper case. A seventh
    // value, nine digits, or 100 in the last place is refused.
    ASSERT_TRUE(NormalizeCapCoefficients(" 1a, 2 ,3,4,5 , ff", out));
    EXPECT_EQ(out, "0000001A00000002000000030000000400000005FF");
    EXPECT_FALSE(NormalizeCapCoefficients("1a,2,3,4,5,ff,7", out));
    EXPECT_FALSE(NormalizeCapCoefficients("1a,2,3,4,123456789,ff", out));
    EXPECT_FALSE(NormalizeCapCoefficients("1a,2,3,4,5,100", out));
    std::string cap, serial;
    ASSERT_TRUE(ParseCapInfoReply(0, 0, "I.9040#1,CAP1,SN9\r\n", cap, serial));
    EXPECT_EQ(serial, "SN9");
    float phase = 0;
    ASSERT_TRUE(ParseCurrentPhaseReply(0, 0, "I.9043#1, 7.25 \r\n", phase));
    EXPECT_FLOAT_EQ(phase, 7.25f);
}
