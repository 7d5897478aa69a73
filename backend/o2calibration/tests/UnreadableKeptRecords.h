#pragma once

// Kept oxygen records that do not read, each of a way a damaged or hostile file may hold text
// that protobuf's JSON reader alone would take: an Any of a well-known type with a further member
// (its fatal check), and 100 KB nested 50 000 lists deep behind a single-quoted member, behind an
// unquoted key, and in strict JSON (minutes of its time).

#include <string>
#include <vector>

namespace korvane::o2cal::test {

struct UnreadableKeptRecord {
    const char* name;
    std::string text;
};

inline std::vector<UnreadableKeptRecord> unreadableKeptRecords() {
    const int depth = 50000;
    const std::string deepResult = R"("result": {"calib_data": {"@type": "type.googleapis.com/google.protobuf.Value", "value": )" +
                                   std::string(depth, '[') + std::string(depth, ']') + "}}}";
    const std::string settings = R"({"slope": 0.97, "t90": 45})";
    return {
        {"AnAnyWithAFurtherMember",
         R"({"settings":{},"result":{"calibData":{"@type":"type.googleapis.com/google.protobuf.Int32Value","value":1,"b":2}}})"},
        {"DeepBehindASingleQuote", "{'settings': " + settings + ", " + deepResult},
        {"DeepBehindAnUnquotedKey", "{settings: " + settings + ", " + deepResult},
        {"DeepAndStrict", "{\"settings\": " + settings + ", " + deepResult},
    };
}

}  // namespace korvane::o2cal::test
