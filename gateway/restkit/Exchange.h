#pragma once

#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/NameValueCollection.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace korvane::restkit {

// One incoming request, read and decoded.
struct Request {
    std::string method;  // upper case
    std::string path;    // percent-decoded, no query
    std::unordered_map<std::string, std::string> params;
    std::unordered_map<std::string, std::string> query;
    std::string queryString;  // as received
    Poco::Net::NameValueCollection headers;
    std::string body;
    std::string peerHost;  // the client's address, as the connection shows it
    bool slashEncoded = false;  // the path held an encoded "/" (%2F), decoded in path
};

// The answer the kit writes once the handlers are done.
struct Response {
    int32_t status = 200;
    std::unordered_map<std::string, std::string> headers{{"Content-Type", "application/json"}};
    std::string body;
    std::string streamFile;  // when set, the file's bytes are the body
    bool deleteAfterSend = true;

    void json(std::string text);
};

// A request target that does not decode, or a body shorter than its Content-Length.
struct MalformedRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The body did not arrive within its deadline.
struct BodyTimeout : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whether a request target's path holds an encoded "/" (%2F), which no route takes.
bool encodedSlash(std::string_view target);
// False when the body is longer than maxBodyBytes. Throws MalformedRequest and BodyTimeout.
bool readRequest(Poco::Net::HTTPServerRequest& in, std::size_t maxBodyBytes, Request& request);
// Never throws; a failure is logged.
void writeResponse(const Response& response, Poco::Net::HTTPServerResponse& out, bool headOnly);
void sendStreamFile(Poco::Net::HTTPServerResponse& out, const Response& response, bool headOnly);

}  // namespace korvane::restkit
