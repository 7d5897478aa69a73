// The one reader of protobuf JSON from outside, over a message that holds an Any
// (google.protobuf.Option: a name and an Any value).
#include "utils/ProtoJsonReader.h"

#include <google/protobuf/stubs/common.h>
#include <google/protobuf/type.pb.h>
#include <google/protobuf/util/json_util.h>
#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace korvane;

namespace {

// A bare member without braces, so that the tests can put other members before or after it.
const std::string kInt32 = "\"@type\": \"type.googleapis.com/google.protobuf.Int32Value\"";

// Inserts the value as raw JSON, unquoted and unescaped, so a caller can pass malformed text on
// purpose.
std::string option(const std::string& value) { return "{\"name\": \"n\", \"value\": " + value + "}"; }

// Builds an Any holding a Value made of nested empty lists; a depth of 2 gives "value": [[]].
std::string deepValue(std::size_t depth) {
    return "{\"@type\": \"type.googleapis.com/google.protobuf.Value\", \"value\": " + std::string(depth, '[') +
           std::string(depth, ']') + "}";
}

}  // namespace

// The library is built with exceptions: its fatal check on an Any of a well-known type with a
// further member throws, which the reader contains. Should a build of it abort instead, this fails.
TEST(ProtoJsonReader, ProtobufsFatalCheckThrows) {
    // The text passed has the form {"name": "n", "value": {"@type": ..., "value": 1, "b": 2}},
    // where "b" is the further member.
    google::protobuf::Option message;
    EXPECT_THROW((void)google::protobuf::util::JsonStringToMessage(option("{" + kInt32 + ", \"value\": 1, \"b\": 2}"),
                                                                   &message),
                 google::protobuf::FatalException);
}

// The contained check is told in the read's result alone: protobuf's log line of it is dropped,
// while one outside the reader still reaches the log.
TEST(ProtoJsonReader, TheContainedCheckWritesNoLogLine) {
    google::protobuf::Option message;
    ::testing::internal::CaptureStderr();
    const auto read = utils::readProtoJson(option("{" + kInt32 + ", \"value\": 1, \"b\": 2}"), message);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The reason must still carry the check's text, so dropping the log line loses nothing for the
    // caller.
    EXPECT_NE(read.why.find("CHECK failed"), std::string::npos) << read.why;
    ::testing::internal::CaptureStderr();
    // Has to run after the read above: a log handler that the reader left muted would show up here
    // as an empty capture.
    EXPECT_THROW((void)google::protobuf::util::JsonStringToMessage(option("{" + kInt32 + ", \"value\": 1, \"b\": 2}"),
                                                                   &message),
                 google::protobuf::FatalException);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("CHECK failed"), std::string::npos);
}

