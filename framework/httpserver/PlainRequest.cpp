#include "httpserver/PlainRequest.h"

#include <Poco/Net/HTTPChunkedStream.h>
#include <Poco/Net/HTTPFixedLengthStream.h>
#include <Poco/Net/HTTPStream.h>
#include <Poco/Net/NetException.h>

#include <string>

namespace korvane::httpserver {

namespace {

// A client that reset its connection has no address left to tell.
Poco::Net::SocketAddress clientOf(Poco::Net::HTTPServerSession& session) {
    try {
        return session.clientAddress();
    } catch (const Poco::Net::NetException& e) {
        throw ClientGoneException(e.displayText());
    }
}

}  // namespace

POCO_IMPLEMENT_EXCEPTION(ClientGoneException, Poco::Net::NetException, "The client closed its connection")

PlainRequest::PlainRequest(const PlainHead& head, Poco::Net::HTTPServerResponse& response,
                           Poco::Net::HTTPServerSession& session, const Poco::Net::HTTPServerParams::Ptr& params)
    : session(session),
      answer(response),
      params(params),
      secureSocket(session.socket().secure()),
      client(clientOf(session)) {
    setMethod(std::string(head.method));
    setURI(std::string(head.uri));
    setVersion(std::string(head.version));
    // The collection copies what it is given: the texts it is given from are the thread's own,
    // kept for the next request, so that a long field (a token) is not copied twice.
    thread_local std::string fieldName, fieldValue;
    for (const auto& [name, value] : head.fields) {
        fieldName.assign(name);
        fieldValue.assign(value);
        add(fieldName, fieldValue);
    }
}

std::istream& PlainRequest::stream() {
    if (body) return *body;
    if (getChunkedTransferEncoding()) body = std::make_unique<Poco::Net::HTTPChunkedInputStream>(session);
    else if (hasContentLength()) body = std::make_unique<Poco::Net::HTTPFixedLengthInputStream>(session, getContentLength64());
    else if (getMethod() == HTTP_GET || getMethod() == HTTP_HEAD || getMethod() == HTTP_DELETE)
        body = std::make_unique<Poco::Net::HTTPFixedLengthInputStream>(session, 0);
    else body = std::make_unique<Poco::Net::HTTPInputStream>(session);
    return *body;
}

const Poco::Net::SocketAddress& PlainRequest::serverAddress() const {
    if (!server) server.emplace(session.serverAddress());
    return *server;
}

}  // namespace korvane::httpserver
