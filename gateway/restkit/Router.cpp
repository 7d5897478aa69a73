#include "restkit/Router.h"

#include "logging/Logger.h"
#include "restkit/JsonHelpers.h"
#include "restkit/RepeatedWarnings.h"

#include <Poco/Exception.h>
#include <Poco/String.h>
#include <Poco/URI.h>

#include <cctype>
#include <chrono>
#include <stdexcept>

namespace korvane::restkit {

namespace {

// A decoded path that could split a forwarded request or climb out of a prefix.
bool unsafePath(const std::string& path) {
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f) return true;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, end - start);
        if (segment == "." || segment == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

Router::Router(std::vector<RouteDef> definitions, MiddlewareChain before, MiddlewareChain after)
    : beforeChain(std::move(before)), afterChain(std::move(after)) {
    for (const auto& definition : definitions) routes.push_back(compile(definition));
}

Router::CompiledRoute Router::compile(const RouteDef& route) {
    std::vector<Piece> pieces;
    std::vector<std::string> names;
    const std::string& text = route.path;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i);
            if (close == std::string::npos)
                throw std::invalid_argument("restkit: unclosed '{' in route template '" + text + "'");
            std::string name = text.substr(i + 1, close - i - 1);
            Piece::Kind kind = Piece::Segment;
            if (!name.empty() && name.back() == '+') kind = Piece::Plus;
            else if (!name.empty() && name.back() == '*') kind = Piece::Star;
            if (kind != Piece::Segment) name.pop_back();
            pieces.push_back({kind, {}});
            names.push_back(name);
            i = close;
        } else {
            if (pieces.empty() || pieces.back().kind != Piece::Literal) pieces.push_back({Piece::Literal, {}});
            pieces.back().text += text[i];
        }
    }
    return {std::move(pieces), names, route.method, route.factory, route.meta, route.onLoop};
}

bool Router::match(const std::vector<Piece>& pieces, std::size_t piece, const std::string& path, std::size_t at,
                   std::vector<std::string>& values) {
    if (piece == pieces.size()) return at == path.size();
    const Piece& current = pieces[piece];
    if (current.kind == Piece::Literal)
        return path.compare(at, current.text.size(), current.text) == 0 &&
               match(pieces, piece + 1, path, at + current.text.size(), values);
    // A parameter: its possible ends, longest first; a literal after it narrows them to where
    // that literal stands.
    std::size_t last = path.size();
    if (current.kind == Piece::Segment) last = std::min(path.find('/', at), path.size());
    const std::size_t first = current.kind == Piece::Star ? at : at + 1;
    if (first > last) return false;
    const Piece* next = piece + 1 < pieces.size() ? &pieces[piece + 1] : nullptr;
    if (!next) {
        if (last != path.size()) return false;
        values.push_back(path.substr(at));
        return true;
    }
    for (std::size_t end = last + 1; end-- > first;) {
        if (next->kind == Piece::Literal) {
            const std::size_t found = path.rfind(next->text, end);
            if (found == std::string::npos || found < first) return false;
            end = found;
        }
        values.push_back(path.substr(at, end - at));
        if (match(pieces, piece + 1, path, end, values)) return true;
        values.resize(values.size() - 1);
        if (end == 0) break;
    }
    return false;
}

bool Router::route(Request& request, const std::string& method, const CompiledRoute*& selected,
                   Response& response) const {
    if (unsafePath(request.path)) {
        repeatedWarning("restkit.router: 400 unsafe path") << "restkit.router: 400 for " << request.method << " unsafe path";
        response.status = 400;
        response.json(errorBody("bad_request"));
        return false;
    }
    std::vector<std::string> allowed;
    std::vector<std::string> values;
    for (const auto& candidate : routes) {
        values.clear();
        if (!match(candidate.pieces, 0, request.path, 0, values)) continue;
        if (candidate.method == HttpMethod::Any || methodName(candidate.method) == method) {
            for (std::size_t i = 0; i < candidate.names.size(); ++i) request.params[candidate.names[i]] = values[i];
            selected = &candidate;
            return true;
        }
        allowed.push_back(methodName(candidate.method));
    }
    if (!allowed.empty()) {
        repeatedWarning("restkit.router: 405") << "restkit.router: 405 for " << request.method << " " << request.path;
        response.status = 405;
        response.headers["Allow"] = Poco::cat(std::string(", "), allowed.begin(), allowed.end());
        response.json(errorBody("method_not_allowed"));
    } else {
        repeatedWarning("restkit.router: 404") << "restkit.router: 404 for " << request.method << " " << request.path;
        response.status = 404;
        response.json(errorBody("not_found"));
    }
    return false;
}

// One request from its routing to its answer.
struct Router::Routed {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    Request request;
    Response response;
    RequestContext context;
    std::string method;  // HEAD is routed as GET
    bool headOnly = false;
};

void Router::handle(Request& request, const std::string& method, const CompiledRoute& selected,
                    Response& response) const {
    const std::unique_ptr<RestController> controller = selected.factory();
    if (!controller) throw std::runtime_error("route '" + selected.meta.summary + "' made no controller");
    if (method == "GET") controller->get(request, response);
    else if (method == "POST") controller->post(request, response);
    else if (method == "PUT") controller->put(request, response);
    else if (method == "PATCH") controller->patch(request, response);
    else if (method == "DELETE") controller->del(request, response);
    else if (method == "OPTIONS") controller->options(request, response);
    else {
        response.status = 405;
        response.json(errorBody("method_not_allowed"));
    }
}