// Runs each text through the reader over a message that already holds a name. A text that reads
// must yield the number 7; any other must give a reason containing the expected part and leave the
// message empty.
TEST(ProtoJsonReader, ReadsStrictJsonAndRefusesEveryOtherTextWithTheMessageCleared) {
    // One leading byte-order mark is skipped, but a second one or one after white space is an
    // error. In the two "deep behind" rows the syntax fault comes before the nest and must be the
    // reason given; only the strict deep row gets as far as the limit of 64 levels.
    const struct {
        const char* name;
        std::string text;
        const char* why;  // nullptr: the text reads
    } cases[] = {
        {"strict", option("{" + kInt32 + ", \"value\": 7}"), nullptr},
        {"members in another order", option("{\"value\": 7, " + kInt32 + "}"), nullptr},
        {"a leading byte-order mark", "\xEF\xBB\xBF" + option("{" + kInt32 + ", \"value\": 7}"), nullptr},
        {"a byte-order mark after white space", " \xEF\xBB\xBF" + option("{" + kInt32 + ", \"value\": 7}"),
         "Invalid value."},
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + option("{" + kInt32 + ", \"value\": 7}"),
         "Expected a value."},
        {"an Int32Value with a further member", option("{" + kInt32 + ", \"value\": 1, \"b\": 2}"), "CHECK failed"},
        {"an Int32Value with its value twice", option("{" + kInt32 + ", \"value\": 1, \"value\": 2}"), "CHECK failed"},
        {"a Duration with a further member",
         option("{\"@type\": \"type.googleapis.com/google.protobuf.Duration\", \"value\": \"1s\", \"b\": 2}"),
         "CHECK failed"},
        {"a Value with a further member",
         option("{\"@type\": \"type.googleapis.com/google.protobuf.Value\", \"value\": 1, \"b\": 2}"), "CHECK failed"},
        {"an Any within the Any",
         option("{\"@type\": \"type.googleapis.com/google.protobuf.Any\", \"value\": {" + kInt32 +
                ", \"value\": 1, \"b\": 2}}"),
         "CHECK failed"},
        {"single quotes", "{'name': 'n'}", "Missing a name for object member."},
        {"an unquoted key", "{name: \"n\"}", "Missing a name for object member."},
        {"a raw control character", "{\"name\": \"a\tb\"}", "Invalid escape character in string."},
        {"a trailing comma", "{\"name\": \"n\",}", "Missing a name for object member."},
        {"bytes that are no UTF-8", "{\"name\": \"Caf\xe9\"}", "Invalid encoding in string."},
        {"deep behind a single quote", "{'x': 1, \"value\": " + deepValue(50000) + "}", "Missing a name"},
        {"deep behind an unquoted key", "{x: 1, \"value\": " + deepValue(50000) + "}", "Missing a name"},
        {"deep and strict", option(deepValue(50000)), "nested deeper than 64 levels"},
        {"an unknown key", "{\"name\": \"n\", \"other\": 1}", "Cannot find field."},
        {"empty", "", "The document is empty."},
    };
    for (const auto& c : cases) {
        google::protobuf::Option message;
        // Gives the message some content, so that the size check at the end can tell a cleared
        // message from one that was never touched.
        message.set_name("before");
        const auto started = std::chrono::steady_clock::now();
        const utils::ProtoJsonRead read = utils::readProtoJson(c.text, message);
        // The limit applies to each row, but it matters most for the nests of 50000 levels, which
        // must be refused without long work.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100)) << c.name;
        if (!c.why) {
            EXPECT_TRUE(read) << c.name << ": " << read.why;
            google::protobuf::Int32Value value;
            // Rows without a reason share this check, so a new readable row also has to hold an
            // Int32Value of 7.
            EXPECT_TRUE(message.value().UnpackTo(&value)) << c.name;
            EXPECT_EQ(value.value(), 7) << c.name;
            continue;
        }
        EXPECT_FALSE(read) << c.name;
        EXPECT_NE(read.why.find(c.why), std::string::npos) << c.name << ": " << read.why;
        // A size of zero means that no field is set, so neither "before" nor anything parsed ahead
        // of the error may remain.
        EXPECT_EQ(message.ByteSizeLong(), 0u) << c.name << ": " << message.DebugString();
    }
}

TEST(ProtoJsonReader, UnknownKeysAreIgnoredOnRequest) {
    google::protobuf::Option message;
    // The unknown member holds an object with a list, so a whole nested value has to be skipped
    // and not just a plain number.
    EXPECT_TRUE(utils::readProtoJson("{\"name\": \"n\", \"other\": {\"a\": [1]}}", message, utils::UnknownFields::Ignore));
    EXPECT_EQ(message.name(), "n");
    // Ignoring unknown keys does not extend to a further member beside a well-known type in an
    // Any. The same message is used again on purpose: it still holds "n" from the first read, and
    // the failure must clear it.
    const auto fatal = utils::readProtoJson(option("{" + kInt32 + ", \"value\": 1, \"b\": 2}"), message,
                                            utils::UnknownFields::Ignore);
    EXPECT_FALSE(fatal);
    EXPECT_TRUE(message.name().empty());
}
