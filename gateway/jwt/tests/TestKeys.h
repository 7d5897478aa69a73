#pragma once

#include "jwt/JwtService.h"

#include <Poco/Crypto/RSAKey.h>
#include <Poco/File.h>
#include <Poco/JSON/Parser.h>
#include <Poco/JWT/Signer.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace korvane::jwt::test {

// An RSA pair in a private directory of its own, removed with the object.
struct KeyPair {
    KeyPair() {
        directory.createDirectories();
        ::chmod(directory.path().c_str(), 0700);
        Poco::Crypto::RSAKey key(Poco::Crypto::RSAKey::KL_2048, Poco::Crypto::RSAKey::EXP_LARGE);
        key.save(publicKey, privateKey);
    }
    JwtOptions options(int leeway = 60) const {
        return {"korvane-gateway", "korvane-clients", privateKey, publicKey, 3600, leeway};
    }

    Poco::TemporaryFile directory;
    std::string publicKey = directory.path() + "/public.pem";
    std::string privateKey = directory.path() + "/private.pem";
};

// An RS256 token with any payload, also one jsonwebtoken would refuse to sign.
inline std::string pocoToken(const std::string& privateKey, const std::string& payload) {
    Poco::JWT::Token token;
    token.payload() = *Poco::JSON::Parser().parse(payload).extract<Poco::JSON::Object::Ptr>();
    Poco::JWT::Signer signer(Poco::SharedPtr<Poco::Crypto::RSAKey>(new Poco::Crypto::RSAKey("", privateKey)));
    signer.addAlgorithm(Poco::JWT::Signer::ALGO_RS256);
    return signer.sign(token, Poco::JWT::Signer::ALGO_RS256);
}

inline bool nodeSignerPresent() { return std::string(KORVANE_TOKEN_SIGNER) != ""; }

// A token made by node's jsonwebtoken: keyFile "-" for the algorithm none; no "iat" is added.
inline std::string nodeToken(const std::string& algorithm, const std::string& keyFile, const std::string& payload) {
    Poco::Pipe out;
    Poco::ProcessHandle process =
        Poco::Process::launch(KORVANE_NODE_PROGRAM, {KORVANE_TOKEN_SIGNER, algorithm, keyFile, payload}, nullptr, &out, nullptr);
    Poco::PipeInputStream stream(out);
    std::string token;
    Poco::StreamCopier::copyToString(stream, token);
    EXPECT_EQ(process.wait(), 0) << "node could not sign " << payload;
    return token;
}

}  // namespace korvane::jwt::test