const Router::CompiledRoute* Router::enter(Poco::Net::HTTPServerRequest& in, Routed& routed) const {
    Request& request = routed.request;
    Response& response = routed.response;
    if (!readRequest(in, maxBodyBytes, request)) {
        repeatedWarning("restkit.router: 413") << "restkit.router: 413 body too large for " << in.getURI();
        response.status = 413;
        response.json(errorBody("payload_too_large"));
        return nullptr;
    }
    routed.headOnly = request.method == "HEAD";
    routed.method = routed.headOnly ? "GET" : request.method;
    const CompiledRoute* selected = nullptr;
    if (!route(request, routed.method, selected, response)) return nullptr;
    logging::logDebug() << "restkit.router: matched " << methodName(selected->method) << " " << selected->meta.summary
                        << " path=" << request.path;
    routed.context.route = &selected->meta;
    for (const auto& middleware : beforeChain)
        if (!middleware->before(request, response, routed.context)) return nullptr;
    return selected;
}

void Router::leave(Routed& routed) const {
    for (const auto& middleware : afterChain) middleware->after(routed.request, routed.response, routed.context);
}

// Within a catch block: the answer for what was thrown.
void Router::answerFailure(const Poco::Net::HTTPServerRequest& in, Routed& routed) {
    Response& response = routed.response;
    routed.headOnly = false;
    try {
        throw;
    } catch (const MalformedRequest& e) {
        repeatedWarning("restkit.router: 400 malformed") << "restkit.router: 400 malformed request: " << e.what();
        response.status = 400;
        response.json(errorBody("bad_request"));
    } catch (const BodyTimeout& e) {
        repeatedWarning("restkit.router: 408") << "restkit.router: 408 for " << in.getURI() << ": " << e.what();
        response.status = 408;
        response.headers["Connection"] = "close";
        response.json(errorBody("request_timeout"));
    } catch (const Poco::Exception& e) {
        logging::logError() << "restkit: unhandled Poco exception: " << e.displayText();
        response.status = 500;
        response.json(errorBody("internal_error"));
    } catch (const std::exception& e) {
        logging::logError() << "restkit: unhandled exception: " << e.what();
        response.status = 500;
        response.json(errorBody("internal_error"));
    }
}

void Router::answer(const Poco::Net::HTTPServerRequest& in, Poco::Net::HTTPServerResponse& out, const Routed& routed) {
    writeResponse(routed.response, out, routed.headOnly);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - routed.start);
    logging::logDebug() << "restkit: " << in.getMethod() << " " << in.getURI() << " -> " << routed.response.status
                        << " in " << elapsed.count() << "ms";
}

void Router::dispatch(Poco::Net::HTTPServerRequest& in, Poco::Net::HTTPServerResponse& out) const {
    Routed routed;
    try {
        if (const CompiledRoute* selected = enter(in, routed)) {
            handle(routed.request, routed.method, *selected, routed.response);
            leave(routed);
        }
    } catch (...) {
        answerFailure(in, routed);
    }
    answer(in, out, routed);
}

bool Router::hasLoopRoutes() const {
    for (const auto& candidate : routes)
        if (candidate.onLoop) return true;
    return false;
}

bool Router::servesOnLoop(std::string_view uri) const {
    // The path as readRequest decodes it; a plain one is its own decoding.
    std::string_view raw = uri.substr(0, uri.find_first_of("?#"));
    std::string path;
    if (!raw.empty() && raw[0] == '/' && raw.find('%') == std::string_view::npos) {
        path.assign(raw);
    } else {
        try {
            path = Poco::URI(std::string(uri)).getPath();
        } catch (const Poco::SyntaxException&) {
            return false;
        }
    }
    if (unsafePath(path)) return false;
    std::vector<std::string> values;
    for (const auto& candidate : routes) {
        values.clear();
        if (!match(candidate.pieces, 0, path, 0, values)) continue;
        if (candidate.method == HttpMethod::Any || candidate.method == HttpMethod::Get)
            return static_cast<bool>(candidate.onLoop);
    }
    return false;
}

Router::LoopControllers Router::loopControllers(EventLoop& loop, UpstreamLoop& upstream) const {
    LoopControllers controllers;
    for (const auto& candidate : routes) controllers.push_back(candidate.onLoop ? candidate.onLoop(loop, upstream) : nullptr);
    return controllers;
}

void Router::dispatchOnLoop(Poco::Net::HTTPServerRequest& in, Poco::Net::HTTPServerResponse& out,
                            std::chrono::steady_clock::time_point arrival, const LoopControllers& controllers,
                            std::function<void()> done) const {
    auto routed = std::make_shared<Routed>();
    const LoopController* controller = nullptr;
    try {
        if (const CompiledRoute* selected = enter(in, *routed)) {
            controller = controllers.at(static_cast<std::size_t>(selected - routes.data())).get();
            if (!controller) throw std::logic_error("route '" + selected->meta.summary + "' has no loop controller");
        }
    } catch (...) {
        answerFailure(in, *routed);
        controller = nullptr;
    }
    if (!controller) {
        answer(in, out, *routed);
        return done();
    }
    controller->get(routed->request, arrival, [this, routed, &in, &out, done = std::move(done)](Response& response) {
        try {
            if (&response != &routed->response) routed->response = std::move(response);
            leave(*routed);
        } catch (...) {
            answerFailure(in, *routed);
        }
        answer(in, out, *routed);
        done();
    });
}

}  // namespace korvane::restkit

