#pragma once

#include <string>
#include <vector>

namespace korvane::dblayer {

// Whether a payload reads as the record that its name stores: each typed record of the settings
// store and the instrument's own records have a reader; any payload of another name is its
// caller's. Pure; callable from any thread.
bool payloadReadsAsItsRecord(const std::string& name, const std::string& payload);

// The names of the records that have a reader, in a fixed order.
std::vector<std::string> recordsWithAReader();

// The refusal of a write whose payload does not read as its record.
std::string unreadablePayloadText(const std::string& name);

}  // namespace korvane::dblayer
