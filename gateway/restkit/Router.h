#pragma once

#include "restkit/Route.h"

#include <Poco/Net/HTTPServerRequest.h>

#include <cstddef>
#include <vector>

namespace korvane::restkit {

// Matches each request to the first route of its path and method, runs the middlewares and the
// controller, and answers 400, 404, 405, 413 and 500 itself.
class Router {
public:
    static constexpr std::size_t MAX_BODY_BYTES = 8 * 1024 * 1024;

    // Throws std::invalid_argument for a template with an unclosed "{".
    Router(std::vector<RouteDef> routes, MiddlewareChain beforeChain, MiddlewareChain afterChain);

    void dispatch(Poco::Net::HTTPServerRequest& in, Poco::Net::HTTPServerResponse& out) const;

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
    };
    static CompiledRoute compile(const RouteDef& route);
    // Matches as the regular expression of the template would (greedy parameters, the first
    // match of the leftmost one), iterating over the path and recursing once per piece.
    static bool match(const std::vector<Piece>& pieces, std::size_t piece, const std::string& path, std::size_t at,
                      std::vector<std::string>& values);
    // False when the request was answered without a route (bad path, 404, 405).
    bool route(Request& request, const std::string& method, const CompiledRoute*& selected, Response& response) const;
    void handle(Request& request, const std::string& method, const CompiledRoute& selected, Response& response) const;

    std::vector<CompiledRoute> routes;
    MiddlewareChain beforeChain;
    MiddlewareChain afterChain;
    std::size_t maxBodyBytes = MAX_BODY_BYTES;
};

}  // namespace korvane::restkit
