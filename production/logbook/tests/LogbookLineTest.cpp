/*
 * Pins the exact text of logbook lines: quoting and key cleaning first, then whole lines, then the
 * behaviour at the length limit. fixedContext and fixedPrefix must change together, because the
 * prefix is what the formatter makes of that context with source endtest-cli, action GET_SERIAL
 * and result PASSED. The prefix is 113 bytes long, which leaves 910 for fields.
 */
#include <gtest/gtest.h>

#include "LogbookLine.h"

using namespace korvane::tools::prod;

namespace {
const std::string kEllipsis = "\xE2\x80\xA6";

LogbookContext fixedContext() {
    LogbookContext context;
    // The fraction of a second is dropped, which gives 06:53:20Z; likewise 12.345 below is written
    // as 12.3.
    context.time = 1755500000123456789LL;
    context.boot = "3f2a9c1e";
    context.uptime = 12.345;
    context.pid = 4711;
    context.user = "operator";
    return context;
}

std::string fixedPrefix() {
    return "2025-08-18T06:53:20Z boot=3f2a9c1e up=12.3 src=endtest-cli pid=4711 user=operator "
           "action=GET_SERIAL result=PASSED";
}
}  // namespace

TEST(LogbookValue, QuotesOnlyWhatNeedsIt) {
    // Literals such as "a\x01" "b" are split because a hex escape takes in every hex digit that
    // follows, and b and e are hex digits.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"", "\"\""},
        {"a b", "\"a b\""},
        {"a=b", "\"a=b\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\x", "\"C:\\\\x\""},
        {"a\tb", "\"a\\tb\""},
        {"a\r\nb", "\"a\\r\\nb\""},
        {std::string("a\x01" "b"), "\"a b\""},
        {"Gr\xC3\xBC\xC3\x9F" "e", "Gr\xC3\xBC\xC3\x9F" "e"},
        {"\x7F", "\x7F"},
    };
    for (const auto& [value, quoted] : cases) EXPECT_EQ(QuoteLogbookValue(value), quoted) << value;
}

TEST(LogbookValue, KeysAreSanitisedAndResultWordsFixed) {
    EXPECT_EQ(FormatLogbookToken("my key!", "v"), " my_key_=v");
    EXPECT_EQ(FormatLogbookToken("", "v"), " _=v");
    EXPECT_EQ(FormatLogbookToken("a-b.c_9", "v"), " a-b.c_9=v");
    EXPECT_EQ(LogbookResultWord(static_cast<LogbookResult>(7)), "INFO");
    EXPECT_EQ(LogbookResultWord(static_cast<LogbookResult>(-1)), "INFO");
    EXPECT_EQ(LogbookResultWord(LogbookResult::Refused), "REFUSED");
    EXPECT_EQ(ParseLogbookResultWord("refused"), LogbookResult::Refused);
    EXPECT_EQ(ParseLogbookResultWord("Warning"), LogbookResult::Warning);
    EXPECT_FALSE(ParseLogbookResultWord("PASS").has_value());
}

TEST(LogbookLine, FixedPartThenFieldsInOrder) {
    // The repeated exit key shows that fields are a list and not a map: both stay, in their order.
    LogbookRecord record{"endtest-cli", "GET_SERIAL", LogbookResult::Passed, {{"exit", "0"}, {"args", "a b"}, {"exit", "1"}}};
    EXPECT_EQ(FormatLogbookLine(record, fixedContext()), fixedPrefix() + " exit=0 args=\"a b\" exit=1\n");
    LogbookContext negative = fixedContext();
    negative.pid = -3;
    // A plain division would round this to 0 and print the first second of 1970.
    negative.time = -1;
    EXPECT_EQ(FormatLogbookLine(LogbookRecord{"s", "a", LogbookResult::Error, {}}, negative),
              "1969-12-31T23:59:59Z boot=3f2a9c1e up=12.3 src=s pid=-3 user=operator action=a result=ERROR\n");
}

TEST(LogbookLine, LongValueIsCutOnCharacterBoundariesAndLaterFieldsDropped) {
    std::string umlauts;
    while (umlauts.size() < 3000) umlauts += "\xC3\xA4";  // two bytes per character
    for (const std::string& value : {std::string(3000, 'x'), umlauts, "y" + umlauts}) {
        LogbookRecord record{"endtest-cli", "GET_SERIAL", LogbookResult::Passed, {{"reply", value}, {"next", "1"}}};
        const std::string line = FormatLogbookLine(record, fixedContext());
        ASSERT_LE(line.size(), kLogbookLineLimit + 1);
        // A cutting step can waste up to 15 bytes, and going back to the start of a character up
        // to 3. Of the x value 900 bytes would fit; the cut goes down from 3000 in steps of 16 to
        // 888, and the line has 1012 bytes with its line feed.
        EXPECT_GT(line.size(), kLogbookLineLimit + 1 - 16 - 3);
        EXPECT_EQ(line.substr(line.size() - 4), kEllipsis + "\n");
        EXPECT_EQ(line.find(" next="), std::string::npos);
        // 7 is the length of " reply=", and 4 that of the ellipsis and the line feed.
        const std::string cutValue = line.substr(fixedPrefix().size() + 7, line.size() - fixedPrefix().size() - 7 - 4);
        EXPECT_EQ(value.compare(0, cutValue.size(), cutValue), 0);
        // The byte after the cut starts a character.
        EXPECT_NE(static_cast<unsigned char>(value[cutValue.size()]) & 0xC0, 0x80);
    }
}

TEST(LogbookLine, FieldThatDoesNotFitEvenShortenedIsDropped) {
    const std::string filler(1023 - fixedPrefix().size() - 4, 'f');  // " f=" + filler leaves 1 byte
    // The f value has 905 bytes, so the line stands at 1021 and 2 bytes are left. The shortest
    // form of key, " key=" and the ellipsis, takes 8, so key is dropped and last is not tried at
    // all.
    LogbookRecord record{"endtest-cli", "GET_SERIAL", LogbookResult::Passed,
                         {{"f", filler.substr(1)}, {"key", "value"}, {"last", "1"}}};
    const std::string line = FormatLogbookLine(record, fixedContext());
    EXPECT_EQ(line, fixedPrefix() + " f=" + filler.substr(1) + "\n");
    // The fixed part is written whole however long.
    LogbookRecord huge{"endtest-cli", std::string(2000, 'a'), LogbookResult::Passed, {{"k", "v"}}};
    const std::string hugeLine = FormatLogbookLine(huge, fixedContext());
    // The fixed part alone exceeds the limit, so not even a field of four bytes is added.
    EXPECT_EQ(hugeLine.find(" k="), std::string::npos);
    EXPECT_NE(hugeLine.find(std::string(2000, 'a') + " result=PASSED\n"), std::string::npos);
}
