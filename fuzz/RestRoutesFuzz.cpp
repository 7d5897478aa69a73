// Request targets against the routes of both REST servers: the gateway's router over its product
// routes (and one of each parameter kind), and the sensor manager's route table.
#include "FakeServerExchange.h"
#include "FuzzInput.h"

#include "VEX_HttpServer/RequestRouter.h"
#include "gateway/GatewayConfig.h"
#include "gateway/GatewayRestServer.h"
#include "restkit/Router.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPRequest.h>

using namespace korvane;

namespace {

// Answers 200 and checks what the router gave it: the parameters as their templates allow.
class ProbeController final : public restkit::RestController {
public:
    void get(const restkit::Request& request, restkit::Response& response) override { check(request, response); }
    void post(const restkit::Request& request, restkit::Response& response) override { check(request, response); }

private:
    static void check(const restkit::Request& request, restkit::Response& response) {
        if (const auto id = request.params.find("id"); id != request.params.end())
            if (id->second.empty() || id->second.find('/') != std::string::npos) __builtin_trap();
        if (const auto rest = request.params.find("rest"); rest != request.params.end() && rest->second.empty())
            __builtin_trap();
        if (request.path.find("/../") != std::string::npos) __builtin_trap();
        response.status = 200;
    }
};

const restkit::Router& gatewayRouter() {
    static const restkit::Router router = [] {
        std::vector<restkit::RouteDef> routes;
        const auto factory = [] { return std::make_unique<ProbeController>(); };
        for (const auto& route : gateway::createProductDefaultConfig().routes)
            routes.push_back({*gateway::configuredMethod(route.method), route.path, factory, {route.id}});
        routes.push_back({restkit::HttpMethod::Get, "/api/items/{id}/parts/{rest+}", factory, {"params"}});
        return restkit::Router(std::move(routes), {}, {});
    }();
    return router;
}

void throughGateway(const std::string& method, const std::string& target, const std::string& body) {
    fuzzing::FakeServerRequest in(body);
    in.setMethod(method);
    in.setURI(target);
    in.setContentLength(static_cast<std::streamsize>(body.size()));
    gatewayRouter().dispatch(in, in.answer);
    const int status = in.answer.getStatus();
    if (status != 200 && status != 400 && status != 404 && status != 405 && status != 413) __builtin_trap();
}

void throughSensorManager(const std::string& method, const std::string& target) {
    try {
        for (const auto& segment : PathSegments(target))
            if (segment.empty() || segment == "." || segment == "..") __builtin_trap();
    } catch (const Poco::Exception&) {
        // a target that is no URI, which the route table answers with no route
    }
    (void)MatchRoute(method, target);
}

}  // namespace

// The selector picks the method; the data is the target, then after a line break the body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const methods[] = {"GET", "POST", "PUT", "DELETE", "HEAD", "OPTIONS", "PATCH", "get"};
    const FuzzInput input(data, size);
    const std::string method = methods[input.selector % 8];
    const std::size_t newline = input.rest.find('\n');
    const std::string target = input.rest.substr(0, newline);
    const std::string body = newline == std::string::npos ? std::string() : input.rest.substr(newline + 1);
    if (input.selector & 0x80) throughSensorManager(method, target);
    else throughGateway(method, target, body);
    return 0;
}
