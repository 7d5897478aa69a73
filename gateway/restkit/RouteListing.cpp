#include "restkit/RouteListing.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace korvane::restkit {

namespace {

class InfoCtrl final : public RestController {
public:
    explicit InfoCtrl(std::vector<RouteDef> routes) : routes(std::move(routes)) {}

    void get(const Request&, Response& response) override {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writer.StartObject();
        writer.Key("routes");
        writer.StartArray();
        for (const auto& route : routes) {
            writer.StartObject();
            writer.Key("method");
            writer.String(methodName(route.method).c_str());
            writer.Key("path");
            writer.String(route.path.c_str());
            writer.Key("summary");
            writer.String(route.meta.summary.c_str());
            writer.Key("authRequired");
            writer.Bool(route.meta.authRequired);
            writer.Key("requiredRoles");
            writer.StartArray();
            for (const auto& role : route.meta.requiredRoles) writer.String(role.c_str());
            writer.EndArray();
            writer.EndObject();
        }
        writer.EndArray();
        writer.EndObject();
        response.json(buffer.GetString());
    }

private:
    std::vector<RouteDef> routes;
};

}  // namespace

void injectInfoRoute(std::vector<RouteDef>& routes, std::string path) {
    RouteMeta meta;
    meta.summary = "Auto-generated info";
    meta.authRequired = false;
    routes.push_back({HttpMethod::Get, std::move(path),
                      [listed = routes]() { return std::make_unique<InfoCtrl>(listed); }, std::move(meta)});
}

}  // namespace korvane::restkit
