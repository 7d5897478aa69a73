/*
 * Checks how gateway configurations are read from JSON, which mistakes are refused, which are
 * passed over, and what the built-in configurations contain. The tests read through one helper
 * that returns an empty string on success and the error text otherwise. The last test also writes
 * a configuration and reads it back, then resolves upstreams from its routes. Neither a server nor
 * a network is needed.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "gateway/GatewayConfig.h"

using namespace korvane;
using gateway::GatewayConfig;

namespace {

// A bare member without outer braces, so a case can place it before or after other members and
// supply the comma itself.
const std::string JWT = R"("jwt":{"issuer":"i","audience":"a","privkey_pem":"p","pubkey_pem":"q"})";

std::string read(GatewayConfig& config, const std::string& text) {
    std::string error;
    return util::json::JsonUtil::fromJsonString(config, text, &error) ? "" : error;
}

TEST(GatewayConfig, ReadingRefusesWithOneMessage) {
    // Where several members are missing, the expected message names the first one checked: an
    // empty route lacks its method and its path, and the method is reported.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{}", "jwt block is required"},
        {R"({"jwt":[]})", "jwt block is required"},
        {R"({"jwt":"x"})", "jwt block is required"},
        {R"({"jwt":{}})", "jwt.issuer is required and must be string"},
        {R"({"jwt":{"issuer":"i","audience":"a","privkey_pem":5,"pubkey_pem":"q"}})",
         "jwt.privkey_pem is required and must be string"},
        {R"({"upstreams":{"x":{}},)" + JWT + "}", "upstream.base_url is required and must be string"},
        {"{" + JWT + R"(,"routes":[{"method":"GET","controller":"Status"}]})",
         "RouteConfig.path is required and must be string"},
        {"{" + JWT + R"(,"routes":[{}]})", "RouteConfig.method is required and must be string"},
        {"[]", "JSON root must be an object"},
    };
    for (const auto& [text, message] : cases) {
        GatewayConfig config;
        EXPECT_EQ(read(config, text), message) << text;
    }
}

TEST(GatewayConfig, LenientMembersKeepTheirDefaults) {
    GatewayConfig config;
    // Apart from the jwt block's required strings, a value of the wrong type is dropped, not
    // refused: upstream "a" and the route 1 vanish, "false" as a string leaves auth_required true,
    // and 3600.0 still counts as an integer.
    ASSERT_EQ(read(config, R"({"rest_listen_address":5,"rest_listen_address":"x",
        "upstreams":{"a":5,"b":{"base_url":"http://b","headers":{"X-A":"1","X-B":2}},"b":{"base_url":"http://b2"}},
        "jwt":{"issuer":"i","audience":"a","privkey_pem":"p","pubkey_pem":"q","expiry_sec":3600.0,"leeway_sec":-5},
        "routes":[1,{"method":"GET","path":"/p","controller":"C","auth_required":"false",
                     "consumes":["application/json",5,null],"produces":"text/plain"}]})"),
              "");
    EXPECT_EQ(config.rest_listen_address, "127.0.0.1:55000");  // the first key counts
    ASSERT_EQ(config.upstreams.size(), 1u);
    EXPECT_EQ(config.upstreams.at("b").base_url, "http://b2");  // the later member replaces
    EXPECT_EQ(config.upstreams.at("b").timeout_ms, 5000);
    EXPECT_EQ(config.jwt.expiry_sec, 3600);
    EXPECT_EQ(config.jwt.leeway_sec, -5);
    ASSERT_EQ(config.routes.size(), 1u);
    EXPECT_TRUE(config.routes[0].auth_required);
    EXPECT_EQ(config.routes[0].consumes, std::vector<std::string>{"application/json"});
    EXPECT_TRUE(config.routes[0].produces.empty());

    // Whole blocks of the wrong shape are passed over too, unlike a jwt block that is not an
    // object.
    GatewayConfig shapes;
    ASSERT_EQ(read(shapes, R"({"upstreams":[1],"routes":{"a":1},)" + JWT + "}"), "");
    EXPECT_TRUE(shapes.upstreams.empty());
    EXPECT_TRUE(shapes.routes.empty());
}

TEST(GatewayConfig, BuiltInsWriteAndReadBackAlike) {
    const GatewayConfig product = gateway::createProductDefaultConfig();
    EXPECT_EQ(product.routes.size(), 7u);
    EXPECT_EQ(product.jwt.privkey_pem, "jwt_priv");
    EXPECT_EQ(product.jwt.expiry_sec, 86400);
    EXPECT_EQ(product.routes[3].required_roles, std::vector<std::string>{"API Log Export"});
    const std::string text = util::json::JsonUtil::toJsonString(product);
    GatewayConfig again;
    ASSERT_EQ(read(again, text), "");
    EXPECT_EQ(util::json::JsonUtil::toJsonString(again), text);

    // Both start with values the route cannot yield, which proves that resolveUpstream overwrote
    // them.
    std::string url = "unchanged";
    int32_t timeout = 1;
    product.resolveUpstream(product.routes[4], url, timeout);
    EXPECT_EQ(url, "http://127.0.0.1:8000");
    EXPECT_EQ(timeout, 5000);
    std::string unknown;
    product.resolveUpstream(product.routes[0], unknown, timeout);
    EXPECT_EQ(unknown, "");

    // The sensor manager's port setting moves the upstream with it.
    ASSERT_EQ(::setenv("KORVANE_PROBELINKD_HTTP_PORT", "18123", 1), 0);
    const GatewayConfig moved = korvane::gateway::createProductDefaultConfig();
    ::unsetenv("KORVANE_PROBELINKD_HTTP_PORT");
    // The variable is already unset here, so the port must have been taken while the configuration
    // was built.
    moved.resolveUpstream(moved.routes[4], url, timeout);
    EXPECT_EQ(url, "http://127.0.0.1:18123");

    const std::string generic = util::json::JsonUtil::toJsonString(GatewayConfig::createDefault());
    // The closing quote matters: "upstream" does not match inside "upstreams", hence two searches.
    EXPECT_EQ(generic.find("\"upstreams\""), std::string::npos);
    EXPECT_EQ(generic.find("\"upstream\""), std::string::npos);
}

}  // namespace
