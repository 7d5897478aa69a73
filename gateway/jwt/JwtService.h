#pragma once

#include <Poco/Crypto/RSAKey.h>
#include <Poco/LRUCache.h>
#include <Poco/JWT/Token.h>
#include <Poco/SharedPtr.h>

#include <cstdint>
#include <optional>
#include <string>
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

// Issues RS256 access tokens and verifies presented ones. Only RS256 is accepted, a token must
// carry a numeric, non-zero "exp", and claims are looked at only after the signature checked out.
// A token whose whole text verified once is kept (the last 256) and, presented again byte for
// byte, only has its expiry checked again: a client's requests cost one signature check.
class JwtService {
public:
    // Reads both PEM files; the crypto library's exception propagates when one is unusable.
    explicit JwtService(JwtOptions options);

    IssuedToken issue(const std::string& subject, const std::vector<std::string>& roles) const;
    // Takes an Authorization header value or a bare token; never throws.
    std::optional<Poco::JWT::Token> verify(const std::string& presented) const;

    const JwtOptions& options() const { return settings; }

private:
    JwtOptions settings;
    Poco::SharedPtr<Poco::Crypto::RSAKey> signingKey;
    Poco::SharedPtr<Poco::Crypto::RSAKey> verificationKey;
    mutable Poco::LRUCache<std::string, Poco::JWT::Token> verified{256};
};

// "sub" of a verified token as text (a number as its decimal text); empty when absent.
std::string subjectOf(const Poco::JWT::Token& token);
// "aud" as a list: a string is a list of one, an absent claim an empty list.
std::vector<std::string> audiencesOf(const Poco::JWT::Token& token);
// The elements of its "roles" array as texts; empty when "roles" is no array. An element that
// cannot be converted (null) throws.
std::vector<std::string> rolesOf(const Poco::JWT::Token& token);

}  // namespace korvane::jwt
