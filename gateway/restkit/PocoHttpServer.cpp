#include "restkit/PocoHttpServer.h"

#include "logging/Logger.h"
#include "restkit/Router.h"

#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/ServerSocket.h>

#include <stdexcept>

namespace korvane::restkit {

namespace {

constexpr int LISTEN_BACKLOG = 64;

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

}  // namespace

struct PocoHttpServer::Impl {
    ServerOptions options;
    std::vector<RouteDef> routes;
    MiddlewareChain beforeChain;
    MiddlewareChain afterChain;
    std::unique_ptr<Poco::Net::HTTPServer> server;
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
    const Poco::Timespan timeout(options.timeoutMs / 1000, (options.timeoutMs % 1000) * 1000);
    params->setTimeout(timeout);
    params->setKeepAliveTimeout(timeout);
    if (!options.serverName.empty()) params->setSoftwareVersion(options.serverName);
    Poco::Net::ServerSocket socket(listenSocketAddress(options.listenAddress), LISTEN_BACKLOG);
    Poco::Net::HTTPRequestHandlerFactory::Ptr factory =
        new Factory(Router(impl->routes, impl->beforeChain, impl->afterChain));
    impl->server = std::make_unique<Poco::Net::HTTPServer>(factory, socket, params);
    impl->server->start();
    logging::logInformation() << "PocoHttpServer: started on " << options.listenAddress;
}

void PocoHttpServer::stop() {
    if (!impl->server) return;
    logging::logInformation() << "PocoHttpServer: stopping";
    impl->server->stopAll(true);
    impl->server.reset();
    logging::logInformation() << "PocoHttpServer: stopped";
}

bool PocoHttpServer::isRunning() const { return impl->server != nullptr; }

}  // namespace korvane::restkit
