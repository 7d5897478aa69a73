#pragma once

#include "json/JsonUtil.h"

#include <string>

namespace korvane::testing {

// A record read from text, with the error text of the read.
template <typename Record>
struct ReadResult {
    Record record;
    bool ok = false;
    std::string error;
};

template <typename Record>
ReadResult<Record> readRecord(const std::string& text) {
    ReadResult<Record> result;
    result.ok = util::json::JsonUtil::fromJsonString(result.record, text, &result.error);
    return result;
}

}  // namespace korvane::testing
