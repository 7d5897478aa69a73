/*
 * Opens the log once, for appending, then writes and flushes each call under a mutex, so that
 * calls recorded at the same time cannot mix their lines.
 */
#include "CallRecorder.h"

#include <google/protobuf/util/json_util.h>

namespace korvane::sim::sysgov {

CallRecorder::CallRecorder(const std::string& path) {
    if (!path.empty()) out.open(path, std::ios::app);
}

void CallRecorder::record(const std::string& rpc, const google::protobuf::Message& request) {
    if (!out.is_open()) return;
    google::protobuf::util::JsonPrintOptions options;
    options.preserve_proto_field_names = true;
    std::string json;
    // A request that cannot be converted is still logged, with an empty object.
    if (!google::protobuf::util::MessageToJsonString(request, &json, options).ok()) json = "{}";
    std::lock_guard<std::mutex> lock(mutex);
    out << R"({"rpc":")" << rpc << R"(","request":)" << json << "}\n";
    out.flush();
}

}  // namespace korvane::sim::sysgov
