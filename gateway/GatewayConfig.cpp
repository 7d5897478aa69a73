/*
 * Reads and writes the gateway's configuration as JSON and builds its default settings.
 * GatewayConfig hands each upstream, the JWT block and each route to their own toJson and
 * fromJson. The readers that need certain strings check them all before taking any field, and
 * report the first one that fails. GatewayConfig itself fills in its parts as it goes, so after a
 * false return it may hold a mixture of old and new values and should not be used.
 */
#include "gateway/GatewayConfig.h"

#include "constants/UserManagementDefaults.h"
#include "logging/Logger.h"
#include "utils/ProbelinkdPort.h"

namespace korvane::gateway {

namespace lenient = util::json::lenient;
using util::json::JsonUtil;

namespace {

// Gives null both for a missing member and for one of another type. An empty string passes, so
// required means present as text, not filled in.
const JsonValue* requiredString(const JsonValue& object, const char* name) {
    const JsonValue* value = lenient::member(object, name);
    return value && value->IsString() ? value : nullptr;
}

// An object holding every key as a string; else one message for the first that is not, named
// with the record's prefix.
bool requiredStrings(const JsonValue& object, std::initializer_list<const char*> keys, const char* notObject,
                     const std::string& prefix, JsonErrors& errors) {
    if (!object.IsObject()) {
        errors.addError(notObject);
        return false;
    }
    for (const char* key : keys) {
        if (!requiredString(object, key)) {
            // With the prefix "jwt." and the key "issuer" the message reads "jwt.issuer is
            // required and must be string". Later keys are not looked at, so a record with several
            // faults reports them one at a time.
            errors.addError(prefix + key + " is required and must be string");
            return false;
        }
    }
    return true;
}

// The string elements of an array member, others skipped; empty when it is no array.
std::vector<std::string> stringList(const JsonValue& object, const char* name) {
    std::vector<std::string> list;
    const JsonValue* value = lenient::member(object, name);
    if (value && value->IsArray())
        for (const auto& element : value->GetArray())
            if (element.IsString()) list.emplace_back(element.GetString(), element.GetStringLength());
    return list;
}

// Leaving out an empty list loses nothing, because stringList reads a missing member back as an
// empty list.
void addListIfAny(JsonValue& target, JsonAllocator& allocator, const char* key, const std::vector<std::string>& list) {
    if (!list.empty()) JsonUtil::addStringArray(target, allocator, key, list);
}

// Sets only the fields the built-in routes have in common. The upstream, the rewriting fields and
// the required roles keep their defaults, and a caller that needs them fills them in afterwards.
RouteConfig routeOf(const char* id, const char* method, const char* path, const char* controller, bool authRequired,
                    std::vector<std::string> consumes, std::vector<std::string> produces) {
    RouteConfig route;
    route.id = id;
    route.method = method;
    route.path = path;
    route.controller = controller;
    route.auth_required = authRequired;
    route.consumes = std::move(consumes);
    route.produces = std::move(produces);
    return route;
}

}  // namespace

// The header map is written only when it has entries; fromJson clears its own map first, so a
// missing one reads back as empty.
void UpstreamConfig::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "base_url", base_url);
    addInt(target, allocator, "timeout_ms", timeout_ms);
    if (headers.empty()) return;
    JsonValue map(rapidjson::kObjectType);
    for (const auto& [name, value] : headers) addString(map, allocator, name.c_str(), value);
    addValue(target, allocator, "headers", map);
}

// Only base_url is required. A "headers" member that is no object is ignored rather than reported,
// and leaves the map empty.
bool UpstreamConfig::fromJson(const JsonValue& object, JsonErrors& errors) {
    if (!requiredStrings(object, {"base_url"}, "upstream must be an object", "upstream.", errors)) return false;
    lenient::takeString(object, "base_url", base_url);
    lenient::takeInt(object, "timeout_ms", timeout_ms);
    // Cleared so that an object read a second time does not keep headers from the first.
    headers.clear();
    if (const JsonValue* map = lenient::member(object, "headers"); map && map->IsObject())
        for (const auto& entry : map->GetObject())
            if (entry.value.IsString())  // a header that is no text is skipped
                headers[entry.name.GetString()] = std::string(entry.value.GetString(), entry.value.GetStringLength());
    return true;
}

void JwtConfigDto::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "issuer", issuer);
    addString(target, allocator, "audience", audience);
    addString(target, allocator, "privkey_pem", privkey_pem);
    addString(target, allocator, "pubkey_pem", pubkey_pem);
    addInt(target, allocator, "expiry_sec", expiry_sec);
    addInt(target, allocator, "leeway_sec", leeway_sec);
}

