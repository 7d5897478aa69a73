#pragma once

#include "restkit/HttpServer.h"
#include "restkit/Route.h"

#include <memory>
#include <vector>

namespace korvane::restkit {

// The kit's server over Poco's HTTP server; every request goes to a Router built at start.
class PocoHttpServer final : public HttpServer {
public:
    PocoHttpServer(ServerOptions options, std::vector<RouteDef> routes, MiddlewareChain beforeChain,
                   MiddlewareChain afterChain);
    ~PocoHttpServer() override;

    // Throws std::invalid_argument for a bad listen address, Poco's exception when it cannot listen.
    void start() override;
    void stop() override;
    bool isRunning() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace korvane::restkit
