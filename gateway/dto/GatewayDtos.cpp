/*
 * Converts the gateway's request and response records to and from JSON objects. Each toJson turns
 * the target into an empty object and adds its fields with the given allocator, which must belong
 * to the document that holds the target. Each fromJson collects problems in the given error list
 * and succeeds only if that list is empty at the end, so errors left from an earlier read make it
 * fail too. LoginRequest adds checks of its own on the raw JSON value.
 */
#include "gateway/dto/GatewayDtos.h"

namespace korvane::gateway::dto {

using util::json::JsonUtil;

void LoginRequest::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "api_access", api_access);
}
bool LoginRequest::fromJson(const JsonValue& object, JsonErrors& errors) {
    // Returning here first matters: the lookup of the member further down needs it to be present
    // and a string.
    if (!readString(object, "api_access", api_access, errors, true) || !errors.isEmpty()) return false;
    // A secret given twice is no one secret: readers differ in which of them they take.
    int given = 0;
    // The parsed object keeps repeated names as separate members, while a lookup by name finds
    // just the first. A body with api_access "a" and then "b" counts 2 and is refused.
    for (const auto& member : object.GetObject())
        if (member.name == "api_access") ++given;
    if (given > 1) {
        errors.addFieldError("api_access", "given more than once");
        return false;
    }
    // The secret is compared whole: a NUL character inside it does not end it.
    const JsonValue& secret = object["api_access"];
    api_access.assign(secret.GetString(), secret.GetStringLength());
    return true;
}

void LoginResponse::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "access_token", access_token);
    addString(target, allocator, "token_type", token_type);
    addInt64(target, allocator, "expires_at", expires_at);
}
bool LoginResponse::fromJson(const JsonValue& object, JsonErrors& errors) {
    // No early return after a failed field, so one call can report the problems of several fields.
    readString(object, "access_token", access_token, errors, true);
    readString(object, "token_type", token_type, errors, false);
    readInt64(object, "expires_at", expires_at, errors, true);
    return errors.isEmpty();
}

void IntrospectResponse::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "sub", sub);
    addString(target, allocator, "iss", iss);
    addStringArray(target, allocator, "aud", aud);
    addInt64(target, allocator, "iat", iat);
    addInt64(target, allocator, "exp", exp);
    addStringArray(target, allocator, "roles", roles);
}
bool IntrospectResponse::fromJson(const JsonValue& object, JsonErrors& errors) {
    readString(object, "sub", sub, errors, true);
    readString(object, "iss", iss, errors, true);
    readStringArray(object, "aud", aud, errors, false);
    readInt64(object, "iat", iat, errors, false);
    readInt64(object, "exp", exp, errors, false);
    readStringArray(object, "roles", roles, errors, false);
    return errors.isEmpty();
}

void HealthResponse::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "status", status);
    // An unset version or timestamp is left out of the object instead of being written as null.
    if (version) addString(target, allocator, "version", *version);
    if (timestamp) addInt64(target, allocator, "timestamp", *timestamp);
}
bool HealthResponse::fromJson(const JsonValue& object, JsonErrors& errors) {
    readString(object, "status", status, errors, false);
    readOptionalString(object, "version", version, errors);
    readOptionalInt64(object, "timestamp", timestamp, errors);
    return errors.isEmpty();
}

void ErrorResponse::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "error", error);
    if (error_description) addString(target, allocator, "error_description", *error_description);
    if (error_uri) addString(target, allocator, "error_uri", *error_uri);
    if (code) addInt(target, allocator, "code", *code);
}
bool ErrorResponse::fromJson(const JsonValue& object, JsonErrors& errors) {
    readString(object, "error", error, errors, true);
    readOptionalString(object, "error_description", error_description, errors);
    readOptionalString(object, "error_uri", error_uri, errors);
    readOptionalInt(object, "code", code, errors);
    return errors.isEmpty();
}

}  // namespace korvane::gateway::dto
