#pragma once

#include <Poco/Net/HTTPClientSession.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace korvane::tessaro::vex {

using HeaderMap = std::unordered_map<std::string, std::string>;

// Largest response body read; a longer one fails the exchange.
constexpr std::size_t kMaxResponseBodyBytes = 8 * 1024 * 1024;

struct RestClientConfig {
    int32_t timeoutMs = 10000;
    int32_t connectTimeoutMs = 3000;
    bool keepAlive = true;
    HeaderMap defaultHeaders;
};

struct RestResponse {
    int32_t status = 0;  // 0: no answer
    std::string body;
    HeaderMap headers;   // names lower-cased
    std::string error;
};

// A synchronous HTTP/1.1 client on one persistent connection; requests of all threads run one
// after another. A failed exchange is status 0 with the error text, never an exception.
//
// Threads: the sensor list updater, gRPC handlers and calibration tasks, through the API client.
// It owns its session. Locks: mutex is held for a whole exchange.
class RestClient {
public:
    // Throws Poco::SyntaxException for a base URL that is not a URI.
    RestClient(const std::string& baseUrl, RestClientConfig config);
    RestClient(const RestClient&) = delete;
    RestClient& operator=(const RestClient&) = delete;

    // Re-targets the next request; a URL that is not a URI throws and changes nothing.
    void setBaseUrl(const std::string& baseUrl);

    RestResponse get(const std::string& path, const HeaderMap& headers = {});
    RestResponse del(const std::string& path, const HeaderMap& headers = {});
    RestResponse post(const std::string& path, const std::string& body, const HeaderMap& headers = {});
    RestResponse put(const std::string& path, const std::string& body, const HeaderMap& headers = {});
    RestResponse patch(const std::string& path, const std::string& body, const HeaderMap& headers = {});

private:
    RestResponse request(const std::string& method, const std::string& path, const std::string& body,
                         const HeaderMap& headers);
    void ensureSession();
    void resetSession();

    std::string host;
    uint16_t port = 0;
    const RestClientConfig config;
    std::unique_ptr<Poco::Net::HTTPClientSession> session;
    std::mutex mutex;
};

}  // namespace korvane::tessaro::vex
