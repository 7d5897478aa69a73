/*
 * Compiles route templates into pieces, finds the first route that fits a request's path and
 * method, and carries the request through middlewares and controller to a written answer. dispatch
 * does this in one blocking call. dispatchOnLoop does it in steps that may return early and be
 * resumed by callbacks, with a shared OnLoop holding the state between them. Both ways go through
 * routeIn, leave, answerFailure and answer, so a change to one of these affects both. The routes
 * are built in the constructor and not changed afterwards, which keeps pointers and indexes into
 * them valid.
 */
#include "restkit/Router.h"

#include "logging/Logger.h"
#include "restkit/EventLoop.h"
#include "restkit/JsonHelpers.h"
#include "restkit/RepeatedWarnings.h"

#include <Poco/Exception.h>
#include <Poco/String.h>
#include <Poco/URI.h>

#include <cctype>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

namespace korvane::restkit {

namespace {

// A decoded path that could split a forwarded request or climb out of a prefix.
bool unsafePath(const std::string& path) {
    // Unsigned, because with a signed char the bytes of UTF-8 text from 0x80 up would be negative
    // and count as control characters.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f) return true;
    // Checks whole segments: "/a/../b" splits into "", "a", ".." and is refused, while "/a..b"
    // passes. The `<=` lets the segment after the last slash be looked at too, and an empty path
    // ends after one empty segment.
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
    // Keeps the registration order, which decides between overlapping templates, since route takes
    // the first that fits.
    for (const auto& definition : definitions) routes.push_back(compile(definition));
}

// Splits a template into literals and parameters, with one name per parameter in the same order.
// "/users/{id}/posts" gives Literal "/users/", Segment, Literal "/posts" and the names {"id"};
// "{rest*}" gives a Star named "rest".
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
            // Goes on behind the closing brace, as the loop's own increment steps over it.
            i = close;
        } else {
            // Neighbouring characters join into one literal, so match can search for the whole
            // text after a parameter instead of a single character.
            if (pieces.empty() || pieces.back().kind != Piece::Literal) pieces.push_back({Piece::Literal, {}});
            pieces.back().text += text[i];
        }
    }
    return {std::move(pieces), names, route.method, route.factory, route.meta, route.onLoop};
}

// Appends one value per parameter on success and leaves values as it found it on failure, so the
// values line up with the route's names. With "/{x+}/c" and the path "/a/b/c", the parameter
// starts at 1, the last "/c" stands at 4, and x becomes "a/b".
bool Router::match(const std::vector<Piece>& pieces, std::size_t piece, const std::string& path, std::size_t at,
                   std::vector<std::string>& values) {
    // The pieces must use up the whole path; a match of just its beginning does not count.
    if (piece == pieces.size()) return at == path.size();
    const Piece& current = pieces[piece];
    if (current.kind == Piece::Literal)
        return path.compare(at, current.text.size(), current.text) == 0 &&
               match(pieces, piece + 1, path, at + current.text.size(), values);
    // A parameter: its possible ends, longest first; a literal after it narrows them to where
    // that literal stands.
    std::size_t last = path.size();
    if (current.kind == Piece::Segment) last = std::min(path.find('/', at), path.size());
    // The earliest end allowed: a Star may be empty, the other kinds need one byte. At the end of
    // the path that puts first beyond last for them, and the match fails.
    const std::size_t first = current.kind == Piece::Star ? at : at + 1;
    if (first > last) return false;
    const Piece* next = piece + 1 < pieces.size() ? &pieces[piece + 1] : nullptr;
    // A closing parameter has to reach the end of the path, which a Segment cannot do when another
    // "/" follows.
    if (!next) {
        if (last != path.size()) return false;
        values.push_back(path.substr(at));
        return true;
    }
    // Tries the ends from last down to first. The decrement sits in the condition so that a first
    // of 0 does not make the unsigned counter run on below zero.
    for (std::size_t end = last + 1; end-- > first;) {
        if (next->kind == Piece::Literal) {
            const std::size_t found = path.rfind(next->text, end);
            // rfind looks leftwards, so once the literal is missing or stands before first, no
            // shorter end can work either.
            if (found == std::string::npos || found < first) return false;
            end = found;
        }
        values.push_back(path.substr(at, end - at));
        if (match(pieces, piece + 1, path, end, values)) return true;
        // Takes back this attempt's value before a shorter end is tried.
        values.resize(values.size() - 1);
        if (end == 0) break;
    }
    return false;
}

