#pragma once

// A token service over an RSA key pair made once per process in the private directory, and
// tokens signed with it from any header and claims text.

#include "PrivateFile.h"

#include "jwt/JwtService.h"

#include <Poco/Base64Encoder.h>
#include <Poco/Crypto/RSADigestEngine.h>
#include <Poco/Crypto/RSAKey.h>

#include <memory>
#include <sstream>

namespace fuzzing {

inline std::shared_ptr<const korvane::jwt::JwtService> fuzzJwtService() {
    static const auto service = [] {
        const std::string publicKey = privateDirectory() + "/jwt_pub.pem";
        const std::string privateKey = privateDirectory() + "/jwt_priv.pem";
        Poco::Crypto::RSAKey(Poco::Crypto::RSAKey::KL_2048, Poco::Crypto::RSAKey::EXP_LARGE).save(publicKey, privateKey);
        korvane::jwt::JwtOptions options;
        options.issuer = "trellium-tessaro";
        options.audience = "trellium-tessaro-api";
        options.publicKeyPath = publicKey;
        options.privateKeyPath = privateKey;
        return std::make_shared<const korvane::jwt::JwtService>(options);
    }();
    return service;
}

inline std::string base64Url(const std::string& bytes) {
    std::ostringstream text;
    Poco::Base64Encoder encoder(text, Poco::BASE64_URL_ENCODING | Poco::BASE64_NO_PADDING);
    encoder.rdbuf()->setLineLength(0);
    encoder << bytes;
    encoder.close();
    return text.str();
}

// header.claims.signature, signed RS256 with the service's key whatever the texts say.
inline std::string signedToken(const std::string& header, const std::string& claims) {
    static const Poco::Crypto::RSAKey key(privateDirectory() + "/jwt_pub.pem", privateDirectory() + "/jwt_priv.pem");
    const std::string signingInput = base64Url(header) + "." + base64Url(claims);
    Poco::Crypto::RSADigestEngine engine(key, "SHA256");
    engine.update(signingInput);
    const auto& signature = engine.signature();
    return signingInput + "." + base64Url(std::string(signature.begin(), signature.end()));
}

}  // namespace fuzzing
