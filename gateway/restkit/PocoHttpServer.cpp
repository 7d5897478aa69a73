#include "restkit/PocoHttpServer.h"

#include "httpserver/GatedHttpServer.h"
#include "httpserver/PlainRequest.h"
#include "logging/Logger.h"
#include "restkit/EventLoop.h"
#include "restkit/JsonHelpers.h"
#include "restkit/Router.h"
#include "restkit/UpstreamLoop.h"

#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/ServerSocket.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace korvane::restkit {

namespace {

// Connections not yet accepted: room for the clients a busy instrument serves connecting at once
// (one refused at a full backlog tries again only a second later).
constexpr int LISTEN_BACKLOG = 512;

// How often a loop looks at its exchanges' deadlines.
const Poco::Timespan LOOP_TICK(0, 10000);
// How long a kept connection waits on its loop for its next request before it goes back to the gate.
constexpr auto NEXT_REQUEST_WAIT = std::chrono::seconds(1);
// How long a stop waits for the requests still on the loops (each ends by its deadline).
constexpr auto LOOP_STOP_WAIT = std::chrono::seconds(10);
// Connections a loop takes before the next loop takes any: a loop with several mostly finds one
// ready after each answer instead of sleeping until the next request comes (at 8 connections a
// sleep and wake-up a request, a quarter of the gateway's CPU, when each loop held one); with
// more, one loop's thread could not keep up with them. Past that, a connection goes to the least
// held loop.
constexpr std::size_t PACKED_PER_LOOP = 3;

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
    explicit Factory(std::shared_ptr<const Router> router) : router(std::move(router)) {}
    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override {
        return new Handler(*router);
    }

private:
    std::shared_ptr<const Router> router;
};

// One event thread with its exchanges with upstreams and its loop controllers, made and ended on
// the thread.
class ServingLoop {
public:
    ServingLoop(std::shared_ptr<const Router> routes, const std::shared_ptr<UpstreamLoop::Kept>& kept,
                std::size_t shard)
        : router(std::move(routes)), upstream(), controllers(), events("http_loop", LOOP_TICK, [this] {
              if (upstream) upstream->expire();
              handBackIdle();
          }) {
        events.call([this, &kept, shard] {
            upstream = std::make_unique<UpstreamLoop>(events, kept, shard);
            controllers = router->loopControllers(events, *upstream);
        });
    }
    ~ServingLoop() {
        events.call([this] {
            for (const auto& [fd, waiter] : waiting) events.unwatch(fd);
            waiting.clear();
            controllers.clear();
            upstream.reset();
        });
    }
    ServingLoop(const ServingLoop&) = delete;
    ServingLoop& operator=(const ServingLoop&) = delete;

    // Connections handed to this loop and not yet dropped by it. From any thread.
    std::size_t held() const { return *holding; }
    const std::shared_ptr<std::atomic<std::size_t>>& heldCount() const { return holding; }

    // From the gate thread.
    void serve(std::shared_ptr<httpserver::HandedRequest> handed) {
        events.post([this, handed] { serveHere(handed); });
    }

private:
    using Next = httpserver::HandedRequest::Next;

    // What a connection's work throws ends that connection only: it leaves the loop's set, and
    // is closed once the last copy of its request goes.
    void serveHere(const std::shared_ptr<httpserver::HandedRequest>& handed) {
        const int fd = handed->fd();
        try {
            handed->open();
            router->dispatchOnLoop(handed->request(), handed->response(), handed->arrival(), controllers,
                                   [this, handed] { answered(handed); });
        } catch (const httpserver::ClientGoneException& e) {
            logging::logDebug() << "http loop: " << e.displayText();
            events.unwatch(fd);
        } catch (...) {
            events.unwatch(fd);
            throw;
        }
    }

    // A kept connection's next request is served here as long as it follows closely. The
    // connection stays in the loop's set while it is here, watched once for each wait.
    void answered(const std::shared_ptr<httpserver::HandedRequest>& handed) {
        const int fd = handed->fd();
        try {
            const Next next = handed->end();
            // A request read ahead waits its turn, so that a client's many do not nest here.
            if (next == Next::Serve) return events.post([this, handed] { serveHere(handed); });
            if (next == Next::Left) return events.unwatch(fd);
            waiting[fd] = {handed, std::chrono::steady_clock::now()};
            events.watch(fd, false, [this, fd](const EventLoop::Ready&) { nextCame(fd); }, true);
        } catch (...) {
            waiting.erase(fd);
            events.unwatch(fd);
            throw;
        }
    }

    void nextCame(int fd) {
        const auto found = waiting.find(fd);
        if (found == waiting.end()) return;
        const std::shared_ptr<httpserver::HandedRequest> handed = found->second.handed;
        const Next now = handed->next();
        if (now == Next::Wait) return events.rearm(fd, false);
        waiting.erase(found);
        if (now == Next::Serve) return serveHere(handed);
        events.unwatch(fd);
    }

