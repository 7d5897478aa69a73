// The bounded JSON parse, and the nesting bounds of the other JSON parsers in use.
#include "utils/BoundedJson.h"

#include <Poco/JSON/JSONException.h>
#include <Poco/JSON/Parser.h>
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonParseError>

#include <chrono>
#include <string>

using namespace korvane;

namespace {

// A depth of 3 gives "[[[]]]"; the innermost array is empty.
std::string arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A depth of 2 gives {"a":{"a":1}}; the scalar in the middle adds no level.
std::string objects(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
    return text + "1" + std::string(depth, '}');
}

}  // namespace

TEST(BoundedJson, ReadsUpToTheLimitAndRefusesDeeperNesting) {
    // The mixed text goes 1 + 62 = 63 deep in its first element, closes again, and reaches 1 + 1 +
    // 62 = 64 in its second. It is accepted only if closing brackets lower the count. The text
    // that is cut off never closes anything, so it has to be refused for its depth and not for its
    // missing end.
    const struct {
        const char* name;
        std::string text;
        bool read;
    } cases[] = {
        {"64 arrays", arrays(64), true},
        {"64 objects", objects(64), true},
        {"mixed, 64 deep", "[" + objects(62) + ",[" + arrays(62) + "]]", true},
        {"65 arrays", arrays(65), false},
        {"65 objects", objects(65), false},
        {"1 000 000 arrays", arrays(1000000), false},
        {"300 000 objects", objects(300000), false},
        {"deep but cut off", std::string(1000000, '['), false},
    };
    for (const auto& c : cases) {
        rapidjson::Document document;
        // A value from before the parse, to show below that a refused text leaves the document as
        // it was.
        document.SetString("kept");
        const auto result = utils::parseBoundedJson(c.text, document);
        EXPECT_EQ(!result.IsError(), c.read) << c.name;
        EXPECT_EQ(utils::jsonNestingWithinLimit(c.text), c.read) << c.name;
        if (c.read) continue;
        // RapidJSON reports this code when a handler stops the parse, which tells the depth limit
        // apart from a syntax error.
        EXPECT_EQ(result.Code(), rapidjson::kParseErrorTermination) << c.name;
        // rfind with position 0 tests for a prefix; the offset after it differs from case to case.
        EXPECT_EQ(utils::jsonParseFailure(result).rfind("nested deeper than 64 levels (offset ", 0), 0u)
            << c.name << ": " << utils::jsonParseFailure(result);
        ASSERT_TRUE(document.IsString()) << c.name;
        EXPECT_STREQ(document.GetString(), "kept") << c.name;
    }
}

TEST(BoundedJson, OtherFailuresKeepRapidJsonsTextAndEncodingIsCheckedOnRequest) {
    rapidjson::Document document;
    const auto trailing = utils::parseBoundedJson("{} x", document);
    // The offset counts from zero: in "{} x" the stray x is at 3.
    EXPECT_EQ(utils::jsonParseFailure(trailing), "The document root must not be followed by other values. (offset 3)");
    EXPECT_FALSE(utils::parseBoundedJson("\xEF\xBB\xBF{\"a\":[1]}", document).IsError()) << "a byte-order mark";
    // The byte E9 announces further bytes in UTF-8, but a quote follows, so the string is
    // malformed. The default mode accepts it; only Validated looks at the encoding.
    const std::string latin1 = "{\"name\":\"Caf\xe9\"}";
    EXPECT_FALSE(utils::parseBoundedJson(latin1, document).IsError());
    EXPECT_EQ(utils::parseBoundedJson(latin1, document, utils::JsonEncoding::Validated).Code(),
              rapidjson::kParseErrorStringInvalidEncoding);
}

// The bound reads strict JSON only: a text it cannot read (the looser forms protobuf's reader
// takes among them) is not within it, and a deep one behind such a fault is refused at once.
TEST(BoundedJson, ATextTheBoundCannotReadIsNotWithinIt) {
    // 50,000 brackets on each side of one digit, 100,001 characters in all.
    const std::string deep = std::string(50000, '[') + "1" + std::string(50000, ']');
    const struct {
        const char* name;
        std::string text;
        bool within;
    } cases[] = {
        {"strict", R"({"a": [1, "x", {"b": null}], "c": -1.5e3})", true},
        {"a scalar", "\"x\"", true},
        {"single quotes", "{'a': 1}", false},
        {"an unquoted key", "{a: 1}", false},
        {"a raw tab in a string", "{\"a\": \"x\ty\"}", false},
        {"a raw line feed in a string", "{\"a\": \"x\ny\"}", false},
        {"a trailing comma", "{\"a\": 1,}", false},
        {"a comment", "{/* c */}", false},
        {"bytes that are no UTF-8", "{\"a\": \"Caf\xe9\"}", false},
        {"trailing text", "{} x", false},
        {"empty", "", false},
        {"100 KB, 50 000 deep behind a single quote", "{'x': 1, \"d\": " + deep + "}", false},
        {"100 KB, 50 000 deep behind an unquoted key", "{x: 1, \"d\": " + deep + "}", false},
        {"100 KB, 50 000 deep and strict", "{\"x\": 1, \"d\": " + deep + "}", false},
    };
    for (const auto& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        // Both functions have to agree on every text: one answers yes or no, the other returns the
        // parse result.
        EXPECT_EQ(utils::jsonNestingWithinLimit(c.text), c.within) << c.name;
        EXPECT_EQ(!utils::scanBoundedJson(c.text).IsError(), c.within) << c.name;
        // The 50 milliseconds cover both calls together, so a deep text must not cost noticeably
        // more than a short one.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50)) << c.name;
    }
}

// Poco's parser, given the limit, and Qt's refuse deep texts themselves, without overrunning
// the stack.
TEST(BoundedJson, TheOtherParsersInUseBoundTheirNesting) {
    for (const std::string& text : {arrays(1000000), objects(300000)}) {
        Poco::JSON::Parser poco;
        // Poco is handed the shared limit explicitly, whereas Qt below applies its own.
        poco.setDepth(utils::kMaxJsonDepth);
        EXPECT_THROW(poco.parse(text), Poco::JSON::JSONException);

        QJsonParseError error;
        QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
        EXPECT_EQ(error.error, QJsonParseError::DeepNesting);
    }
    Poco::JSON::Parser poco;
    poco.setDepth(utils::kMaxJsonDepth);
    // The edge is tested exactly: kMaxJsonDepth levels pass and one more throws, so Poco counts
    // array levels as the bounded parse does.
    EXPECT_NO_THROW(poco.parse(arrays(utils::kMaxJsonDepth)));
    EXPECT_THROW(poco.parse(arrays(utils::kMaxJsonDepth + 1)), Poco::JSON::JSONException);
}
