#pragma once

#include <google/protobuf/message.h>

#include <fstream>
#include <mutex>
#include <string>

namespace korvane::sim::sysgov {

// Appends one JSON line per call: {"rpc": name, "request": the request as protobuf JSON
// with the declared field names}. Records nothing without a file.
class CallRecorder {
public:
    explicit CallRecorder(const std::string& path);
    void record(const std::string& rpc, const google::protobuf::Message& request);

private:
    std::mutex mutex;
    std::ofstream out;
};

}  // namespace korvane::sim::sysgov
