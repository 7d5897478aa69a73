#pragma once

#include "korvane_datastructures_status.pb.h"
#include "utils/grpc/TextFieldCheck.h"

#include <google/protobuf/message.h>
#include <grpcpp/support/status.h>

#include <string>
#include <type_traits>
#include <utility>

namespace korvane::utils::grpc {

void setStatusErrorTextAndLog(proto::korvane::ds::status::RequestStatus* status, const std::string& text);

// The text of the exception being handled: what() of a standard exception, else a fixed text.
std::string currentExceptionText();

// Request and response logging shared by the gRPC service implementations. A service derives
// from its generated service class first and from this base second, and every handler is one
// call of serve with its full signature as name:
//
//     ::grpc::Status ThingServiceImpl::GetThing(::grpc::ServerContext*, const Id* request, Thing* response) {
//         return serve(__PRETTY_FUNCTION__, request, response, [&] { store->GetThing(*request, response); });
//     }
//
// Lines go to the debug log at trace level as readable JSON, with every secret masked, a large
// repeated field summarised and a payload longer than 4 KiB cut.
class BaseGrpcService {
public:
    explicit BaseGrpcService(bool logPayloads) : logPayloads(logPayloads) {}

    // Logs the request, runs body, logs the response and answers OK. A request with a NUL
    // character in a text field is refused before body runs, as a failure naming the field (a
    // response without a RequestStatus: INVALID_ARGUMENT). An exception that body
    // throws becomes the response's failed RequestStatus (the response itself or its status
    // field) with the exception's text, logged at error level; a response without a
    // RequestStatus is answered with the gRPC status INTERNAL and that text instead.
    template <class Request, class Response, class Body>
    ::grpc::Status serve(const std::string& signature, const Request* request, Response* response,
                         Body&& body) const {
        return serveLogged(signature + " Request: ", signature + " Response: ", request, response,
                           std::forward<Body>(body));
    }

    // As serve, for the front ends whose lines read "<Class>::<Rpc> request: " and
    // "<Class>::<Rpc> response: "; name is "<Class>::<Rpc>".
    template <class Request, class Response, class Body>
    ::grpc::Status serveAs(const std::string& name, const Request* request, Response* response, Body&& body) const {
        return serveLogged(name + " request: ", name + " response: ", request, response, std::forward<Body>(body));
    }

    // As serve and serveAs, for the services whose handlers catch nothing: an exception that body
    // throws leaves the handler after the request line, and the gRPC library answers the call with
    // UNKNOWN "Unexpected error in RPC handling"; no response line is logged.
    template <class Request, class Response, class Body>
    ::grpc::Status forward(const std::string& signature, const Request* request, Response* response,
                           Body&& body) const {
        return forwardLogged(signature + " Request: ", signature + " Response: ", request, response,
                             std::forward<Body>(body));
    }
    template <class Request, class Response, class Body>
    ::grpc::Status forwardAs(const std::string& name, const Request* request, Response* response,
                             Body&& body) const {
        return forwardLogged(name + " request: ", name + " response: ", request, response,
                             std::forward<Body>(body));
    }

    void logRequest(const std::string& name, const google::protobuf::Message& request) const;
    void logResponse(const std::string& name, const google::protobuf::Message& response) const;
    void logMessage(const std::string& prefix, const google::protobuf::Message& message) const;

    // The readable JSON form of the message with every secret masked; empty when the library
    // cannot print it.
    static std::string maskedJson(const google::protobuf::Message& message);

    // A logged payload keeps its first MAX_LOGGED_PAYLOAD bytes (whole UTF-8 characters) and
    // notes its full length.
    static constexpr std::size_t MAX_LOGGED_PAYLOAD = 4096;
    // A logged repeated field shows its first MAX_LOGGED_REPEATED entries and its count.
    static constexpr int MAX_LOGGED_REPEATED = 8;
    static std::string cutPayload(std::string text);

private:
    template <class Request, class Response, class Body>
    ::grpc::Status serveLogged(const std::string& requestPrefix, const std::string& responsePrefix,
                               const Request* request, Response* response, Body&& body) const {
        logMessage(requestPrefix, *request);
        ::grpc::Status answer = ::grpc::Status::OK;
        if (const auto field = textFieldHoldingNul(*request)) {
            answer = reportFailure(response, "Text field \"" + *field + "\" holds a NUL character",
                                   ::grpc::StatusCode::INVALID_ARGUMENT);
        } else {
            try {
                std::forward<Body>(body)();
            } catch (...) {
                answer = reportFailure(response, currentExceptionText());
            }
        }
        logMessage(responsePrefix, *response);
        return answer;
    }

    template <class Request, class Response, class Body>
    ::grpc::Status forwardLogged(const std::string& requestPrefix, const std::string& responsePrefix,
                                 const Request* request, Response* response, Body&& body) const {
        logMessage(requestPrefix, *request);
        ::grpc::Status answer = ::grpc::Status::OK;
        if (const auto field = textFieldHoldingNul(*request))
            answer = reportFailure(response, "Text field \"" + *field + "\" holds a NUL character",
                                   ::grpc::StatusCode::INVALID_ARGUMENT);
        else
            std::forward<Body>(body)();
        logMessage(responsePrefix, *response);
        return answer;
    }

    template <class Response, class = void>
    struct CarriesStatus : std::false_type {};
    template <class Response>
    struct CarriesStatus<Response, std::void_t<decltype(std::declval<Response&>().mutable_status())>>
        : std::is_same<decltype(std::declval<Response&>().mutable_status()),
                       proto::korvane::ds::status::RequestStatus*> {};

    template <class Response>
    static ::grpc::Status reportFailure(Response* response, const std::string& text,
                                        ::grpc::StatusCode code = ::grpc::StatusCode::INTERNAL) {
        if constexpr (std::is_same_v<Response, proto::korvane::ds::status::RequestStatus>) {
            setStatusErrorTextAndLog(response, text);
        } else if constexpr (CarriesStatus<Response>::value) {
            setStatusErrorTextAndLog(response->mutable_status(), text);
        } else {
            return failedCall(text, code);
        }
        return ::grpc::Status::OK;
    }
    static ::grpc::Status failedCall(const std::string& text, ::grpc::StatusCode code);

    const bool logPayloads;
};

// Marks the status failed and sets the text of its error (created when absent); the other
// fields of the error and the extended status stay as they are.
void setStatusErrorText(proto::korvane::ds::status::RequestStatus* status, const std::string& text);

// As setStatusErrorText, then logs the text at error level.
void setStatusErrorTextAndLog(proto::korvane::ds::status::RequestStatus* status, const std::string& text);

}  // namespace korvane::utils::grpc
