/*
 * Turns an API secret into a signed access token and, for a token already issued, reports the
 * claims it carries. A login goes through check, which asks the throttle for leave before the user
 * management client judges the secret, and tells the throttle the outcome afterwards; for an
 * accepted secret the JWT service then issues the token. Introspection uses the JWT service alone.
 * Both controllers write their answers through answer and refuse, which set the status and the
 * JSON body together.
 */
#include "gateway/SessionControllers.h"

#include "gateway/AccessStates.h"
#include "gateway/dto/GatewayDtos.h"
#include "logging/Logger.h"
#include "restkit/RepeatedWarnings.h"

namespace korvane::gateway {

namespace {

const std::string LOGIN_CHALLENGE = "Bearer realm=\"api-gateway\", error=\"invalid_token\"";

void answer(restkit::Response& response, int status, const util::json::JsonUtil& record) {
    response.status = status;
    response.json(util::json::JsonUtil::toJsonString(record));
}

void refuse(restkit::Response& response, int status, const std::string& error,
            std::optional<std::string> description = std::nullopt) {
    dto::ErrorResponse body;
    body.error = error;
    body.error_description = std::move(description);
    answer(response, status, body);
}

// A claim that is missing or not a number reads as 0: get returns an empty value for a missing
// one, and an empty value is not numeric.
int64_t secondsOf(const Poco::JWT::Token& token, const std::string& claim) {
    const Poco::Dynamic::Var value = token.payload().get(claim);
    return value.isNumeric() ? value.convert<int64_t>() : 0;
}

}  // namespace

AuthController::AuthController(std::shared_ptr<UserManagementClient> client, std::shared_ptr<const jwt::JwtService> service,
                               std::shared_ptr<LoginThrottle> loginThrottle)
    : users(std::move(client)), jwtService(std::move(service)), throttle(std::move(loginThrottle)) {}

// An empty result means the response already holds the refusal, so post just returns. A result,
// good or bad, leaves the response for post to fill in. Without a throttle the secret goes
// straight to the client.
std::optional<AuthResult> AuthController::check(const restkit::Request& request, const std::string& secret,
                                                restkit::Response& response) {
    if (!throttle) return users->validateApiAccess(secret);
    int retryAfter = 1;
    bool tookSlot = false;
    // Once a login is admitted, tookSlot is handed back exactly once: by release or done after the
    // check, or by the done in the catch block when validateApiAccess throws.
    const LoginThrottle::Verdict verdict = throttle->admit(request.peerHost, retryAfter, tookSlot);
    if (verdict != LoginThrottle::Verdict::Go) {
        // Wait concerns this one client and becomes 429; a refusal for the number of checks under
        // way becomes 503.
        const bool wait = verdict == LoginThrottle::Verdict::Wait;
        restkit::repeatedWarning("Auth: login refused") << "Auth: login " << (wait ? "of a client that keeps failing" : "beyond those being checked of failing clients")
                              << " refused, retry after " << retryAfter << " s";
        response.headers["Retry-After"] = std::to_string(retryAfter);
        refuse(response, wait ? 429 : 503, wait ? "too_many_requests" : "busy");
        return std::nullopt;
    }
    AuthResult result;
    try {
        result = users->validateApiAccess(secret);
    } catch (...) {
        throttle->done(request.peerHost, false, tookSlot);
        throw;
    }
    // A secret the backend could not judge counts neither for nor against the client.
    if (result.backendFailed)
        throttle->release(tookSlot);
    else
        throttle->done(request.peerHost, result.ok, tookSlot);
    return result;
}

void AuthController::post(const restkit::Request& request, restkit::Response& response) {
    dto::LoginRequest login;
    std::string problem;
    if (!util::json::JsonUtil::fromJsonString(login, request.body, &problem)) {
        restkit::repeatedWarning("Auth: malformed login request") << "Auth: malformed login request: " << problem;
        return refuse(response, 400, "invalid_input_json", problem);
    }
    // Tested before check, so an empty secret costs neither a throttle slot nor a backend call.
    if (login.api_access.empty()) {
        restkit::repeatedWarning("Auth: login request missing api_access") << "Auth: login request missing api_access.";
        return refuse(response, 400, "invalid_input", "api_access is required");
    }
    const std::optional<AuthResult> verdict = check(request, login.api_access, response);
    if (!verdict) return;
    const AuthResult& result = *verdict;
    const std::string shownUuid = result.userUuidKnown ? result.userUuid : "unknown";
    // Tested before ok, because a check that failed says nothing about the secret: a 401 here
    // would tell the client that a possibly good secret is wrong.
    if (result.backendFailed) {
        logging::logError() << "Auth: the secret could not be checked: " << result.error;
        return refuse(response, 503, "temporarily_unavailable", "the API secret cannot be checked now");
    }
    if (!result.ok) {
        // The reason for the rejection goes to the log alone; the caller gets a bare
        // invalid_token.
        logging::logWarning() << "Auth: secret rejected uuid=" << shownUuid
                              << (result.error.empty() ? "" : " reason=" + result.error);
        response.headers["WWW-Authenticate"] = LOGIN_CHALLENGE;
        return refuse(response, 401, "invalid_token");
    }
    const jwt::IssuedToken issued =
        jwtService->issue(result.userUuid, result.roles, {{ACCESS_ID_CLAIM, result.accessId}});
    logging::logInformation() << "Auth: secret login success uuid=" << shownUuid << " roles=" << result.roles.size()
                              << " exp=" << issued.expiresAt;
    dto::LoginResponse body;
    body.access_token = issued.token;
    body.expires_at = issued.expiresAt;
    answer(response, 200, body);
}

SessionController::SessionController(std::shared_ptr<const jwt::JwtService> service) : jwtService(std::move(service)) {}

void SessionController::post(const restkit::Request& request, restkit::Response& response) {
    // A missing header is passed on as an empty string, so it is refused in the same way as a bad
    // token.
    const auto token = jwtService->verify(request.headers.get("Authorization", ""));
    if (!token) {
        restkit::repeatedWarning("Session: introspection rejected") << "Session: introspection rejected (invalid or missing token)";
        return refuse(response, 401, "invalid_token");
    }
    dto::IntrospectResponse body;
    body.sub = jwt::subjectOf(*token);
    const Poco::Dynamic::Var iss = token->payload().get("iss");
    // An issuer that is missing or not a string is reported as empty; converting an empty value
    // would throw.
    body.iss = iss.isString() ? iss.convert<std::string>() : std::string();
    body.aud = jwt::audiencesOf(*token);
    body.iat = secondsOf(*token, "iat");
    body.exp = secondsOf(*token, "exp");
    body.roles = jwt::rolesOf(*token);
    logging::logInformation() << "Session: introspection ok sub=" << body.sub << " roles=" << body.roles.size();
    answer(response, 200, body);
}

}  // namespace korvane::gateway
