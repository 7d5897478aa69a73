/*
 * Supplies the defaults that controllers and middlewares inherit, so that a subclass overrides
 * only what it needs.
 */
#include "restkit/Route.h"

#include <stdexcept>

namespace korvane::restkit {

namespace {
[[noreturn]] void notAllowed() { throw std::runtime_error("method_not_allowed"); }
}  // namespace

void RestController::get(const Request&, Response&) { notAllowed(); }
void RestController::post(const Request&, Response&) { notAllowed(); }
void RestController::put(const Request&, Response&) { notAllowed(); }
void RestController::patch(const Request&, Response&) { notAllowed(); }
void RestController::del(const Request&, Response&) { notAllowed(); }
// Unlike the other verbs, this returns normally and leaves the response as it was.
void RestController::options(const Request&, Response&) {}

bool Middleware::before(Request&, Response&, RequestContext&) { return true; }
void Middleware::beforeLater(Request& request, Response& response, RequestContext& context, Resume resume) {
    // An override of before alone thus also runs on an event loop, where any wait in it holds up
    // that loop's other requests.
    resume(before(request, response, context));
}
void Middleware::after(const Request&, Response&, RequestContext&) {}

}  // namespace korvane::restkit
