/*
 * Exercises JwtService against real RSA key files and the real clock. Tokens come from the service
 * itself, from node's jsonwebtoken, or from a Poco signer for payloads the former won't sign. The
 * tests cover the accepted header forms, the refusal of foreign tokens, the expiry limits, and
 * what the remembered results may and may not let through.
 */
#include <gtest/gtest.h>

#include "TestKeys.h"
#include "jwt/JwtService.h"

#include <Poco/JSON/Array.h>

#include <chrono>
#include <ctime>
#include <thread>
#include <regex>

using namespace korvane::jwt;
using namespace korvane::jwt::test;

namespace {

// The arguments are raw JSON, so strings bring their own quotes, and an empty argument leaves its
// claim out. An empty iss, aud "\"a\"" and exp "5" give {"sub":"u-1","aud":"a","exp":5}.
std::string claims(const std::string& iss, const std::string& aud, const std::string& exp) {
    std::string text = "{\"sub\":\"u-1\"";
    if (!iss.empty()) text += ",\"iss\":" + iss;
    if (!aud.empty()) text += ",\"aud\":" + aud;
    if (!exp.empty()) text += ",\"exp\":" + exp;
    return text + "}";
}

std::string at(long offset) { return std::to_string(static_cast<long>(std::time(nullptr)) + offset); }

// The test framework builds a new fixture for each test, so each starts with new keys and an empty
// shared cache. The keys must stay declared before the service, whose constructor reads their
// files.
class JwtServiceTest : public ::testing::Test {
protected:
    KeyPair keys;
    KeyPair otherKeys;
    JwtService service{keys.options()};
};

TEST_F(JwtServiceTest, IssuedTokensCarryTheClaimsAndVerifyInEveryHeaderForm) {
    const IssuedToken issued = service.issue("u-1", {"admin", "operator"});
    // The first form goes through the signature check; the others differ as texts but reduce to
    // the same bare token and are found in the shared cache.
    for (const std::string& presented : {"Bearer " + issued.token, "bearer " + issued.token, "BEARER " + issued.token,
                                         "  Bearer   " + issued.token + "  ", issued.token}) {
        SCOPED_TRACE(presented);
        const auto token = service.verify(presented);
        ASSERT_TRUE(token);
        EXPECT_EQ(token->getAlgorithm(), "RS256");
        EXPECT_EQ(token->getType(), "JWT");
        EXPECT_EQ(token->payload().getValue<std::string>("sub"), "u-1");
        EXPECT_EQ(token->payload().getValue<std::string>("iss"), "korvane-gateway");
        EXPECT_EQ(token->getAudience(), std::vector<std::string>{"korvane-clients"});
        const auto exp = token->payload().getValue<Poco::Int64>("exp");
        EXPECT_EQ(exp, issued.expiresAt);
        // At least, not exactly: issue reads the clock once for each of the two claims.
        EXPECT_GE(exp - token->payload().getValue<Poco::Int64>("iat"), 3600);
        const auto roles = token->payload().getArray("roles");
        ASSERT_TRUE(roles);
        EXPECT_EQ(roles->size(), 2u);
        EXPECT_EQ(roles->getElement<std::string>(1), "operator");
    }
    // With no token after it, the word "Bearer" itself is taken as the token and refused.
    for (const std::string presented : {"Bearer ", "Bearer", "", "   "}) EXPECT_FALSE(service.verify(presented)) << presented;

    // An empty subject and an empty role list are still written as claims, and the token verifies.
    const auto bare = service.verify(service.issue("", {}).token);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->payload().getValue<std::string>("sub"), "");
    EXPECT_EQ(bare->payload().getArray("roles")->size(), 0u);
}

