/*
 * Declares the JSON records for login, token introspection, health and errors. Member names equal
 * the JSON keys, but the conversions spell those keys out separately, so a new field also needs a
 * line in both toJson and fromJson.
 */
#pragma once

#include "json/JsonUtil.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane::gateway::dto {

using util::json::JsonAllocator;
using util::json::JsonErrors;
using util::json::JsonValue;

// Body of POST /api/auth.
struct LoginRequest final : util::json::JsonUtil {
    std::string api_access;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct LoginResponse final : util::json::JsonUtil {
    std::string access_token;
    // Sent as it stands unless the code filling the record sets another type.
    std::string token_type = "Bearer";
    int64_t expires_at = 0;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct IntrospectResponse final : util::json::JsonUtil {
    std::string sub;
    std::string iss;
    std::vector<std::string> aud;
    int64_t iat = 0;
    int64_t exp = 0;
    std::vector<std::string> roles;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct HealthResponse final : util::json::JsonUtil {
    std::string status;
    std::optional<std::string> version;
    std::optional<int64_t> timestamp;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct ErrorResponse final : util::json::JsonUtil {
    std::string error;
    std::optional<std::string> error_description;
    std::optional<std::string> error_uri;
    // Optional, so that a code of 0 is still written and differs from no code.
    std::optional<int32_t> code;
    KORVANE_JSON_RECORD_OPERATIONS
};

}  // namespace korvane::gateway::dto
