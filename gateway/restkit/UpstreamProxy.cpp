#include "restkit/UpstreamProxy.h"

#include "logging/Logger.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/StreamCopier.h>
#include <Poco/String.h>
#include <Poco/URI.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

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

// Kept-alive upstream connections, a few per host and port. A connection idle longer than
// kMaxIdle is dropped rather than reused: upstreams close idle ones after some seconds.
class UpstreamSessions {
public:
    using Session = std::unique_ptr<Poco::Net::HTTPClientSession>;

    Session take(const std::string& host, Poco::UInt16 port) {
        std::lock_guard lock(mutex);
        auto& idle = pool[{host, port}];
        const auto now = std::chrono::steady_clock::now();
        while (!idle.empty()) {
            Entry entry = std::move(idle.back());
            idle.pop_back();
            if (now - entry.since < kMaxIdle) return std::move(entry.session);
        }
        return nullptr;
    }
    void give(const std::string& host, Poco::UInt16 port, Session session) {
        std::lock_guard lock(mutex);
        auto& idle = pool[{host, port}];
        if (idle.size() < kMaxIdlePerUpstream) idle.push_back({std::move(session), std::chrono::steady_clock::now()});
    }

private:
    static constexpr auto kMaxIdle = std::chrono::seconds(2);
    static constexpr std::size_t kMaxIdlePerUpstream = 16;
    struct Entry {
        Session session;
        std::chrono::steady_clock::time_point since;
    };
    std::mutex mutex;
    std::map<std::pair<std::string, Poco::UInt16>, std::vector<Entry>> pool;
};

UpstreamSessions& upstreamSessions() {
    static UpstreamSessions sessions;
    return sessions;
}

// Methods that may be sent again when a kept-alive connection turns out closed.
bool idempotent(const std::string& method) {
    static const std::set<std::string> methods = {"GET", "HEAD", "OPTIONS", "PUT", "DELETE"};
    return methods.count(method) > 0;
}

}  // namespace

void proxyRequest(const Request& request, Response& response, const ProxyTarget& target,
                  const RequestContext& context, std::string_view subPath) {
    const auto start = std::chrono::steady_clock::now();
    const Poco::URI base(target.baseUrl);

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

    // An idempotent request goes over a kept-alive connection when one is idle, and once more
    // over a new one when that connection turns out closed; any other over a new connection.
    const bool reusable = idempotent(request.method);
    auto session = reusable ? upstreamSessions().take(base.getHost(), base.getPort()) : nullptr;
    const bool reused = session != nullptr;
    Poco::Net::HTTPResponse answer;
    for (int attempt = 0;; ++attempt) {
        if (!session) {
            session = std::make_unique<Poco::Net::HTTPClientSession>(base.getHost(), base.getPort());
            session->setKeepAlive(reusable);
            if (target.timeoutMs > 0)
                session->setTimeout(Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(target.timeoutMs) * 1000));
        }
        try {
            upstream.setKeepAlive(reusable);
            session->sendRequest(upstream) << request.body;
            answer = Poco::Net::HTTPResponse();
            std::istream& body = session->receiveResponse(answer);
            response.body.clear();
            Poco::StreamCopier::copyToString(body, response.body);
            break;
        } catch (const Poco::Exception&) {
            if (!reused || attempt > 0) throw;
            session.reset();  // the kept-alive connection was closed meanwhile
        }
    }
    response.status = static_cast<int32_t>(answer.getStatus());
    // Hop-by-hop headers belong to the upstream connection, not to the caller's.
    for (const auto& [name, value] : answer)
        if (forwarded(name)) response.headers[name] = value;
    if (reusable && answer.getKeepAlive()) upstreamSessions().give(base.getHost(), base.getPort(), std::move(session));
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    logging::logInformation() << "restkit.proxy: -> " << response.status << " in " << elapsed.count() << "ms";
}

}  // namespace korvane::restkit
