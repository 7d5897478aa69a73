#include "sensorclient/RestClient.h"

#include "logging/Logger.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/URI.h>

#include <chrono>
#include <istream>
#include <stdexcept>
#include <utility>

namespace korvane::tessaro::vex {
namespace {

using logging::logDebug;
using logging::logError;
using logging::logInformation;
using logging::logWarning;

struct Endpoint {
    std::string host;
    uint16_t port;
};

Endpoint endpointOf(const std::string& baseUrl) {
    const Poco::URI uri(baseUrl);
    uint16_t port = uri.getPort();
    if (port == 0) port = uri.getScheme() == "https" ? 443 : 8080;
    return {uri.getHost(), port};
}

std::string lowerCased(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

long long millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

Poco::Timespan timespanOf(int32_t milliseconds) { return Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(milliseconds) * 1000); }

// The whole body, in chunks of 8192 bytes, up to the bound.
void readBody(std::istream& in, std::string& body) {
    char chunk[8192];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        body.append(chunk, static_cast<size_t>(in.gcount()));
        if (body.size() > kMaxResponseBodyBytes) throw std::length_error("response body too large");
    }
}

}  // namespace

RestClient::RestClient(const std::string& baseUrl, RestClientConfig configuration) : config(std::move(configuration)) {
    const Endpoint endpoint = endpointOf(baseUrl);
    host = endpoint.host;
    port = endpoint.port;
    logInformation() << "restclient: initialized " << host << ":" << port << " (timeout=" << config.timeoutMs << "ms"
                     << " connect=" << config.connectTimeoutMs << "ms"
                     << " keepAlive=" << (config.keepAlive ? "true" : "false") << ")";
}

void RestClient::setBaseUrl(const std::string& baseUrl) {
    std::lock_guard lock(mutex);
    const Endpoint endpoint = endpointOf(baseUrl);
    host = endpoint.host;
    port = endpoint.port;
    resetSession();
    logInformation() << "restclient: base URL updated to " << host << ":" << port;
}

RestResponse RestClient::get(const std::string& path, const HeaderMap& headers) {
    return request(Poco::Net::HTTPRequest::HTTP_GET, path, {}, headers);
}
RestResponse RestClient::del(const std::string& path, const HeaderMap& headers) {
    return request(Poco::Net::HTTPRequest::HTTP_DELETE, path, {}, headers);
}
RestResponse RestClient::post(const std::string& path, const std::string& body, const HeaderMap& headers) {
    return request(Poco::Net::HTTPRequest::HTTP_POST, path, body, headers);
}
RestResponse RestClient::put(const std::string& path, const std::string& body, const HeaderMap& headers) {
    return request(Poco::Net::HTTPRequest::HTTP_PUT, path, body, headers);
}
RestResponse RestClient::patch(const std::string& path, const std::string& body, const HeaderMap& headers) {
    return request(Poco::Net::HTTPRequest::HTTP_PATCH, path, body, headers);
}

void RestClient::ensureSession() {
    if (session && session->connected()) return;
    session = std::make_unique<Poco::Net::HTTPClientSession>(host, port);
    session->setTimeout(timespanOf(config.connectTimeoutMs), timespanOf(config.timeoutMs), timespanOf(config.timeoutMs));
    session->setKeepAlive(config.keepAlive);
}

void RestClient::resetSession() { session.reset(); }

RestResponse RestClient::request(const std::string& method, const std::string& path, const std::string& body,
                                 const HeaderMap& headers) {
    std::lock_guard lock(mutex);
    const auto start = std::chrono::steady_clock::now();
    RestResponse result;
    auto fail = [&](const std::string& error) {
        result.status = 0;
        result.error = error;
        logError() << "restclient: " << method << " " << path << " FAILED: " << error << " ("
                   << millisecondsSince(start) << "ms)";
        resetSession();
    };
    try {
        ensureSession();
        Poco::Net::HTTPRequest httpRequest(method, path, Poco::Net::HTTPMessage::HTTP_1_1);
        for (const auto& [name, value] : config.defaultHeaders) httpRequest.set(name, value);
        for (const auto& [name, value] : headers) httpRequest.set(name, value);
        if (!body.empty()) httpRequest.setContentLength(static_cast<std::streamsize>(body.size()));
        std::ostream& out = session->sendRequest(httpRequest);
        if (!body.empty()) out << body;
        Poco::Net::HTTPResponse response;
        std::istream& in = session->receiveResponse(response);
        result.status = static_cast<int32_t>(response.getStatus());
        for (const auto& [name, value] : response) result.headers[lowerCased(name)] = value;
        readBody(in, result.body);
        const auto elapsed = millisecondsSince(start);
        auto line = result.status >= 200 && result.status <= 299 ? logDebug() : logWarning();
        line << "restclient: " << method << " " << path << " -> " << result.status << " (" << elapsed << "ms)";
        if (!config.keepAlive) resetSession();
    } catch (const Poco::Exception& e) {
        fail(e.displayText());
    } catch (const std::exception& e) {
        fail(e.what());
    }
    return result;
}

}  // namespace korvane::tessaro::vex
