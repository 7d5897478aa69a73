#pragma once

#include <grpcpp/client_context.h>

#include <chrono>
#include <mutex>
#include <string>

#include "utils/grpc/ClientChannel.h"
#include "utils/grpc/ClientCall.h"

namespace korvane::clients {

inline const std::string BACKEND_TARGET = utils::grpc::backendTarget();
using utils::grpc::NO_DEADLINE;

// One blocking call of a settings client through the one call step: a trace line, a null reply
// refused with its own line before the lock, then the call under the client's mutex.
//
// It only points to the client's mutex and class name, for the one call it runs.
struct SettingsClientCall {
    std::mutex& mutex;
    const char* className;

    template <class Reply, class Rpc>
    bool run(const char* operation, const char* nullReplyText, Reply* reply, Rpc rpc,
             std::chrono::milliseconds deadline) {
        const std::string logName = std::string(className) + "::" + operation;
        utils::grpc::CallSpec spec;
        spec.entry = utils::grpc::EntryLog::Trace;
        spec.nullResponse = utils::grpc::NullResponse::Reported;
        spec.logName = logName;
        spec.nullText = nullReplyText;
        spec.deadline = deadline;
        return utils::grpc::call(mutex, spec, reply, rpc);
    }
};

}  // namespace korvane::clients
