/*
 * Checks the parser on handwritten lines, then together with the formatter. The error cases
 * compare the full message, so they also fix which of several problems is reported first. The last
 * test writes a line, parses it and writes it again, so a change to the quoting on one side alone
 * can make it fail.
 */
#include <gtest/gtest.h>

#include "LogbookLine.h"
#include "LogbookParser.h"

using namespace korvane::tools::prod;

namespace {
const std::string kFull = "2025-08-18T06:53:20Z boot=1 up=2.5 src=s pid=7 user=u action=A result=PASSED";
}

TEST(LogbookParser, ErrorsInTheirOrder) {
    // Offset 9 in the fifth case counts from the start of the line: T is at 0, boot=1 takes 2 to
    // 7, and x follows the space at 8.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "no timestamp"},
        {"\r\n", "no timestamp"},
        {"2025-08-18T06:53:20Z", "no timestamp"},
        {"a=b boot=1", "no timestamp"},
        {"T boot=1 x", "token without '=' at 9"},
        {"T boot=\"abc", "unterminated quote in boot"},
        {"T boot=\"abc\"x up=1", "no space after boot"},
        {"T boot=1 up=2 src=s user=u action=a result=r", "no pid field"},
        {"T up=2 src=s", "no boot field"},
    };
    for (const auto& [line, error] : cases) {
        const ParsedLogbookLine parsed = ParseLogbookLine(line);
        EXPECT_FALSE(parsed.ok) << line;
        EXPECT_EQ(parsed.error, error) << line;
    }
}

TEST(LogbookParser, ReservedKeysInAnyOrderAndRepeatsToExtra) {
    const ParsedLogbookLine parsed =
        ParseLogbookLine("T result=passed action=\"a b\" user=u pid=-12 src=s up=3.25 boot=b src=again k==v\"q =x\n");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.timestamp, "T");
    EXPECT_EQ(parsed.result, "passed");
    EXPECT_EQ(parsed.action, "a b");
    EXPECT_EQ(parsed.pid, -12);
    EXPECT_DOUBLE_EQ(parsed.up, 3.25);
    const LogbookFields extra = {{"src", "again"}, {"k", "=v\"q"}, {"", "x"}};
    EXPECT_EQ(parsed.extra, extra);
    // The line starts with a space, so the timestamp is empty, which the parser accepts.
    const ParsedLogbookLine leadingSpace = ParseLogbookLine(" " + kFull.substr(kFull.find(' ') + 1) + " last=");
    ASSERT_TRUE(leadingSpace.ok) << leadingSpace.error;
    EXPECT_EQ(leadingSpace.timestamp, "");
    EXPECT_EQ(leadingSpace.extra, (LogbookFields{{"last", ""}}));
}

TEST(LogbookParser, WrittenLineRoundTripsByteForByte) {
    // 99.96 is written as 100.0 and read back as 100, so the second line still matches although
    // the number is not the one in the context.
    LogbookContext context{1755500000000000000LL, "ab-cd", 99.96, 123, "tech nician"};
    LogbookRecord record{"endtest-cli", "SET \"X\"", LogbookResult::Failed,
                         {{"args", "--a \"b c\" \\d"}, {"multi", "l1\nl2\r\tend"}, {"empty", ""}, {"u", "\xC3\xA4="}}};
    const std::string line = FormatLogbookLine(record, context);
    const ParsedLogbookLine parsed = ParseLogbookLine(line);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.action, record.action);
    EXPECT_EQ(parsed.user, context.user);
    EXPECT_EQ(parsed.extra, record.fields);
    LogbookRecord again{parsed.src, parsed.action, *ParseLogbookResultWord(parsed.result), parsed.extra};
    // The parser keeps the timestamp as text, so the time is carried over from the first context.
    LogbookContext againContext = context;
    againContext.boot = parsed.boot;
    againContext.uptime = parsed.up;
    againContext.pid = parsed.pid;
    againContext.user = parsed.user;
    EXPECT_EQ(FormatLogbookLine(again, againContext), line);
}
