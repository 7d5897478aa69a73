#pragma once

#include <grpcpp/client_context.h>
#include <grpcpp/support/status.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

namespace korvane::utils::grpc {

// How one client operation reports itself.
enum class EntryLog { None, Trace, StartEnd };
enum class NullResponse { Silent, Reported, Unchecked };
enum class StatusReport { StandardError, Logged, PrefixedError, PrefixedWarning, Silent };

inline constexpr std::chrono::milliseconds NO_DEADLINE{0};

struct CallSpec {
    EntryLog entry = EntryLog::None;
    NullResponse nullResponse = NullResponse::Silent;
    StatusReport status = StatusReport::StandardError;
    std::string_view logName;   // "Client::Operation" of the entry lines
    std::string_view nullName;  // "gRpcClient: " + nullName + ": arg response pointer is null"
    std::string_view nullText;  // when set, the whole null-response line instead
    std::string_view prefix;    // of the prefixed status lines
    std::chrono::milliseconds deadline = NO_DEADLINE;
};

namespace detail {
void logEntry(const CallSpec& spec, std::string_view phase);
void logNullResponse(const CallSpec& spec);
bool mapStatus(const CallSpec& spec, const ::grpc::Status& status);
void applyDeadline(::grpc::ClientContext& context, std::chrono::milliseconds deadline);
}  // namespace detail

// One blocking call of a client operation: entry line, null-response check before the lock,
// the client's mutex for the whole call, a fresh context with the operation's deadline, one
// attempt, and the status mapped to the result. rpc(context) makes the call.
//
// It only points to the client's mutex, held from the context's making to the status's mapping.
template <class Response, class Rpc>
bool call(std::mutex& mutex, const CallSpec& spec, Response* response, Rpc&& rpc) {
    if (spec.entry == EntryLog::Trace) detail::logEntry(spec, "");
    if (response == nullptr && spec.nullResponse != NullResponse::Unchecked) {
        if (spec.nullResponse == NullResponse::Reported) detail::logNullResponse(spec);
        return false;
    }
    if (spec.entry == EntryLog::StartEnd) detail::logEntry(spec, "start ");
    std::lock_guard<std::mutex> lock(mutex);
    ::grpc::ClientContext context;
    detail::applyDeadline(context, spec.deadline);
    const ::grpc::Status status = rpc(&context);
    if (spec.entry == EntryLog::StartEnd) detail::logEntry(spec, "end ");
    return detail::mapStatus(spec, status);
}

// One operation as a call of the stub's own member function with the request and response.
template <class Stub, class Request, class Response>
bool callStub(std::mutex& mutex, const CallSpec& spec, Stub& stub,
              ::grpc::Status (Stub::*method)(::grpc::ClientContext*, const Request&, Response*), const Request& request,
              Response* response) {
    return call(mutex, spec, response,
                [&](::grpc::ClientContext* context) { return (stub.*method)(context, request, response); });
}

// One call of a client operation over gRPC's callback API: a fresh context with the operation's
// deadline, one attempt, and `done` called once, on a gRPC thread, with the status mapped as
// call maps it and the response. start(context, request, response, onStatus) starts the call.
//
// The call owns its context, a copy of the request and the response until `done` has returned.
template <class Request, class Response, class Start>
void callLater(const CallSpec& spec, const Request& request, Start&& start,
               std::function<void(bool, const Response&)> done) {
    struct Call {
        ::grpc::ClientContext context;
        Request request;
        Response response;
    };
    auto call = std::make_shared<Call>();
    call->request = request;
    detail::applyDeadline(call->context, spec.deadline);
    start(&call->context, &call->request, &call->response,
          [spec, call, done = std::move(done)](::grpc::Status status) { done(detail::mapStatus(spec, status), call->response); });
}

}  // namespace korvane::utils::grpc
