/*
 * Answers a GET with a JSON list of registered routes. injectInfoRoute copies the route table into
 * the factory of a new route, that factory hands a copy to a fresh InfoCtrl, and InfoCtrl turns
 * each RouteDef into a dto::RouteInfo within one dto::InfoResponse. The records can also read
 * themselves back from JSON, noting faults in the JsonErrors they are given. The list is fixed
 * when injectInfoRoute is called, so the call belongs after the registrations it is to show.
 */
#include "restkit/RouteListing.h"

namespace korvane::restkit {

namespace dto {

using util::json::JsonUtil;

void RouteInfo::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addString(target, allocator, "method", method);
    addString(target, allocator, "path", path);
    addString(target, allocator, "summary", summary);
    addBool(target, allocator, "authRequired", authRequired);
    addStringArray(target, allocator, "requiredRoles", requiredRoles);
}

bool RouteInfo::fromJson(const JsonValue& object, JsonErrors& errors) {
    // Each later read stands left of `&& read`, so it runs even after a failure and one pass can
    // note faults in several fields.
    bool read = readString(object, "method", method, errors, true);
    read = readString(object, "path", path, errors, true) && read;
    read = readString(object, "summary", summary, errors, true) && read;
    read = readBool(object, "authRequired", authRequired, errors, false) && read;
    read = readStringArray(object, "requiredRoles", requiredRoles, errors, false) && read;
    return read && errors.isEmpty();
}

void InfoResponse::toJson(JsonValue& target, JsonAllocator& allocator) const {
    target.SetObject();
    addObjectArray(target, allocator, "routes", routes);
}

bool InfoResponse::fromJson(const JsonValue& object, JsonErrors& errors) {
    const JsonValue* list = findMember(object, "routes", errors, true);
    if (!list) return false;
    if (!list->IsArray()) {
        errors.addFieldError("routes", "expected array");
        return false;
    }
    // Cleared only once the member has proved to be an array; a bad element further on returns
    // false with the elements before it already in routes.
    routes.clear();
    for (rapidjson::SizeType index = 0; index < list->Size(); ++index) {
        const JsonValue& element = (*list)[index];
        if (!element.IsObject()) {
            errors.addFieldError("routes", "array element " + std::to_string(index) + " expected object");
            return false;
        }
        RouteInfo route;
        if (!route.fromJson(element, errors)) return false;
        routes.push_back(std::move(route));
    }
    return errors.isEmpty();
}

}  // namespace dto

namespace {

class InfoCtrl final : public RestController {
public:
    explicit InfoCtrl(std::vector<RouteDef> routes) : routes(std::move(routes)) {}

    void get(const Request&, Response& response) override {
        dto::InfoResponse listing;
        for (const auto& route : routes) {
            listing.routes.push_back({});
            dto::RouteInfo& info = listing.routes.back();
            info.method = methodName(route.method);
            info.path = route.path;
            info.summary = route.meta.summary;
            info.authRequired = route.meta.authRequired;
            info.requiredRoles = route.meta.requiredRoles;
        }
        response.json(util::json::JsonUtil::toJsonString(listing));
    }

private:
    std::vector<RouteDef> routes;
};

}  // namespace

void injectInfoRoute(std::vector<RouteDef>& routes, std::string path) {
    RouteMeta meta;
    meta.summary = "Auto-generated info";
    meta.authRequired = false;
    // The capture is evaluated before push_back adds the element, so the listing leaves out its
    // own route: a table of 3 grows to 4, with 3 listed.
    routes.push_back({HttpMethod::Get, std::move(path),
                      [listed = routes]() { return std::make_unique<InfoCtrl>(listed); }, std::move(meta)});
}

}  // namespace korvane::restkit
