#include "gateway/SensorProxyController.h"

#include "logging/Logger.h"
#include "restkit/JsonHelpers.h"
#include "restkit/UpstreamProxy.h"

namespace korvane::gateway {

TokenProxyController::TokenProxyController(std::string prefix, std::string url, int32_t timeout,
                                           std::shared_ptr<const jwt::JwtService> service)
    : logPrefix(std::move(prefix)), baseUrl(std::move(url)), timeoutMs(timeout), jwtService(std::move(service)) {}

void TokenProxyController::forward(const restkit::Request& request, restkit::Response& response) const {
    restkit::RequestContext caller;
    if (request.headers.has("Authorization")) {
        if (const auto token = jwtService->check(request.headers.get("Authorization"))) {
            caller.subject = token->subject();
            caller.roles = token->roles();
        }
    }
    if (caller.subject.empty()) {
        logging::logWarning() << logPrefix << ": unauthorized request " << request.method << " " << request.path;
        response.status = 401;
        response.json(restkit::errorBody("unauthorized"));
        return;
    }
    logging::logInformation() << logPrefix << ": forwarding " << request.method << " " << request.path << " -> "
                              << baseUrl << " (subject=" << caller.subject << ")";
    caller.authenticated = true;
    restkit::proxyRequest(request, response, {baseUrl, timeoutMs}, caller, request.path);
    logging::logDebug() << logPrefix << ": upstream responded status=" << response.status;
}

}  // namespace korvane::gateway
