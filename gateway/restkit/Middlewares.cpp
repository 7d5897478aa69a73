/*
 * Logs requests, verifies bearer tokens and checks roles, in three middlewares that work together
 * through the RequestContext. The token check fills in the subject, claims and roles that
 * RbacMiddleware later compares with the route, so it has to run first. A before that returns
 * false has already put its refusal into the response. The logging one leaves the request id and
 * start time among the claims, where its after finds them.
 */
#include "restkit/Middlewares.h"

#include "httpserver/PlainHead.h"
#include "logging/Logger.h"
#include "restkit/JsonHelpers.h"
#include "restkit/RepeatedWarnings.h"

#include <Poco/NumberParser.h>
#include <Poco/String.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <random>

namespace korvane::restkit {

namespace {

const std::string REALM_CHALLENGE = "Bearer realm=\"korvane\"";
const std::string INVALID_TOKEN_CHALLENGE = "Bearer error=\"invalid_token\"";

// A request that matched no route counts as requiring a token.
bool authRequired(const RequestContext& context) { return !context.route || context.route->authRequired; }

// From the steady clock, so a change of the system time does not distort the differences; the
// value itself is no time of day.
int64_t monotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Two draws of the thread's generator, each as 16 lower-case hexadecimal digits.
std::string freshRequestId() {
    // One generator per thread, so drawing from it needs no lock.
    thread_local std::mt19937_64 generator{std::random_device{"default"}()};
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int half = 0; half < 2; ++half) {
        std::uint64_t value = generator();
        // Fills each half from its right end, four bits at a time: a draw of 0x1f puts "f" at
        // index 15, "1" at 14 and leaves zeros before them. The second half starts at index 16.
        for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(half * 16 + i)] = DIGITS[value & 0xf];
    }
    return text;
}

std::string header(const Request& request, const std::string& name) { return request.headers.get(name, ""); }

void unauthorized(Response& response, const std::string& challenge) {
    response.status = 401;
    response.headers["WWW-Authenticate"] = challenge;
    response.json(errorBody("unauthorized"));
}

// Keeps nothing in the object itself: what after needs travels in the context, so requests served
// at the same time do not mix.
class LoggingMiddleware final : public Middleware {
public:
    bool before(Request& request, Response&, RequestContext& context) override {
        // An id sent by the client is kept; a fresh one is also set on the request, so later
        // readers of the header see the same id.
        std::string id = header(request, "X-Request-Id");
        if (id.empty()) {
            id = freshRequestId();
            request.headers.set("X-Request-Id", id);
        }
        context.claims["x-request-id"] = id;
        context.claims["start_ms"] = std::to_string(monotonicMs());
        std::string address = header(request, "X-Real-IP");
        if (address.empty()) address = header(request, "X-Forwarded-For");
        logging::logDebug() << "restkit.req id=" << id << " " << request.method << " " << request.path
                            << (address.empty() ? "" : " ip=" + address)
                            << (authRequired(context) ? " auth=required" : " auth=public");
        return true;
    }

    void after(const Request& request, Response& response, RequestContext& context) override {
        // Counted first, because operator[] would add an empty claim.
        const std::string id = context.claims.count("x-request-id") ? context.claims["x-request-id"] : "";
        Poco::Int64 started = 0;
        // A missing or unreadable start time is logged as 0 ms.
        const bool known = context.claims.count("start_ms") && Poco::NumberParser::tryParse64(context.claims["start_ms"], started);
        const int64_t elapsed = known ? monotonicMs() - started : 0;
        logging::logDebug() << "restkit.res id=" << id << " " << request.method << " " << request.path << " -> "
                            << response.status << " in " << elapsed << "ms"
                            << (context.subject.empty() ? "" : " sub=" + context.subject);
    }
};

// Lets a request pass as authenticated, pass as anonymous or be refused. On a route that requires
// no token, a missing, bad or withdrawn one does not stop the request: it goes on with the context
// left unauthenticated.
class JwtMiddleware final : public Middleware {
public:
    JwtMiddleware(std::shared_ptr<jwt::JwtService> service, TokenCheck check)
        : service(std::move(service)), check(std::move(check)) {}

    bool before(Request& request, Response& response, RequestContext& context) override {
        const bool required = authRequired(context);
        const auto token = verified(request, response, required);
        // Without a token the refusal, if one is due, was already made by verified.
        if (!token) return !required;
        if (!check) return judge(TokenStanding::Honoured, *token, required, response, context);
        // Blocks this thread until the check answers, so the answer must not depend on this same
        // thread. The promise may be captured by reference because get does not return before it
        // is set.
        std::promise<TokenStanding> standing;
        check(*token, [&standing](TokenStanding answer) { standing.set_value(answer); });
        return judge(standing.get_future().get(), *token, required, response, context);
    }

