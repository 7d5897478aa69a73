#pragma once

#include "CliOptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace proto::korvane::ds::common {
class CmdExeStatus;
}

namespace korvane::wirecli {

using Bytes = std::vector<uint8_t>;

// The builder's answer for payload values it refuses: one byte 0x01, which no request equals.
inline Bytes rejectionMarker() { return Bytes{0x01}; }
inline bool isRejection(const Bytes& request) { return request.size() == 1 && request[0] == 0x01; }

// The request payload of the command from the six payload values, or the rejection marker.
Bytes buildRequest(const CliOptions& options);
// Decodes the answer by its own command code into the record and returns the record as JSON.
std::string decodeReply(uint16_t answerCode, const Bytes& payload, proto::korvane::ds::common::CmdExeStatus& record,
                        bool debug);
// The record in the command line's JSON form.
std::string toJson(const proto::korvane::ds::common::CmdExeStatus& record);

}  // namespace korvane::wirecli
