/*
 * Carries out the parts of a client call that follow its CallSpec and not its message types: the
 * log lines, the deadline, and turning a status into true or false. The header's templates call
 * these functions around the rpc, and nothing here keeps state between calls.
 */
#include "ClientCall.h"

#include "CheckStatus.h"
#include "logging/Logger.h"

namespace korvane::utils::grpc::detail {

void logEntry(const CallSpec& spec, std::string_view phase) {
    if (phase.empty()) {
        logging::logTrace() << spec.logName;
    } else {
        logging::logInformation() << phase << spec.logName;
    }
}

void logNullResponse(const CallSpec& spec) {
    if (!spec.nullText.empty()) {
        logging::logError() << spec.nullText;
        return;
    }
    logging::logError() << "gRpcClient: " << spec.nullName << ": arg response pointer is null";
}

bool mapStatus(const CallSpec& spec, const ::grpc::Status& status) {
    // An OK status returns before the switch, so no report setting writes a line for a successful
    // call.
    if (status.ok()) return true;
    const int code = static_cast<int>(status.error_code());
    switch (spec.status) {
        case StatusReport::StandardError: return checkStatus(status);
        case StatusReport::Logged:
            logging::logError() << "helperFn_handle_grpc_status::" << code << ": " << status.error_message();
            break;
        case StatusReport::PrefixedError:
            logging::logError() << spec.prefix << code << ": " << status.error_message();
            break;
        case StatusReport::PrefixedWarning:
            logging::logWarning() << spec.prefix << code << ": " << status.error_message();
            break;
        case StatusReport::Silent: break;
    }
    return false;
}

void applyDeadline(::grpc::ClientContext& context, std::chrono::milliseconds deadline) {
    // The limit is a point in time counted from here. As call takes the mutex first, waiting for
    // it uses up none of the deadline.
    if (deadline != NO_DEADLINE) context.set_deadline(std::chrono::system_clock::now() + deadline);
}

}  // namespace korvane::utils::grpc::detail