// The four texts are required, the two times are not. The key fields are checked only for being
// strings; whether they lead to usable keys does not show here.
bool JwtConfigDto::fromJson(const JsonValue& object, JsonErrors& errors) {
    if (!requiredStrings(object, {"issuer", "audience", "privkey_pem", "pubkey_pem"}, "JWT config must be an object",
                         "jwt.", errors))
        return false;
    lenient::takeString(object, "issuer", issuer);
    lenient::takeString(object, "audience", audience);
    lenient::takeString(object, "privkey_pem", privkey_pem);
    lenient::takeString(object, "pubkey_pem", pubkey_pem);
    lenient::takeInt(object, "expiry_sec", expiry_sec);
    lenient::takeInt(object, "leeway_sec", leeway_sec);
    return true;
}

// The values go by position and four of them are strings, so swapping two, such as the private and
// the public key, would still compile.
jwt::JwtOptions JwtConfigDto::toOptions() const {
    return {issuer, audience, privkey_pem, pubkey_pem, expiry_sec, leeway_sec};
}

void RouteConfig::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "id", id);
    addString(target, allocator, "method", method);
    addString(target, allocator, "path", path);
    addString(target, allocator, "controller", controller);
    addBool(target, allocator, "auth_required", auth_required);
    // Pairs each optional key with a pointer to its field, so that one loop can leave out the
    // empty ones. A route with only an upstream gets that key and neither of the other two.
    for (const auto& [key, value] : {std::pair{"upstream", &upstream}, {"strip_prefix", &strip_prefix}, {"rewrite", &rewrite}})
        if (!value->empty()) addString(target, allocator, key, *value);
    addListIfAny(target, allocator, "consumes", consumes);
    addListIfAny(target, allocator, "produces", produces);
    addListIfAny(target, allocator, "required_roles", required_roles);
}

// Only the method, path and controller are required. The method may be any text here, so a
// misspelt one is not noticed while reading. The id is optional, although resolveUpstream names
// the route by it in its error message.
bool RouteConfig::fromJson(const JsonValue& object, JsonErrors& errors) {
    if (!requiredStrings(object, {"method", "path", "controller"}, "RouteConfig must be an object", "RouteConfig.",
                         errors))
        return false;
    lenient::takeString(object, "method", method);
    lenient::takeString(object, "path", path);
    lenient::takeString(object, "controller", controller);
    lenient::takeString(object, "upstream", upstream);
    lenient::takeString(object, "strip_prefix", strip_prefix);
    lenient::takeString(object, "rewrite", rewrite);
    lenient::takeString(object, "id", id);
    lenient::takeBool(object, "auth_required", auth_required);
    // The three lists are replaced, not added to: a missing member empties the list, and elements
    // that are not strings drop out without an error.
    consumes = stringList(object, "consumes");
    produces = stringList(object, "produces");
    required_roles = stringList(object, "required_roles");
    return true;
}

void GatewayConfig::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "rest_listen_address", rest_listen_address);
    if (!upstreams.empty()) {
        JsonValue map(rapidjson::kObjectType);
        for (const auto& [name, upstream] : upstreams) addObject(map, allocator, name.c_str(), upstream);
        addValue(target, allocator, "upstreams", map);
    }
    // Written even when its fields are empty, unlike the upstreams and routes, because fromJson
    // refuses a configuration without this block.
    addObject(target, allocator, "jwt", jwt);
    if (!routes.empty()) addObjectArray(target, allocator, "routes", routes);
}

// Reads the upstreams, then the JWT block, then the routes, and stops at the first part that
// fails. The upstreams and routes may be missing, which leaves them empty; the JWT block may not.
bool GatewayConfig::fromJson(const JsonValue& object, JsonErrors& errors) {
    if (!object.IsObject()) {
        errors.addError("GatewayConfig must be an object");
        return false;
    }
    lenient::takeString(object, "rest_listen_address", rest_listen_address);
    upstreams.clear();
    if (const JsonValue* map = lenient::member(object, "upstreams"); map && map->IsObject()) {
        for (const auto& entry : map->GetObject()) {
            // An entry that is no object is passed over, whereas an object without a valid
            // base_url fails the whole configuration. The routes below follow the same rule.
            if (!entry.value.IsObject()) continue;
            UpstreamConfig upstream;
            if (!upstream.fromJson(entry.value, errors)) return false;
            // Should a name occur twice, the later entry replaces the earlier one.
            upstreams[entry.name.GetString()] = std::move(upstream);
        }
    }
    const JsonValue* jwtBlock = lenient::member(object, "jwt");
    if (!jwtBlock || !jwtBlock->IsObject()) {
        errors.addError("jwt block is required");
        return false;
    }
    if (!jwt.fromJson(*jwtBlock, errors)) return false;
    routes.clear();
    if (const JsonValue* list = lenient::member(object, "routes"); list && list->IsArray()) {
        for (const auto& element : list->GetArray()) {
            if (!element.IsObject()) continue;
            RouteConfig route;
            if (!route.fromJson(element, errors)) return false;
            routes.push_back(std::move(route));
        }
    }
    return true;
}

