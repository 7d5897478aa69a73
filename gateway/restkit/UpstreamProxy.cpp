#include "restkit/UpstreamProxy.h"

#include "logging/Logger.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/StreamCopier.h>
#include <Poco/String.h>
#include <Poco/URI.h>

#include <chrono>
#include <set>

namespace korvane::restkit {

namespace {

bool forwarded(const std::string& name) {
    static const std::set<std::string> dropped = {"connection", "keep-alive", "proxy-authenticate",
                                                  "proxy-authorization", "te", "trailer", "transfer-encoding",
                                                  "upgrade", "x-user-id", "x-user-roles"};
    return dropped.count(Poco::toLower(name)) == 0;
}

std::string joinedPath(std::string base, std::string_view subPath) {
    if (base.empty()) base = "/";
    if (subPath.empty()) return base;
    const bool baseSlash = base.back() == '/';
    const bool subSlash = subPath.front() == '/';
    if (baseSlash && subSlash) subPath.remove_prefix(1);
    else if (!baseSlash && !subSlash) base += '/';
    return base + std::string(subPath);
}

std::string upstreamQuery(const Request& request) {
    if (!request.queryString.empty()) return "?" + request.queryString;
    std::string query;
    for (const auto& [name, value] : request.query) {
        std::string encodedName, encodedValue;
        Poco::URI::encode(name, "", encodedName);
        Poco::URI::encode(value, "", encodedValue);
        query += (query.empty() ? "?" : "&") + encodedName + "=" + encodedValue;
    }
    return query;
}

}  // namespace

void proxyRequest(const Request& request, Response& response, const ProxyTarget& target,
                  const RequestContext& context, std::string_view subPath) {
    const auto start = std::chrono::steady_clock::now();
    const Poco::URI base(target.baseUrl);
    Poco::Net::HTTPClientSession session(base.getHost(), base.getPort());
    if (target.timeoutMs > 0) session.setTimeout(Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(target.timeoutMs) * 1000));

    // The path is sent percent-encoded again: decoded bytes could split or redirect the request.
    std::string path;
    Poco::URI::encode(joinedPath(base.getPath(), subPath), "?#", path);
    const std::string uri = path + upstreamQuery(request);
    Poco::Net::HTTPRequest upstream(request.method, uri, Poco::Net::HTTPMessage::HTTP_1_1);
    logging::logInformation() << "restkit.proxy: " << request.method << " " << base.getHost() << ":" << base.getPort()
                              << uri << " (user=" << (context.authenticated ? context.subject : "-") << ")";
    for (const auto& [name, value] : request.headers)
        if (forwarded(name)) upstream.set(name, value);
    upstream.setHost(base.getHost());
    if (context.authenticated) {
        upstream.set("X-User-Id", context.subject);
        upstream.set("X-User-Roles", Poco::cat(std::string(","), context.roles.begin(), context.roles.end()));
    }
    session.sendRequest(upstream) << request.body;

    Poco::Net::HTTPResponse answer;
    std::istream& body = session.receiveResponse(answer);
    response.status = static_cast<int32_t>(answer.getStatus());
    response.body.clear();
    Poco::StreamCopier::copyToString(body, response.body);
    for (const auto& [name, value] : answer) response.headers[name] = value;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    logging::logInformation() << "restkit.proxy: -> " << response.status << " in " << elapsed.count() << "ms";
}

}  // namespace korvane::restkit