    // On the tick: connections that waited too long go back to the gate.
    void handBackIdle() {
        const auto before = std::chrono::steady_clock::now() - NEXT_REQUEST_WAIT;
        for (auto at = waiting.begin(); at != waiting.end();) {
            if (at->second.since > before) {
                ++at;
                continue;
            }
            const std::shared_ptr<httpserver::HandedRequest> handed = at->second.handed;
            events.unwatch(at->first);
            at = waiting.erase(at);
            handed->handBack();
        }
    }

    struct Waiter {
        std::shared_ptr<httpserver::HandedRequest> handed;
        std::chrono::steady_clock::time_point since;
    };

    std::shared_ptr<const Router> router;
    // Before the loop, which reads them from its start.
    std::unique_ptr<UpstreamLoop> upstream;  // the loop's thread only
    Router::LoopControllers controllers;     // the loop's thread only
    std::unordered_map<int, Waiter> waiting;  // the loop's thread only, by descriptor
    std::shared_ptr<std::atomic<std::size_t>> holding = std::make_shared<std::atomic<std::size_t>>(0);
    EventLoop events;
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
    std::shared_ptr<const Router> router;
    std::vector<std::unique_ptr<ServingLoop>> loops;
    // Handed requests not yet dropped by their loop.
    std::shared_ptr<std::atomic<std::size_t>> onLoops = std::make_shared<std::atomic<std::size_t>>(0);
    std::unique_ptr<httpserver::GatedHttpServer> server;

    httpserver::HandOver handOver();
    ServingLoop& pickLoop() const;
    void stopLoops();
};

// The loop routes' requests fill the loops in turn.
httpserver::HandOver PocoHttpServer::Impl::handOver() {
    const int wanted = options.eventLoops > 0 ? options.eventLoops : static_cast<int>(std::thread::hardware_concurrency());
    const auto count = static_cast<std::size_t>(std::max(1, wanted));
    const auto kept = std::make_shared<UpstreamLoop::Kept>(count);
    for (std::size_t i = 0; i < count; ++i) loops.push_back(std::make_unique<ServingLoop>(router, kept, i));
    httpserver::HandOver hook;
    hook.takes = [this](std::string_view method, std::string_view uri) {
        (void)method;  // a GET or a HEAD, both routed as GET
        return router->servesOnLoop(uri);
    };
    hook.serve = [this](std::shared_ptr<httpserver::HandedRequest> handed) {
        ServingLoop& loop = pickLoop();
        ++*onLoops;
        ++*loop.heldCount();
        // The counts go down when the loop drops the request, answered or not.
        std::shared_ptr<httpserver::HandedRequest> counted(
            handed.get(), [handed, live = onLoops, held = loop.heldCount()](httpserver::HandedRequest*) mutable {
                handed.reset();
                --*held;
                --*live;
            });
        loop.serve(std::move(counted));
    };
    return hook;
}

// The first loop with room for another connection, else the least held one.
ServingLoop& PocoHttpServer::Impl::pickLoop() const {
    ServingLoop* least = loops.front().get();
    for (const auto& loop : loops) {
        const std::size_t held = loop->held();
        if (held < PACKED_PER_LOOP) return *loop;
        if (held < least->held()) least = loop.get();
    }
    return *least;
}

// After the server's stop: the loops end once their requests have; if some are still under way
// at the bound they are left running.
void PocoHttpServer::Impl::stopLoops() {
    const auto until = std::chrono::steady_clock::now() + LOOP_STOP_WAIT;
    while (*onLoops > 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (*onLoops > 0) {
        logging::logWarning() << "PocoHttpServer: requests still on the event loops at stop are left to finish";
        for (auto& loop : loops) loop.release();  // kept on purpose: their requests still use them
    }
    loops.clear();
    router.reset();
}

PocoHttpServer::PocoHttpServer(ServerOptions options, std::vector<RouteDef> routes, MiddlewareChain beforeChain,
                               MiddlewareChain afterChain)
    : HttpServer(options), impl(std::make_unique<Impl>()) {
    impl->options = std::move(options);
    impl->routes = std::move(routes);
    impl->beforeChain = std::move(beforeChain);
    impl->afterChain = std::move(afterChain);
}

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
    impl->router = std::make_shared<const Router>(impl->routes, impl->beforeChain, impl->afterChain);
    Poco::Net::HTTPRequestHandlerFactory::Ptr factory = new Factory(impl->router);
    httpserver::GateSettings gate;
    gate.headTimeout = milliseconds(options.headTimeoutMs);
    gate.bodyTimeout = milliseconds(options.bodyTimeoutMs);
    gate.badRequestContentType = "application/json";
    gate.badRequestBody = errorBody("bad_request");
    if (impl->router->hasLoopRoutes()) gate.handOver = impl->handOver();
    impl->server = std::make_unique<httpserver::GatedHttpServer>(factory, socket, params, gate);
    impl->server->start();
    logging::logInformation() << "PocoHttpServer: started on " << options.listenAddress;
}

void PocoHttpServer::stop() {
    if (!impl->server) return;
    logging::logInformation() << "PocoHttpServer: stopping";
    impl->server->stop();
    impl->stopLoops();
    impl->server.reset();
    logging::logInformation() << "PocoHttpServer: stopped";
}

bool PocoHttpServer::isRunning() const { return impl->server != nullptr; }

}  // namespace korvane::restkit
