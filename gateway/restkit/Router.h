#pragma once

#include "restkit/Route.h"

#include <Poco/Net/HTTPServerRequest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace korvane::restkit {

// Matches each request to the first route of its path and method, runs the middlewares and the
// controller, and answers 400, 404, 405, 413 and 500 itself. A route with a loop controller
// (RouteDef::onLoop) is served the same way on an event loop: the same middlewares before
// (through beforeLater, a step that answers later going on on the loop) and after, its
// controller answering by a call.
//
// Threads: any; dispatchOnLoop and what it calls on the loop the controllers belong to.
class Router {
public:
    static constexpr std::size_t MAX_BODY_BYTES = 8 * 1024 * 1024;
    // One event loop's controllers, by route (null for a route without one), and that loop.
    struct LoopControllers {
        EventLoop* loop = nullptr;
        std::vector<std::unique_ptr<LoopController>> byRoute;
        void clear() { byRoute.clear(); }
    };

    // Throws std::invalid_argument for a template with an unclosed "{".
    Router(std::vector<RouteDef> routes, MiddlewareChain beforeChain, MiddlewareChain afterChain);

    void dispatch(Poco::Net::HTTPServerRequest& in, Poco::Net::HTTPServerResponse& out) const;

    bool hasLoopRoutes() const;
    // Whether a GET of the request target (as sent) goes to a route with a loop controller.
    bool servesOnLoop(std::string_view uri) const;
    // On the loop's thread: its controllers.
    LoopControllers loopControllers(EventLoop& loop, UpstreamLoop& upstream) const;
    // On the loop's thread, for a request servesOnLoop takes: `done` is called once on the loop
    // when `out` is written; both stay valid until then.
    void dispatchOnLoop(Poco::Net::HTTPServerRequest& in, Poco::Net::HTTPServerResponse& out,
                        std::chrono::steady_clock::time_point arrival, const LoopControllers& controllers,
                        std::function<void()> done) const;

private:
    // A template as its pieces: literal text, a one-segment parameter ("{id}", one or more
    // bytes other than "/"), and the parameters "{x+}" (one or more bytes) and "{x*}" (any).
    struct Piece {
        enum Kind { Literal, Segment, Plus, Star } kind;
        std::string text;
    };
    struct CompiledRoute {
        std::vector<Piece> pieces;
        std::vector<std::string> names;
        HttpMethod method;
        ControllerFactory factory;
        RouteMeta meta;
        LoopControllerFactory onLoop;
    };
    struct Routed;
    struct OnLoop;
    static CompiledRoute compile(const RouteDef& route);
    // Matches as the regular expression of the template would (greedy parameters, the first
    // match of the leftmost one), iterating over the path and recursing once per piece.
    static bool match(const std::vector<Piece>& pieces, std::size_t piece, const std::string& path, std::size_t at,
                      std::vector<std::string>& values);
    // False when the request was answered without a route (bad path, 404, 405).
    bool route(Request& request, const std::string& method, const CompiledRoute*& selected, Response& response) const;
    void handle(Request& request, const std::string& method, const CompiledRoute& selected, Response& response) const;
    // Reads and routes the request: its route, else null with the response made.
    const CompiledRoute* routeIn(Poco::Net::HTTPServerRequest& in, Routed& routed) const;
    // routeIn and the before-chain: the route when its controller is to answer, else null.
    const CompiledRoute* enter(Poco::Net::HTTPServerRequest& in, Routed& routed) const;
    // On the loop's thread: the before-chain from the step under way, then the controller, and
    // the answer; resumeOnLoop from any thread.
    void beforeOnLoop(const std::shared_ptr<OnLoop>& on) const;
    static void resumeOnLoop(const std::shared_ptr<OnLoop>& on, bool passed);
    void controlOnLoop(const std::shared_ptr<OnLoop>& on) const;
    static void finishOnLoop(const std::shared_ptr<OnLoop>& on);
    void leave(Routed& routed) const;
    static void answerFailure(const Poco::Net::HTTPServerRequest& in, Routed& routed);
    static void answer(const Poco::Net::HTTPServerRequest& in, Poco::Net::HTTPServerResponse& out,
                       const Routed& routed);

    std::vector<CompiledRoute> routes;
    MiddlewareChain beforeChain;
    MiddlewareChain afterChain;
    std::size_t maxBodyBytes = MAX_BODY_BYTES;
};

}  // namespace korvane::restkit