    // As before, the check's answer judged where it comes; what judging throws there is a server failure.
    void beforeLater(Request& request, Response& response, RequestContext& context, Resume resume) override {
        const bool required = authRequired(context);
        const auto token = verified(request, response, required);
        if (!token) return resume(!required);
        if (!check) return resume(judge(TokenStanding::Honoured, *token, required, response, context));
        // The token is shared into the callback, but response and context are references: the
        // caller must keep both alive until resume is called.
        check(*token, [token, required, &response, &context, resume = std::move(resume)](TokenStanding standing) {
            bool passed = false;
            // The answer may come on another call stack, where the caller of beforeLater could not
            // catch this. passed stays false, so the request ends with the 500.
            try {
                passed = judge(standing, *token, required, response, context);
            } catch (const std::exception& e) {
                logging::logError() << "restkit: unhandled exception: " << e.what();
                response.status = 500;
                response.json(errorBody("internal_error"));
            }
            // Outside the try, so an exception from resume is not taken for a failure of judging.
            resume(passed);
        });
    }

private:
    // The request's token when it verifies; else null, with the refusal made when one is required.
    std::shared_ptr<const jwt::VerifiedToken> verified(const Request& request, Response& response, bool required) const {
        if (!request.headers.has("Authorization")) {
            // A request without credentials gets the plain challenge; one whose credentials are
            // unusable is told invalid_token.
            if (required) unauthorized(response, REALM_CHALLENGE);
            return nullptr;
        }
        const std::string_view value = request.headers.get("Authorization");
        // Seven characters are the scheme and its space: "Bearer abc" leaves "abc" for the
        // service. The length is tested first, so a bare "Bearer" of six characters is refused
        // here.
        if (value.size() < 7 || !httpserver::sameName(value.substr(0, 7), "bearer ")) {
            if (required) unauthorized(response, INVALID_TOKEN_CHALLENGE);
            return nullptr;
        }
        auto token = service->check(value.substr(7));
        if (!token) {
            repeatedWarning("restkit.JwtAuth: token verification failed") << "restkit.JwtAuth: token verification failed";
            if (required) unauthorized(response, INVALID_TOKEN_CHALLENGE);
        }
        return token;
    }

    // before's result for a verified token of the given standing.
    static bool judge(TokenStanding standing, const jwt::VerifiedToken& token, bool required, Response& response,
                      RequestContext& context) {
        // The token verified but is no longer accepted, so the client gets the same answer as for
        // an invalid one.
        if (standing == TokenStanding::Withdrawn) {
            repeatedWarning("restkit.JwtAuth: token no longer honoured") << "restkit.JwtAuth: token no longer honoured for subject=" << token.subject();
            if (required) unauthorized(response, INVALID_TOKEN_CHALLENGE);
            return !required;
        }
        // No verdict could be had, which says nothing against the token: hence 503 and not 401,
        // and an error in the log instead of a warning.
        if (standing == TokenStanding::Unknown) {
            logging::logError() << "restkit.JwtAuth: token of subject=" << token.subject() << " cannot be checked now";
            if (required) {
                response.status = 503;
                response.json(errorBody("temporarily_unavailable"));
            }
            return !required;
        }
        // Reached only by an honoured token; in the other cases the context gains no subject,
        // claims or roles.
        adopt(token, context);
        logging::logDebug() << "restkit.JwtAuth: token verified for subject=" << context.subject;
        return true;
    }

    static void adopt(const jwt::VerifiedToken& token, RequestContext& context) {
        context.authenticated = true;
        context.subject = token.subject();
        for (const auto& [name, value] : token.textClaims()) context.claims[name] = value;
        const auto& roles = token.roles();
        // Added to the roles already in the context, not put in their place.
        context.roles.insert(context.roles.end(), roles.begin(), roles.end());
    }

    std::shared_ptr<jwt::JwtService> service;
    TokenCheck check;
};

}  // namespace

std::shared_ptr<Middleware> makeLoggingMiddleware() { return std::make_shared<LoggingMiddleware>(); }

// The returned middleware owns the verifying service; an empty check means a verified token is
// accepted without asking further.
std::shared_ptr<Middleware> makeJwtMiddleware(const jwt::JwtOptions& options, TokenCheck check) {
    auto middleware = std::make_shared<JwtMiddleware>(std::make_shared<jwt::JwtService>(options), std::move(check));
    logging::logInformation() << "restkit.JwtAuth: initialized (delegating verification to jwt::JwtService)";
    return middleware;
}

bool RbacMiddleware::before(Request&, Response& response, RequestContext& context) {
    // Without a route there are no roles to compare, so the request passes here even though
    // authRequired counts it as needing a token.
    if (!context.route || !context.route->authRequired) return true;
    // Relies on the flag adopt sets, so with no token middleware before this one every protected
    // route answers 401.
    if (!context.authenticated) {
        unauthorized(response, REALM_CHALLENGE);
        repeatedWarning("restkit.rbac: unauthorized") << "restkit.rbac: unauthorized: missing authentication";
        return false;
    }
    // Every listed role is needed: a route asking for two refuses a caller who has one of them
    // with 403. An empty list admits any authenticated caller.
    for (const auto& role : context.route->requiredRoles) {
        if (std::find(context.roles.begin(), context.roles.end(), role) == context.roles.end()) {
            response.status = 403;
            response.json(errorBody("forbidden"));
            repeatedWarning("restkit.rbac: forbidden") << "restkit.rbac: forbidden: missing required roles";
            return false;
        }
    }
    logging::logDebug() << "restkit.rbac: authorized";
    return true;
}

}  // namespace korvane::restkit
