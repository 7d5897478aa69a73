#pragma once

#include "json/JsonUtil.h"
#include "jwt/JwtService.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace korvane::gateway {

using util::json::JsonAllocator;
using util::json::JsonErrors;
using util::json::JsonValue;

struct UpstreamConfig final : util::json::JsonUtil {
    std::string base_url;
    int32_t timeout_ms = 5000;
    std::map<std::string, std::string> headers;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct JwtConfigDto final : util::json::JsonUtil {
    std::string issuer;
    std::string audience;
    std::string privkey_pem;  // a PEM file path or a credential name
    std::string pubkey_pem;
    int32_t expiry_sec = 3600;
    int32_t leeway_sec = 60;
    KORVANE_JSON_RECORD_OPERATIONS

    jwt::JwtOptions toOptions() const;
};

struct RouteConfig final : util::json::JsonUtil {
    std::string id;
    std::string method;
    std::string path;
    std::string controller;
    std::string upstream;
    std::string strip_prefix;
    std::string rewrite;
    bool auth_required = true;
    std::vector<std::string> consumes;
    std::vector<std::string> produces;
    std::vector<std::string> required_roles;
    KORVANE_JSON_RECORD_OPERATIONS
};

// gateway.json: where the REST server listens, the upstreams, the token settings and the routes.
struct GatewayConfig final : util::json::JsonUtil {
    std::string rest_listen_address = "127.0.0.1:55000";
    std::map<std::string, UpstreamConfig> upstreams;
    JwtConfigDto jwt;
    std::vector<RouteConfig> routes;
    KORVANE_JSON_RECORD_OPERATIONS

    // The generic built-in configuration: status, login, session and log download.
    static GatewayConfig createDefault();
    // The route's upstream base URL and time-out into the two values; they stay when unknown.
    void resolveUpstream(const RouteConfig& route, std::string& baseUrl, int32_t& timeoutMs) const;
};

// The product's built-in configuration: the generic one with the sensor manager's routes.
GatewayConfig createProductDefaultConfig();

}  // namespace korvane::gateway