// Gives the general settings, on which createProductDefaultConfig builds. Tokens last 86400
// seconds, which is one day, with a leeway of one minute.
GatewayConfig GatewayConfig::createDefault() {
    GatewayConfig config;
    config.jwt.issuer = "trellium-tessaro";
    config.jwt.audience = "trellium-tessaro-api";
    config.jwt.privkey_pem = "/usr/share/korvane/jwt/jwt_priv.pem";
    config.jwt.pubkey_pem = "/usr/share/korvane/jwt/jwt_pub.pem";
    config.jwt.expiry_sec = 86400;
    config.jwt.leeway_sec = 60;
    const std::vector<std::string> json = {"application/json"};
    // Of these four routes only session and logs demand authentication. No roles are set here; the
    // product configuration adds one for the logs.
    config.routes = {
        routeOf("status", "GET", "/api/status", "Status", false, {}, {}),
        routeOf("auth", "POST", "/api/auth", "Auth", false, json, json),
        routeOf("session", "POST", "/api/session", "Session", true, {}, json),
        routeOf("logs", "GET", "/api/logs", "ApiLog", true, {}, {"application/x-bzip2"}),
    };
    logging::logInformation() << "Created default GatewayConfig";
    return config;
}

// For an unknown upstream both outputs stay as they were, and only the log tells of it, so the
// caller has to set them to something sensible beforehand. A route with no upstream is looked up
// under the empty name and normally ends up here too.
void GatewayConfig::resolveUpstream(const RouteConfig& route, std::string& baseUrl, int32_t& timeoutMs) const {
    const auto found = upstreams.find(route.upstream);
    if (found == upstreams.end()) {
        logging::logError() << "Gateway: route '" << route.id << "' references unknown upstream '" << route.upstream
                            << "'";
        return;
    }
    baseUrl = found->second.base_url;
    timeoutMs = found->second.timeout_ms;
}

// Starts from createDefault and adds one upstream and three routes that use it, which makes seven
// routes in all. The key fields are replaced by short names in place of the file paths.
GatewayConfig createProductDefaultConfig() {
    GatewayConfig config = GatewayConfig::createDefault();
    UpstreamConfig sensorManager;
    sensorManager.base_url = "http://" + utils::probelinkdLocalAddress();
    config.upstreams["sensor-manager"] = sensorManager;
    config.jwt.privkey_pem = "jwt_priv";
    config.jwt.pubkey_pem = "jwt_pub";
    // The first element spells out std::tuple to fix the element type; the others are plain braces
    // converted to it.
    for (const auto& [id, path, controller] :
         {std::tuple{"sensors-api", "/api/v1/sensors{*}", "SensorProxy"},
          {"wireless-sensors-api", "/api/v1/wireless-sensors{*}", "WirelessSensorProxy"},
          {"airpressure-api", "/api/v1/environment/airpressure", "SensorProxy"}}) {
        RouteConfig route = routeOf(id, "GET", path, controller, true, {}, {});
        // Must match the key the upstream was stored under above, since resolveUpstream finds it
        // by this name alone.
        route.upstream = "sensor-manager";
        route.required_roles = {korvane::constants::PERMISSION_SENSOR_MANAGER_API_NAME};
        config.routes.push_back(std::move(route));
    }
    // Finds the route by its id, not its place in the list, so the defaults may be reordered. If
    // the id changes in createDefault it has to change here too, or the logs route is left without
    // its required role.
    for (auto& route : config.routes)
        if (route.id == "logs") route.required_roles = {korvane::constants::PERMISSION_API_LOG_EXPORT_NAME};
    logging::logInformation() << "Created tessaro product default GatewayConfig (upstreams=" << config.upstreams.size()
                              << ", routes=" << config.routes.size() << ")";
    return config;
}

}  // namespace korvane::gateway
