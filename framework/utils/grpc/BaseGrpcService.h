#pragma once

#include "korvane_datastructures_status.pb.h"

#include <google/protobuf/message.h>

#include <string>

namespace korvane::utils::grpc {

// Request and response logging shared by the gRPC service implementations. A service derives
// from its generated service class first and from this base second; every handler calls
// logRequest first and logResponse just before it returns, with its full signature as name.
// Lines go to the debug log at trace level as readable JSON, with every secret masked.
class BaseGrpcService {
public:
    explicit BaseGrpcService(bool logPayloads) : logPayloads(logPayloads) {}

    void logRequest(const std::string& name, const google::protobuf::Message& request) const;
    void logResponse(const std::string& name, const google::protobuf::Message& response) const;
    void logMessage(const std::string& prefix, const google::protobuf::Message& message) const;

    // The readable JSON form of the message with every secret masked; empty when the library
    // cannot print it.
    static std::string maskedJson(const google::protobuf::Message& message);

private:
    const bool logPayloads;
};

// Marks the status failed and sets the text of its error (created when absent); the other
// fields of the error and the extended status stay as they are.
void setStatusErrorText(proto::korvane::ds::status::RequestStatus* status, const std::string& text);

// As setStatusErrorText, then logs the text at error level.
void setStatusErrorTextAndLog(proto::korvane::ds::status::RequestStatus* status, const std::string& text);

}  // namespace korvane::utils::grpc
