#pragma once

#include <cstdint>
#include <string>

namespace korvane::restkit {

struct ServerOptions {
    std::string listenAddress = "127.0.0.1:9090";
    int32_t maxQueued = 64;
    int32_t maxThreads = 8;
    int32_t timeoutMs = 5000;  // each read and write; also how long an idle keep-alive connection is kept
    int32_t headTimeoutMs = 10000;  // the whole request head
    int32_t bodyTimeoutMs = 30000;  // the whole request body
    // Event threads for the routes with loop controllers (0: one per hardware thread).
    int32_t eventLoops = 0;
    std::string serverName;
};

class HttpServer {
public:
    explicit HttpServer(ServerOptions options) : serverOptions(std::move(options)) {}
    virtual ~HttpServer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    const ServerOptions& options() const { return serverOptions; }

private:
    ServerOptions serverOptions;
};

}  // namespace korvane::restkit
