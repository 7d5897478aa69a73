/*
 * Cuts each line at fixed key texts, without a JSON parser, and leaves the request as text until
 * recordedRequest() turns it into a message.
 */
#pragma once

// Reads the calls that korvane-keystone-sim recorded, one JSON line each.
#include <google/protobuf/util/json_util.h>

#include <fstream>
#include <string>
#include <vector>

namespace korvane::sim::keystone::test {

struct RecordedCall {
    std::string rpc;
    std::string requestJson;
};

inline std::vector<RecordedCall> recordedCalls(const std::string& path) {
    std::vector<RecordedCall> calls;
    std::ifstream in(path);
    const std::string rpcKey = R"({"rpc":")";
    const std::string requestKey = R"(","request":)";
    for (std::string line; std::getline(in, line);) {
        const auto rpcEnd = line.find(requestKey);
        // Lines of another shape are skipped; a file that cannot be opened gives an empty list.
        if (line.rfind(rpcKey, 0) != 0 || rpcEnd == std::string::npos) continue;
        const auto requestStart = rpcEnd + requestKey.size();
        // From {"rpc":"ResetDevice","request":{}} this takes "ResetDevice" and "{}"; the final
        // minus one drops the outer closing brace.
        calls.push_back({line.substr(rpcKey.size(), rpcEnd - rpcKey.size()),
                         line.substr(requestStart, line.size() - requestStart - 1)});
    }
    return calls;
}

// The recorded request parsed back into its message.
template <class Message>
Message recordedRequest(const RecordedCall& call) {
    Message message;
    google::protobuf::util::JsonStringToMessage(call.requestJson, &message);
    return message;
}

}  // namespace korvane::sim::keystone::test
