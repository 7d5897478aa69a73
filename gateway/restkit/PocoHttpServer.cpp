#include "restkit/PocoHttpServer.h"

#include "httpserver/GatedHttpServer.h"
#include "logging/Logger.h"
#include "restkit/JsonHelpers.h"
#include "restkit/Router.h"

#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/ServerSocket.h>

#include <stdexcept>

namespace korvane::restkit {

namespace {

// Connections not yet accepted: room for the clients a busy instrument serves connecting at once
// (one refused at a full backlog tries again only a second later).
constexpr int LISTEN_BACKLOG = 512;

class Handler final : public Poco::Net::HTTPRequestHandler {
public:
    explicit Handler(const Router& router) : router(router) {}
    void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override {
        router.dispatch(request, response);
    }

private:
    const Router& router;
};

class Factory final : public Poco::Net::HTTPRequestHandlerFactory {
public:
    explicit Factory(Router router) : router(std::move(router)) {}
    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override {
        return new Handler(router);
    }

private:
    Router router;
};

// Host and port of "host:port", split at the first colon; the port is read as std::stoi does.
Poco::Net::SocketAddress listenSocketAddress(const std::string& address) {
    const auto colon = address.find(':');
    if (colon == std::string::npos)
        throw std::invalid_argument("PocoHttpServer: listen address must be host:port, got '" + address + "'");
    int port = 0;
    try {
        port = std::stoi(address.substr(colon + 1));
    } catch (const std::logic_error&) {
        throw std::invalid_argument("PocoHttpServer: invalid port in listen address '" + address + "'");
    }
    if (port < 1 || port > 65535)
        throw std::invalid_argument("PocoHttpServer: port out of range in listen address '" + address + "'");
    return Poco::Net::SocketAddress(address.substr(0, colon), static_cast<Poco::UInt16>(port));
}

Poco::Timespan milliseconds(int32_t ms) { return Poco::Timespan(ms / 1000, (ms % 1000) * 1000); }

}  // namespace

struct PocoHttpServer::Impl {
    ServerOptions options;
    std::vector<RouteDef> routes;
    MiddlewareChain beforeChain;
    MiddlewareChain afterChain;
    std::unique_ptr<httpserver::GatedHttpServer> server;
};

PocoHttpServer::PocoHttpServer(ServerOptions options, std::vector<RouteDef> routes, MiddlewareChain beforeChain,
                               MiddlewareChain afterChain)
    : HttpServer(options),
      impl(new Impl{std::move(options), std::move(routes), std::move(beforeChain), std::move(afterChain), nullptr}) {}

PocoHttpServer::~PocoHttpServer() { stop(); }

void PocoHttpServer::start() {
    if (impl->server) {
        logging::logWarning() << "PocoHttpServer: already started";
        return;
    }
    const ServerOptions& options = impl->options;
    Poco::Net::HTTPServerParams::Ptr params = new Poco::Net::HTTPServerParams;
    params->setMaxQueued(options.maxQueued);
    params->setMaxThreads(options.maxThreads);
    params->setKeepAlive(true);
    const Poco::Timespan timeout = milliseconds(options.timeoutMs);
    params->setTimeout(timeout);
    params->setKeepAliveTimeout(timeout);
    // A worker thread that was busy when the server stopped misses the stop's wake-up and ends
    // only after this idle time.
    params->setThreadIdleTime(Poco::Timespan(1, 0));
    if (!options.serverName.empty()) params->setSoftwareVersion(options.serverName);
    Poco::Net::ServerSocket socket(listenSocketAddress(options.listenAddress), LISTEN_BACKLOG);
    Poco::Net::HTTPRequestHandlerFactory::Ptr factory =
        new Factory(Router(impl->routes, impl->beforeChain, impl->afterChain));
    httpserver::GateSettings gate;
    gate.headTimeout = milliseconds(options.headTimeoutMs);
    gate.bodyTimeout = milliseconds(options.bodyTimeoutMs);
    gate.badRequestContentType = "application/json";
    gate.badRequestBody = errorBody("bad_request");
    impl->server = std::make_unique<httpserver::GatedHttpServer>(factory, socket, params, gate);
    impl->server->start();
    logging::logInformation() << "PocoHttpServer: started on " << options.listenAddress;
}

void PocoHttpServer::stop() {
    if (!impl->server) return;
    logging::logInformation() << "PocoHttpServer: stopping";
    impl->server->stop();
    impl->server.reset();
    logging::logInformation() << "PocoHttpServer: stopped";
}

bool PocoHttpServer::isRunning() const { return impl->server != nullptr; }

}  // namespace korvane::restkit
