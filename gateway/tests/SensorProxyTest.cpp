#include <gtest/gtest.h>

#include "EchoUpstream.h"
#include "KitServer.h"
#include "TestKeys.h"
#include "gateway/SensorProxyController.h"

#include <ctime>

using namespace korvane;
using namespace korvane::restkit::test;
using jwt::test::KeyPair;

namespace {

class SensorProxy : public ::testing::Test {
protected:
    template <class Controller>
    restkit::RouteDef proxyRoute(const std::string& path, const std::string& baseUrl) {
        return {restkit::HttpMethod::Get, path,
                [=, service = service] { return std::make_unique<Controller>(baseUrl, 2000, service); }, {}};
    }
    std::string bearer(const std::string& subject, const std::vector<std::string>& roles) const {
        return "Bearer " + service->issue(subject, roles).token;
    }

    KeyPair keys;
    std::shared_ptr<const jwt::JwtService> service = std::make_shared<jwt::JwtService>(keys.options());
    EchoUpstream upstream;
};

TEST_F(SensorProxy, TheTokensIdentityTravelsUpstreamInBothControllers) {
    KitServer gateway({proxyRoute<gateway::SensorProxyController>("/api/v1/sensors{*}", upstream.url()),
                       proxyRoute<gateway::WirelessSensorProxyController>("/api/v1/wireless-sensors{*}", upstream.url())});
    const std::string rolesless =
        "Bearer " + jwt::test::pocoToken(keys.privateKey, "{\"sub\":\"u-3\",\"iss\":\"korvane-gateway\",\"aud\":"
                                                          "\"korvane-clients\",\"exp\":" +
                                                              std::to_string(std::time(nullptr) + 300) + "}");
    struct Case {
        const char* target;
        std::string authorization;
        std::string user, roles;
    };
    const std::vector<Case> cases = {
        {"/api/v1/sensors/3?x=1", bearer("u-1", {"admin", "operator"}), "u-1", "admin,operator"},
        {"/api/v1/wireless-sensors", bearer("u-2", {"operator"}), "u-2", "operator"},
        {"/api/v1/sensors", rolesless, "u-3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const Answer answer = gateway.send("GET", c.target, "", {{"Authorization", c.authorization}, {"X-User-Id", "forged"}});
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, std::string("upstream saw ") + c.target);
        const auto seen = upstream.seen().back();
        EXPECT_EQ(seen.headers.get("X-User-Id", ""), c.user);
        EXPECT_EQ(seen.headers.get("X-User-Roles", "absent"), c.roles);
        EXPECT_EQ(seen.headers.get("Authorization", ""), c.authorization);
    }
    EXPECT_EQ(gateway.send("GET", "/api/v1/sensors/missing", "", {{"Authorization", bearer("u-1", {})}}).status, 404);
}

TEST_F(SensorProxy, NoSubjectNoForwarding) {
    KitServer gateway({proxyRoute<gateway::SensorProxyController>("/api/v1/sensors{*}", upstream.url()),
                       proxyRoute<gateway::SensorProxyController>("/unknown", "")});
    const KeyPair other;
    for (const std::vector<std::pair<std::string, std::string>>& headers :
         {std::vector<std::pair<std::string, std::string>>{},
          {{"Authorization", bearer("", {"admin"})}},
          {{"Authorization", "Bearer " + jwt::JwtService(other.options()).issue("u-1", {}).token}}}) {
        const Answer answer = gateway.send("GET", "/api/v1/sensors", "", headers);
        EXPECT_EQ(answer.status, 401);
        EXPECT_EQ(answer.body, "{\"error\":\"unauthorized\"}");
    }
    EXPECT_TRUE(upstream.seen().empty());
    const Answer unknown = gateway.send("GET", "/unknown", "", {{"Authorization", bearer("u-1", {})}});
    EXPECT_EQ(unknown.status, 500);
}

}  // namespace
