#pragma once

#include <grpcpp/client_context.h>

#include <chrono>
#include <mutex>
#include <string>

#include "utils/grpc/ClientChannel.h"
#include "logging/Logger.h"
#include "utils/grpc/CheckStatus.h"

namespace korvane::clients {

inline const std::string BACKEND_TARGET = utils::grpc::backendTarget();
inline constexpr std::chrono::milliseconds NO_DEADLINE{0};

// One blocking call of a settings client: a trace line, a null reply refused before the
// lock, then the call under the client's mutex with its own context.
struct SettingsClientCall {
    std::mutex& mutex;
    const char* className;

    template <class Reply, class Rpc>
    bool run(const char* operation, const char* nullReplyText, Reply* reply, Rpc rpc,
             std::chrono::milliseconds deadline) {
        logging::logTrace() << className << "::" << operation;
        if (!reply) {
            logging::logError() << nullReplyText;
            return false;
        }
        std::lock_guard<std::mutex> lock(mutex);
        grpc::ClientContext context;
        if (deadline != NO_DEADLINE) context.set_deadline(std::chrono::system_clock::now() + deadline);
        return utils::grpc::checkStatus(rpc(&context));
    }
};

}  // namespace korvane::clients
