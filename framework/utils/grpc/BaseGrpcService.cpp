/*
 * Supplies the logging and failure reporting behind the serve and forward templates. A message
 * passes from logMessage through masking to JSON and is then cut to length before it reaches the
 * trace log. Failures end up either in a RequestStatus or in a gRPC status, and are logged as
 * errors on both ways.
 */
#include "utils/grpc/BaseGrpcService.h"

#include "datastructures/ProtoJson.h"
#include "logging/Logger.h"
#include "utils/grpc/MaskedJsonPrinter.h"
#include "utils/grpc/PayloadMasking.h"

#include <Poco/Message.h>

#include <memory>

namespace korvane::utils::grpc {

void BaseGrpcService::logRequest(const std::string& name, const google::protobuf::Message& request) const {
    logMessage(name + " Request: ", request);
}

void BaseGrpcService::logResponse(const std::string& name, const google::protobuf::Message& response) const {
    logMessage(name + " Response: ", response);
}

void BaseGrpcService::logMessage(const std::string& prefix, const google::protobuf::Message& message) const {
    auto& logger = logging::Logger::instance();
    // Checked before any JSON is built, so calls cost no printing while trace logging is off.
    if (!logPayloads || !logger.enabled(Poco::Message::PRIO_TRACE)) return;

    auto summarised = printMaskedReadableJson(message, MAX_LOGGED_REPEATED);
    // When the summarising printer gives nothing, maskedJson supplies the text, without a limit on
    // repeated fields; cutPayload still bounds it.
    logger.trace(prefix + cutPayload(summarised ? std::move(*summarised) : maskedJson(message)));
}

std::string BaseGrpcService::cutPayload(std::string text) {
    if (text.size() <= MAX_LOGGED_PAYLOAD) return text;
    const std::size_t length = text.size();
    // Steps back while the first dropped byte is a UTF-8 continuation byte. With a three-byte
    // character at 4095 to 4097, end goes from 4096 to 4095 and the whole character is left out.
    std::size_t end = MAX_LOGGED_PAYLOAD;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // whole characters only
    text.resize(end);
    return text + "... (cut, " + std::to_string(length) + " bytes in all)";
}

std::string BaseGrpcService::maskedJson(const google::protobuf::Message& message) {
    if (auto json = printMaskedReadableJson(message)) return std::move(*json);
    // Shapes the walker leaves alone go through the library on a masked copy.
    if (!mayHoldSecrets(*message.GetDescriptor()))
        return datastructures::messageToJson(message, datastructures::JsonForm::Readable).value_or("");
    // Masking overwrites fields, so it works on a copy: the caller's message is the live request
    // or response and must keep its values.
    std::unique_ptr<google::protobuf::Message> masked(message.New());
    masked->CopyFrom(message);
    maskSecrets(*masked);
    return datastructures::messageToJson(*masked, datastructures::JsonForm::Readable).value_or("");
}

namespace {
// The same words the gRPC library uses when a handler throws.
const std::string UNKNOWN_EXCEPTION_TEXT = "Unexpected error in RPC handling";
}

// Call it only while an exception is being handled: the bare throw rethrows that exception to find
// its type, and without one it ends the program.
std::string currentExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        // An empty what() is replaced as well, so a failure does not carry an empty text.
        return *e.what() ? e.what() : UNKNOWN_EXCEPTION_TEXT;
    } catch (...) {
        return UNKNOWN_EXCEPTION_TEXT;
    }
}

::grpc::Status BaseGrpcService::failedCall(const std::string& text, ::grpc::StatusCode code) {
    // Used for responses that have no RequestStatus, where the gRPC status is the only place for
    // the text.
    logging::logError() << text;
    return ::grpc::Status(code, text);
}

void setStatusErrorText(proto::korvane::ds::status::RequestStatus* status, const std::string& text) {
    status->set_successfull(false);
    status->mutable_error()->set_text(text);
}

void setStatusErrorTextAndLog(proto::korvane::ds::status::RequestStatus* status, const std::string& text) {
    setStatusErrorText(status, text);
    logging::logError() << text;
}

}  // namespace korvane::utils::grpc