// Fills request.params and points selected into routes when a route fits; otherwise the response
// is complete. The method is passed separately because a HEAD request arrives here as "GET" while
// request.method still says "HEAD".
bool Router::route(Request& request, const std::string& method, const CompiledRoute*& selected,
                   Response& response) const {
    if (unsafePath(request.path)) {
        // The path stays out of the message, since it may hold the control characters it is
        // refused for.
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
        // The path fits but the method does not. A later route may still take it, so the search
        // goes on and remembers the method: with GET and POST on "/items", a PUT ends in 405 with
        // "Allow: GET, POST".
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
    // Its route pointer is set by routeIn to the meta of the chosen CompiledRoute, before the
    // first middleware runs.
    RequestContext context;
    std::string method;  // HEAD is routed as GET
    bool headOnly = false;
};

// Makes a controller for this one request and destroys it on return, unlike the loop controllers,
// which serve many requests of their loop.
void Router::handle(Request& request, const std::string& method, const CompiledRoute& selected,
                    Response& response) const {
    const std::unique_ptr<RestController> controller = selected.factory();
    // Thrown rather than answered here; dispatch catches it and answerFailure turns it into a 500.
    if (!controller) throw std::runtime_error("route '" + selected.meta.summary + "' made no controller");
    if (method == "GET") controller->get(request, response);
    else if (method == "POST") controller->post(request, response);
    else if (method == "PUT") controller->put(request, response);
    else if (method == "PATCH") controller->patch(request, response);
    else if (method == "DELETE") controller->del(request, response);
    else if (method == "OPTIONS") controller->options(request, response);
    else {
        // Reached through a route for HttpMethod::Any when the request has a method without a
        // handler, such as TRACE.
        response.status = 405;
        response.json(errorBody("method_not_allowed"));
    }
}

const Router::CompiledRoute* Router::routeIn(Poco::Net::HTTPServerRequest& in, Routed& routed) const {
    Request& request = routed.request;
    Response& response = routed.response;
    // The body is read before routing, so one that is too large gets 413 even on a path that has
    // no route.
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
    return selected;
}

const Router::CompiledRoute* Router::enter(Poco::Net::HTTPServerRequest& in, Routed& routed) const {
    const CompiledRoute* selected = routeIn(in, routed);
    if (!selected) return nullptr;
    // The first middleware to return false ends the request with the response as it stands;
    // neither the controller nor the after-chain runs then.
    for (const auto& middleware : beforeChain)
        if (!middleware->before(routed.request, routed.response, routed.context)) return nullptr;
    return selected;
}

void Router::leave(Routed& routed) const {
    // Runs in list order, not in reverse of the before-chain.
    for (const auto& middleware : afterChain) middleware->after(routed.request, routed.response, routed.context);
}

// Within a catch block: the answer for what was thrown.
void Router::answerFailure(const Poco::Net::HTTPServerRequest& in, Routed& routed) {
    Response& response = routed.response;
    routed.headOnly = false;
    try {
        // Rethrows the exception being handled to sort it by type, so a call outside a catch block
        // would end the program. Poco::Exception derives from std::exception and has to be caught
        // before it, or its displayText would be lost to the log.
        throw;
    } catch (const MalformedRequest& e) {
        repeatedWarning("restkit.router: 400 malformed") << "restkit.router: 400 malformed request: " << e.what();
        response.status = 400;
        response.json(errorBody("bad_request"));
    } catch (const BodyTimeout& e) {
        repeatedWarning("restkit.router: 408") << "restkit.router: 408 for " << in.getURI() << ": " << e.what();
        response.status = 408;
        // The request was not read to its end, so what still arrives of it could be taken for the
        // start of the next request on a kept connection.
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
    // Stands outside the try, so a failure while writing goes to the caller and does not start a
    // second answer on the same connection.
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
    // Has to reach the same path as readRequest does, or the choice of thread and the later
    // routing would disagree. "/a?x=1" is cut to "/a" without a parse; a target with an escape or
    // without a leading slash goes through Poco::URI.
    std::string path;
    if (!raw.empty() && raw[0] == '/' && raw.find('%') == std::string_view::npos) {
        path.assign(raw);
    } else if (encodedSlash(raw)) {
        return false;  // the workers' routes judge it
    } else {
        try {
            path = Poco::URI(std::string(uri)).getPath();
        } catch (const Poco::SyntaxException&) {
            return false;
        }
    }
    // Left to the workers, whose route answers it with 400.
    if (unsafePath(path)) return false;
    std::vector<std::string> values;
    for (const auto& candidate : routes) {
        values.clear();
        if (!match(candidate.pieces, 0, path, 0, values)) continue;
        // The first route that takes a GET decides, as in route; a loop route behind a fitting
        // worker route does not count.
        if (candidate.method == HttpMethod::Any || candidate.method == HttpMethod::Get)
            return static_cast<bool>(candidate.onLoop);
    }
    return false;
}

Router::LoopControllers Router::loopControllers(EventLoop& loop, UpstreamLoop& upstream) const {
    LoopControllers controllers;
    controllers.loop = &loop;
    // Routes without a loop controller get a null entry, because byRoute is read with the same
    // index as routes.
    for (const auto& candidate : routes)
        controllers.byRoute.push_back(candidate.onLoop ? candidate.onLoop(loop, upstream) : nullptr);
    return controllers;
}

// One request on an event loop, from its routing to its answer.
struct Router::OnLoop {
    OnLoop(const Router& router, Poco::Net::HTTPServerRequest& in, Poco::Net::HTTPServerResponse& out,
           std::chrono::steady_clock::time_point arrival, const LoopControllers& controllers, std::function<void()> done)
        : router(router), in(in), out(out), arrival(arrival), controllers(controllers), done(std::move(done)) {}

    const Router& router;
    Poco::Net::HTTPServerRequest& in;
    Poco::Net::HTTPServerResponse& out;
    const std::chrono::steady_clock::time_point arrival;
    const LoopControllers& controllers;
    const std::function<void()> done;
    Routed routed;
    std::size_t route = 0;  // the index of the request's route
    std::size_t step = 0;   // of the before-chain, under way
    // Taken at construction, which is why dispatchOnLoop has to be called on the loop's thread.
    const std::thread::id thread = std::this_thread::get_id();  // the loop's
    bool within = false;          // within the step's call
    std::optional<bool> passed;   // the step's result, when it came within the call
};

void Router::dispatchOnLoop(Poco::Net::HTTPServerRequest& in, Poco::Net::HTTPServerResponse& out,
                            std::chrono::steady_clock::time_point arrival, const LoopControllers& controllers,
                            std::function<void()> done) const {
    const auto on = std::make_shared<OnLoop>(*this, in, out, arrival, controllers, std::move(done));
    const CompiledRoute* selected = nullptr;
    try {
        selected = routeIn(in, on->routed);
    } catch (...) {
        answerFailure(in, on->routed);
    }
    // Null both for a request already answered by routeIn and for one whose exception was just
    // turned into an answer.
    if (!selected) return finishOnLoop(on);
    // Turns the pointer into an index, which finds the matching entry in byRoute.
    on->route = static_cast<std::size_t>(selected - routes.data());
    beforeOnLoop(on);
}

void Router::beforeOnLoop(const std::shared_ptr<OnLoop>& on) const {
    Routed& routed = on->routed;
    // Steps that answer within their call are worked off in this loop, so a long chain of them
    // does not deepen the stack.
    for (; on->step < beforeChain.size(); ++on->step) {
        on->within = true;
        // Without the reset, the result of the previous step would pass for an answer of this one.
        on->passed.reset();
        try {
            beforeChain[on->step]->beforeLater(routed.request, routed.response, routed.context,
                                               [on](bool passed) { resumeOnLoop(on, passed); });
        } catch (...) {
            on->within = false;
            answerFailure(on->in, routed);
            return finishOnLoop(on);
        }
        on->within = false;
        if (!on->passed) return;  // the step goes on from the loop when it resumes
        if (!*on->passed) return finishOnLoop(on);
    }
    controlOnLoop(on);
}

// A step's result: taken by beforeOnLoop within its call, else carried on on the loop.
void Router::resumeOnLoop(const std::shared_ptr<OnLoop>& on, bool passed) {
    // The thread is compared first, so another thread does not read `within`, a plain bool that
    // the loop's thread writes.
    if (std::this_thread::get_id() == on->thread && on->within) {
        on->passed = passed;
        return;
    }
    // Handed to the loop because the step answered from another thread or after its call had
    // returned. beforeOnLoop left without advancing the counter, so it is advanced here before the
    // chain goes on.
    on->controllers.loop->post([on, passed] {
        if (!passed) return finishOnLoop(on);
        ++on->step;
        on->router.beforeOnLoop(on);
    });
}

void Router::controlOnLoop(const std::shared_ptr<OnLoop>& on) const {
    const LoopController* controller = nullptr;
    try {
        controller = on->controllers.byRoute.at(on->route).get();
        if (!controller) throw std::logic_error("route '" + routes[on->route].meta.summary + "' has no loop controller");
    } catch (...) {
        answerFailure(on->in, on->routed);
        return finishOnLoop(on);
    }
    // Only get is needed, since servesOnLoop judges targets as GET requests. The callback holds
    // `on`, which keeps the request's state alive until the controller answers.
    controller->get(on->routed.request, on->arrival, [on](Response& response) {
        Routed& routed = on->routed;
        try {
            // Skips a move of the response onto itself, which could leave it emptied.
            if (&response != &routed.response) routed.response = std::move(response);
            on->router.leave(routed);
        } catch (...) {
            answerFailure(on->in, routed);
        }
        finishOnLoop(on);
    });
}

void Router::finishOnLoop(const std::shared_ptr<OnLoop>& on) {
    // The answer is written first, because the caller may let go of the request and response once
    // done is called.
    answer(on->in, on->out, on->routed);
    on->done();
}

}  // namespace korvane::restkit

