#pragma once

#include <mutex>
#include <string_view>

#include <grpcpp/client_context.h>

#include "utils/grpc/ClientCall.h"
#include "utils/grpc/ClientDeadlines.h"

// The call spec of a touch-interface operation: its variants and the deadline of its row in
// the one deadline table.
template <class Service>
korvane::utils::grpc::CallSpec operationSpec(std::string_view rpc, korvane::utils::grpc::CallSpec spec = {}) {
    spec.deadline = korvane::utils::grpc::callDeadline(Service::service_full_name(), rpc);
    return spec;
}

// Variants of the plain operations: no entry line, a missing response refused silently, the
// status written to standard error.
template <class Service>
korvane::utils::grpc::CallSpec plainSpec(std::string_view rpc) {
    return operationSpec<Service>(rpc);
}

// Variants of the traced operations: a trace line, a missing response reported under nullName,
// the status written to standard error.
template <class Service>
korvane::utils::grpc::CallSpec tracedSpec(std::string_view rpc, std::string_view logName, std::string_view nullName) {
    korvane::utils::grpc::CallSpec spec;
    spec.entry = korvane::utils::grpc::EntryLog::Trace;
    spec.nullResponse = korvane::utils::grpc::NullResponse::Reported;
    spec.logName = logName;
    spec.nullName = nullName;
    return operationSpec<Service>(rpc, spec);
}

using korvane::utils::grpc::callStub;
