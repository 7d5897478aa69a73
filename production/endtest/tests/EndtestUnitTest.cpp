#include <gtest/gtest.h>

#include "ExternalCmdHandler.h"
#include "ProcessTree.h"
#include "RunRecord.h"

using namespace korvane::tools::prod;

TEST(ProcessTree, ParentPidAfterTheLastParenthesis) {
    EXPECT_EQ(ReadParentPid("123 (a) b) S 45 1 1"), 45);
    EXPECT_EQ(ReadParentPid("1 (init) S 0 1"), 0);
    EXPECT_FALSE(ReadParentPid("123 a S 45").has_value());
    EXPECT_FALSE(ReadParentPid("123 (a) S").has_value());
    EXPECT_FALSE(ReadParentPid("123 (a) S -1").has_value());
    EXPECT_TRUE(IsProcessAlive(1));  // exists though not ours to signal
    EXPECT_FALSE(IsProcessAlive(999999999));
}

TEST(RunRecord, DetailKeysInOrderAndPackOnlyWhenImported) {
    const ExternalRunRecord run{"out", "err", 3, true, 12};
    EXPECT_EQ(FormatRunDetail("CMD", {"a b", "-x"}, CommandOrigin{}, run),
              "{\"detail\":{\"args\":[\"a b\",\"-x\"],\"command\":\"CMD\",\"crashed\":true,\"duration_ms\":12,"
              "\"exit_code\":3,\"origin\":\"built-in\",\"stderr\":\"err\",\"stdout\":\"out\"}}");
    EXPECT_NE(FormatRunDetail("CMD", {}, CommandOrigin{"imported", "pack 1.0", "abcdef012345"}, run)
                  .find("\"pack\":\"pack 1.0\",\"sha12\":\"abcdef012345\""),
              std::string::npos);
}

TEST(RunRecord, LogbookFieldsAndMasking) {
    CmdExeStatus status = Helper::CreateErrorStatus("C", "boom");
    status.set_cmd_result("FAILED");
    LogbookRecord record = BuildLogbookRecord("C", {"a", "", "b"}, status, 5, false, std::string(""), false, {});
    EXPECT_EQ(record.result, LogbookResult::Error);
    EXPECT_EQ(record.fields, (LogbookFields{{"args", "a  b"}, {"info", "boom"}, {"ms", "5"}}));
    record = BuildLogbookRecord("C", {}, Helper::CreatePassedStatus("C"), 7, true, std::nullopt, false, {});
    EXPECT_EQ(record.fields, (LogbookFields{{"ms", "7"}}));
    record = BuildLogbookRecord("C", {"", "b"}, Helper::CreateSuccessStatus("C", std::string(70, 'r')), 1, false,
                                std::string("rest"), false, {"cl", "lo", "wu"});
    EXPECT_EQ(record.fields, (LogbookFields{{"args", "b"}, {"out", std::string(64, 'r') + "\xE2\x80\xA6"}, {"ms", "1"},
                                            {"via", "rest"}, {"client", "cl"}, {"local", "lo"}, {"web_user", "wu"}}));
    record = BuildLogbookRecord("C", {"secret"}, Helper::CreateSuccessStatus("C", "otp"), 1, true, std::nullopt, true, {});
    EXPECT_EQ(record.fields, (LogbookFields{{"args", "***"}, {"out", "***"}, {"ms", "1"}}));
    EXPECT_EQ(MaskConfidentialReply("free text"), "(reply withheld)");
    for (const char* unreadable : {"{'cmd_result': '123456'}", "{cmd_result: \"123456\"}",
                                   R"({"result_any":{"@type":"type.googleapis.com/google.protobuf.Int32Value","value":1,"b":2}})"})
        EXPECT_EQ(MaskConfidentialReply(unreadable), "(reply withheld)") << unreadable;
    EXPECT_EQ(MaskConfidentialReply(Helper::ToJson(Helper::CreateSuccessStatus("C", "123456"))),
              Helper::ToJson(Helper::CreateSuccessStatus("C", "***")));
}

TEST(ExternalRun, RepliesOfFinishedRuns) {
    EXPECT_EQ(MakeReply("C", "text", 3, true), "text");
    EXPECT_NE(MakeReply("C", "", 3, false).find("external command exited with code 3 without a reply"), std::string::npos);
    EXPECT_NE(MakeReply("C", "", 0, true).find("external command was terminated without a reply"), std::string::npos);
    ExternalCmdHandler handler("C", "C", "/bin/true", std::nullopt, 1000);
    EXPECT_EQ(handler.Execute_Impl({}).debug_info(), "Not implemented");
    EXPECT_EQ(handler.GetOrigin().origin, "installed");
}