TEST_F(JwtServiceTest, ForeignTokensAreRefused) {
    // Skips the whole test, including the one row that needs no node.
    if (!nodeSignerPresent()) GTEST_SKIP() << "jsonwebtoken is not installed";
    const std::string valid = claims("\"korvane-gateway\"", "\"korvane-clients\"", at(300));
    struct Case {
        const char* what;
        std::string algorithm, key, payload;
        bool accepted;
    };
    // The refused rows each break one rule against the valid token, so an acceptance points to the
    // rule that failed. With a leeway of 60 seconds, -59 leaves one second for signing and
    // checking, and -62 is already past the limit.
    const std::vector<Case> cases = {
        {"valid, aud as string", "RS256", keys.privateKey, valid, true},
        {"aud as array", "RS256", keys.privateKey,
         claims("\"korvane-gateway\"", "[\"other\",\"korvane-clients\"]", at(300)), true},
        {"another key", "RS256", otherKeys.privateKey, valid, false},
        {"HS256 keyed with the public key", "HS256", keys.publicKey, valid, false},
        {"alg none", "none", "-", valid, false},
        {"RS512", "RS512", keys.privateKey, valid, false},
        {"issuer in another case", "RS256", keys.privateKey, claims("\"Korvane-Gateway\"", "\"korvane-clients\"", at(300)), false},
        {"no issuer", "RS256", keys.privateKey, claims("", "\"korvane-clients\"", at(300)), false},
        {"no aud", "RS256", keys.privateKey, claims("\"korvane-gateway\"", "", at(300)), false},
        {"other aud", "RS256", keys.privateKey, claims("\"korvane-gateway\"", "[\"other\"]", at(300)), false},
        {"exp at the leeway", "RS256", keys.privateKey, claims("\"korvane-gateway\"", "\"korvane-clients\"", "@-59@"), true},
        {"exp a second past the leeway", "RS256", keys.privateKey,
         claims("\"korvane-gateway\"", "\"korvane-clients\"", "@-62@"), false},
        {"no exp", "RS256", keys.privateKey, claims("\"korvane-gateway\"", "\"korvane-clients\"", ""), false},
        {"exp 0", "RS256", keys.privateKey, claims("\"korvane-gateway\"", "\"korvane-clients\"", "0"), false},
        {"exp as text", "poco", keys.privateKey, claims("\"korvane-gateway\"", "\"korvane-clients\"", "\"" + at(300) + "\""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string payload = c.payload;  // "@n@": n seconds from the moment of signing
        std::smatch offset;
        // Filled in just before signing, because starting node for the earlier rows takes time
        // that would spoil an offset computed with the table.
        if (std::regex_search(payload, offset, std::regex("@(-?[0-9]+)@")))
            payload.replace(offset.position(0), offset.length(0), at(std::stol(offset[1].str())));
        // "poco" selects the other signer and isn't an algorithm name; that token is signed with
        // RS256 too.
        const std::string token = c.algorithm == "poco" ? pocoToken(c.key, payload) : nodeToken(c.algorithm, c.key, payload);
        // An empty token would be refused as well and let a refusal row pass without testing its
        // rule.
        ASSERT_FALSE(token.empty());
        EXPECT_EQ(service.verify("Bearer " + token).has_value(), c.accepted);
    }
}

TEST_F(JwtServiceTest, TheLeewayStretchesOrShortensTheExpiry) {
    JwtOptions options = keys.options(-10);
    options.expirySeconds = 5;
    // The token comes from a second service on the same key files, so neither memory knows it and
    // the full check decides.
    EXPECT_FALSE(JwtService(options).verify(JwtService(options).issue("u", {}).token));  // 5 s minus 10 s

    options = keys.options(60);
    // The token expires in the second it is issued, so only the leeway lets it pass.
    options.expirySeconds = 0;
    const JwtService immediate(options);
    const IssuedToken issued = immediate.issue("u", {});
    EXPECT_LE(issued.expiresAt - std::time(nullptr), 1);
    EXPECT_TRUE(immediate.verify(issued.token));
}

TEST_F(JwtServiceTest, AVerifiedTokenPresentedAgainIsCheckedForExpiryAndNoOtherTextRidesOnIt) {
    JwtOptions options = keys.options(0);
    options.expirySeconds = 1;
    const JwtService shortLived(options);
    const std::string token = shortLived.issue("u-7", {"admin"}).token;
    ASSERT_TRUE(shortLived.verify(token));
    // The added prefix misses the thread's own memory, so this call is answered from the shared
    // cache.
    const auto again = shortLived.verify("Bearer " + token);
    ASSERT_TRUE(again);
    EXPECT_EQ(subjectOf(*again), "u-7");
    EXPECT_EQ(rolesOf(*again), std::vector<std::string>{"admin"});

    // A changed byte of the signature or the claims is verified afresh and refused.
    for (std::size_t at : {token.size() - 2, token.find('.') + 3}) {
        std::string forged = token;
        // Swapping in a letter known to differ guarantees a change. The last character is avoided:
        // a 2048-bit signature takes 342 base64url characters, and the last carries four unused
        // bits, so changing it might leave the signature as it was.
        forged[at] = forged[at] == 'A' ? 'B' : 'A';
        EXPECT_FALSE(shortLived.verify(forged)) << at;
    }
    // With a lifetime of 1 second and no leeway, the token is accepted up to one second after the
    // second of issue; 2.1 seconds is past that wherever in the second it was issued.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));  // past the token's lifetime
    EXPECT_FALSE(shortLived.verify(token));  // expired while kept
}

// A token one service verified on a thread is not taken by another service with other keys on the
// same thread, in either header form, and the first still takes it afterwards.
TEST_F(JwtServiceTest, ATokenCheckedOnAThreadIsKnownOnlyToItsOwnService) {
    // Issuer and audience are the same for both services, so only the keys and the service id can
    // tell them apart.
    const JwtService other(otherKeys.options());
    const std::string token = service.issue("u-1", {}).token;
    for (const std::string& presented : {token, "Bearer " + token}) {
        SCOPED_TRACE(presented.substr(0, 7));
        // This leaves the token in the thread's memory, where the other service would find it if
        // the id weren't compared. The last check shows that its refusals removed nothing.
        ASSERT_TRUE(service.check(presented));
        EXPECT_FALSE(other.check(presented));
        EXPECT_FALSE(other.verify(presented));
        EXPECT_TRUE(service.check(presented));
    }
}

TEST_F(JwtServiceTest, UnusableKeyFilesStopTheConstruction) {
    JwtOptions missing = keys.options();
    // Each half removes one of the two files and leaves the other valid, so both paths are shown
    // to be read at construction.
    missing.privateKeyPath = keys.directory.path() + "/absent.pem";
    EXPECT_ANY_THROW(JwtService{missing});
    JwtOptions swapped = keys.options();
    swapped.publicKeyPath = keys.directory.path() + "/absent.pem";
    EXPECT_ANY_THROW(JwtService{swapped});
}

}  // namespace
