#pragma once

#include <Poco/Crypto/RSAKey.h>
#include <Poco/LRUCache.h>
#include <Poco/JWT/Token.h>
#include <Poco/SharedPtr.h>

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane::jwt {

struct JwtOptions {
    std::string issuer;
    std::string audience;
    std::string privateKeyPath;
    std::string publicKeyPath;
    int32_t expirySeconds = 3600;
    int32_t leewaySeconds = 60;
};

struct IssuedToken {
    std::string token;
    int64_t expiresAt = 0;
};

// A token that verified, with what the requests that present it read of it.
class VerifiedToken {
public:
    explicit VerifiedToken(Poco::JWT::Token token);

    const Poco::JWT::Token& token() const { return jwt; }
    // As subjectOf and rolesOf below; roles() throws as rolesOf does.
    const std::string& subject() const { return sub; }
    const std::vector<std::string>& roles() const;
    // The claims whose values are texts.
    const std::vector<std::pair<std::string, std::string>>& textClaims() const { return texts; }
    int64_t expiresAt() const { return exp; }

private:
    Poco::JWT::Token jwt;
    std::string sub;
    std::vector<std::string> roleList;
    std::exception_ptr rolesError;
    std::vector<std::pair<std::string, std::string>> texts;
    int64_t exp = 0;
};

// Issues RS256 access tokens and verifies presented ones. Only RS256 is accepted, a token must
// carry a numeric, non-zero "exp", and claims are trusted only after the signature checked out (a
// token whose claims say it has expired is refused before the check, which they cannot pass).
// A token whose whole text verified once is kept (the last 256) and, presented again byte for
// byte, only has its expiry checked again: a client's requests cost one signature check. Each
// thread also remembers the last token it checked, so that a client's steady stream of requests
// does not go through the shared cache at all.
class JwtService {
public:
    // Reads both PEM files; the crypto library's exception propagates when one is unusable.
    explicit JwtService(JwtOptions options);

    // claims: further text claims of the token.
    IssuedToken issue(const std::string& subject, const std::vector<std::string>& roles,
                      const std::map<std::string, std::string>& claims = {}) const;
    // Takes an Authorization header value or a bare token; never throws.
    std::optional<Poco::JWT::Token> verify(const std::string& presented) const;
    // As verify, without a copy of the token: the kept one, shared.
    std::shared_ptr<const VerifiedToken> check(std::string_view presented) const;

    const JwtOptions& options() const { return settings; }

private:
    // The check through the cache shared by all threads.
    std::shared_ptr<const VerifiedToken> checkShared(const std::string& presented) const;

    JwtOptions settings;
    const unsigned long long id;  // tells this service's tokens in a thread's last check from another's
    Poco::SharedPtr<Poco::Crypto::RSAKey> signingKey;
    Poco::SharedPtr<Poco::Crypto::RSAKey> verificationKey;
    mutable Poco::LRUCache<std::string, std::shared_ptr<const VerifiedToken>> verified{256};
};

// "sub" of a verified token as text (a number as its decimal text); empty when absent.
std::string subjectOf(const Poco::JWT::Token& token);
// "aud" as a list: a string is a list of one, an absent claim an empty list.
std::vector<std::string> audiencesOf(const Poco::JWT::Token& token);
// The elements of its "roles" array as texts; empty when "roles" is no array. An element that
// cannot be converted (null) throws.
std::vector<std::string> rolesOf(const Poco::JWT::Token& token);

}  // namespace korvane::jwt
