#include "RecordText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korvane::util::json;
using korvane::testing::readRecord;

namespace {

// A record touching every reader kind, so the helpers are tested through fromJsonString.
struct Probe : JsonUtil {
    std::string text;
    int32_t small = 0;
    int64_t big = 0;
    double number = 0;
    bool flag = false;
    std::optional<int32_t> maybe;
    std::vector<std::string> words{"old"};
    std::vector<double> values;
    bool requireText = false;
    double written = 0;
    bool duplicate = false;

    void toJson(JsonValue& target, JsonAllocator& allocator) const override {
        target.SetObject();
        addNumber(target, allocator, "n", written);
        addString(target, allocator, "s", text);
        if (duplicate) addString(target, allocator, "s", text);
        addNumberArray(target, allocator, "v", values);
    }
    bool fromJson(const JsonValue& o, JsonErrors& e) override {
        bool r = readString(o, "text", text, e, requireText);
        r = readInt(o, "small", small, e, false) && r;
        r = readInt64(o, "big", big, e, false) && r;
        r = readNumber(o, "number", number, e, false) && r;
        r = readBool(o, "flag", flag, e, false) && r;
        r = readOptionalInt(o, "maybe", maybe, e) && r;
        r = readStringArray(o, "words", words, e, false) && r;
        return readNumberArray(o, "values", values, e, false) && r;
    }
};

}  // namespace

TEST(JsonUtil, DocumentErrorsNameTheParserMessageAndOffset) {
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"[]", "JSON root must be an object"},
        {"", "JSON parse error: The document is empty. (offset 0)"},
        {"{", "JSON parse error: Missing a name for object member. (offset 1)"},
        {"{} x", "JSON parse error: The document root must not be followed by other values. (offset 3)"},
        {"{\"a\":NaN}", "JSON parse error: Invalid value. (offset 5)"},
        {"{\"a\":1,}", "JSON parse error: Missing a name for object member. (offset 7)"},
    };
    for (const auto& c : cases) {
        const auto result = readRecord<Probe>(c.text);
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.error, c.error) << c.text;
    }
}

TEST(JsonUtil, ByteOrderMarkIsSkipped) {
    const auto result = readRecord<Probe>("\xEF\xBB\xBF{\"text\":\"x\"}");
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.record.text, "x");
}

TEST(JsonUtil, ReadersAcceptTheirKindAndNameEveryProblem) {
    struct Case {
        std::string body;
        bool ok;
        std::string error;
    } cases[] = {
        {R"({"small":3})", true, ""},
        {R"({"small":3.0})", false, "field 'small': expected integer"},
        {R"({"small":2147483648})", false, "field 'small': expected integer"},
        {R"({"big":2147483648})", true, ""},
        {R"({"big":1.5})", false, "field 'big': expected 64-bit integer"},
        {R"({"number":3,"flag":true})", true, ""},
        {R"({"number":"3"})", false, "field 'number': expected number"},
        {R"({"flag":1})", false, "field 'flag': expected boolean"},
        {R"({"text":5,"maybe":"x"})", false, "field 'text': expected string; field 'maybe': expected integer"},
        {R"({"words":["a",5,"c"]})", false, "field 'words': array element 1 expected string"},
        {R"({"words":"a"})", false, "field 'words': expected array"},
        {R"({"values":[1,"2"]})", false, "field 'values': array element 1 expected number"},
    };
    for (const auto& c : cases) {
        const auto result = readRecord<Probe>(c.body);
        EXPECT_EQ(result.ok, c.ok) << c.body;
        EXPECT_EQ(result.error, c.error) << c.body;
    }
    auto partial = readRecord<Probe>(R"({"words":["a",5,"c"],"number":-7})");
    EXPECT_EQ(partial.record.words, std::vector<std::string>{"a"});
    EXPECT_EQ(partial.record.number, -7);
    EXPECT_EQ(readRecord<Probe>(R"({"number":2.5})").record.number, 2.5);
    // An absent optional array is emptied; an absent scalar keeps its default.
    auto empty = readRecord<Probe>("{}");
    EXPECT_TRUE(empty.record.words.empty());
    EXPECT_FALSE(empty.record.maybe);
}

TEST(JsonUtil, RequiredMembersAndNonObjectValues) {
    Probe probe;
    probe.requireText = true;
    std::string error;
    EXPECT_FALSE(JsonUtil::fromJsonString(probe, "{}", &error));
    EXPECT_EQ(error, "field 'text': missing required field");

    // On a value that is no object every reader records one general entry.
    JsonDocument document;
    document.Parse("[1]");
    JsonErrors errors;
    std::string text;
    EXPECT_TRUE(JsonUtil::readString(document, "a", text, errors, false));
    EXPECT_FALSE(JsonUtil::readString(document, "a", text, errors, true));
    std::optional<bool> maybe;
    EXPECT_FALSE(JsonUtil::readOptionalBool(document, "a", maybe, errors));
    errors.addFieldError("x", "late");
    EXPECT_EQ(errors.generalErrors.size(), 3u);
    EXPECT_TRUE(errors.fieldErrors.size() == 1);
    EXPECT_EQ(errors.toString(), "field 'x': late; expected JSON object; expected JSON object; expected JSON object");
}

TEST(JsonUtil, StringsStopAtNulWhenReadAndKeepTheirLengthWhenWritten) {
    EXPECT_EQ(readRecord<Probe>(R"({"text":"ab\u0000cd"})").record.text, "ab");
    Probe probe;
    probe.text = std::string("ab\0cd", 5);
    EXPECT_EQ(JsonUtil::toJsonString(probe), R"({"n":0.0,"s":"ab\u0000cd","v":[]})");
}

TEST(JsonUtil, WritingNumbersDuplicatesAndNonFiniteValues) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {25, "25.0"},
        {0.1, "0.1"},
        {-7.25, "-7.25"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases) {
        Probe probe;
        probe.written = c.value;
        probe.values = {c.value, 1};
        EXPECT_EQ(JsonUtil::toJsonString(probe),
                  std::string("{\"n\":") + c.text + ",\"s\":\"\",\"v\":[" + c.text + ",1.0]}");
    }
    Probe twice;
    twice.duplicate = true;
    EXPECT_EQ(JsonUtil::toJsonString(twice), R"({"n":0.0,"s":"","s":"","v":[]})");
}

TEST(JsonUtil, DeepNestingAndOversizedTextsAreRefusedWithoutCrashing) {
    const std::string deep = "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    auto nested = readRecord<Probe>(deep);
    EXPECT_FALSE(nested.ok);
    EXPECT_EQ(nested.error, "JSON parse error: nested deeper than 64 levels (offset 68)");
    const std::string within = "{\"a\":" + std::string(63, '[') + std::string(63, ']') + "}";
    nested = readRecord<Probe>(within);
    EXPECT_TRUE(nested.ok) << nested.error;  // no member of interest
    const std::string unclosed = "{\"a\":" + std::string(500000, '[');
    EXPECT_FALSE(readRecord<Probe>(unclosed).ok);
    const std::string huge = "{\"text\":\"" + std::string(kMaxJsonDocumentBytes, 'x') + "\"}";
    const auto tooLarge = readRecord<Probe>(huge);
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_EQ(tooLarge.error.rfind("JSON document too large", 0), 0u) << tooLarge.error;
}
