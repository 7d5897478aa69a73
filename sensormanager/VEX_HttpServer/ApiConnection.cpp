/*
 * Runs the request loop of one HTTP connection: it reads a request, lets the factory create a
 * handler, and repeats while the session may be kept alive. Malformed requests are answered with
 * 400 inside the loop. The connection factory hands the same parameters and handler factory to
 * each connection it creates.
 */
#include "VEX_HttpServer/ApiConnection.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPServerRequestImpl.h>
#include <Poco/Net/HTTPServerResponseImpl.h>
#include <Poco/Net/HTTPServerSession.h>
#include <Poco/Net/NetException.h>
#include <Poco/Timestamp.h>

#include <memory>

using Poco::Net::HTTPResponse;

ApiConnection::ApiConnection(const Poco::Net::StreamSocket& socket, Poco::Net::HTTPServerParams::Ptr serverParams,
                             Poco::Net::HTTPRequestHandlerFactory::Ptr handlers)
    : HTTPServerConnection(socket, serverParams, handlers), params(serverParams), factory(handlers) {}

// As Poco's HTTPServerConnection::run. A stopping server shuts the socket down (the base class
// hears of it), which ends the loop.
void ApiConnection::run() {
    // The session outlives the single requests, so its keep-alive flag carries over from one round
    // to the next.
    Poco::Net::HTTPServerSession session(socket(), params);
    while (session.hasMoreRequests()) {
        try {
            Poco::Net::HTTPServerResponseImpl response(session);
            // The constructor reads the request line and headers from the session, so the
            // exceptions for a malformed header come from here, before a handler exists.
            Poco::Net::HTTPServerRequestImpl request(response, session, params);
            response.setDate(Poco::Timestamp());
            response.setVersion(request.getVersion());
            response.setKeepAlive(params->getKeepAlive() && request.getKeepAlive() && session.canKeepAlive());
            std::unique_ptr<Poco::Net::HTTPRequestHandler> handler(factory->createRequestHandler(request));
            // The factory may already have set an error status; then the client is not invited to
            // send its body.
            if (request.getExpectContinue() && response.getStatus() == HTTPResponse::HTTP_OK) response.sendContinue();
            handler->handleRequest(request, response);
            // Asked again after the handler, which may have switched keep-alive off. SendJson does
            // so because the end of the connection marks the end of its body.
            session.setKeepAlive(params->getKeepAlive() && response.getKeepAlive() && session.canKeepAlive());
        } catch (const Poco::Net::NoMessageException&) {
            // The peer closed the connection without sending another request, so there is nobody
            // to answer.
            break;
        } catch (const Poco::Net::MessageException&) {
            sendErrorResponse(session, HTTPResponse::HTTP_BAD_REQUEST);
        } catch (const Poco::SyntaxException&) {
            // A Content-Length that is not a number.
            sendErrorResponse(session, HTTPResponse::HTTP_BAD_REQUEST);
        }
    }
}

ApiConnectionFactory::ApiConnectionFactory(Poco::Net::HTTPServerParams::Ptr serverParams,
                                           Poco::Net::HTTPRequestHandlerFactory::Ptr handlers)
    : params(std::move(serverParams)), factory(std::move(handlers)) {}

// Ownership of the new object passes to the calling Poco server.
Poco::Net::TCPServerConnection* ApiConnectionFactory::createConnection(const Poco::Net::StreamSocket& socket) {
    return new ApiConnection(socket, params, factory);
}
