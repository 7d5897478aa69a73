/*
 * Issues RS256 tokens and verifies presented ones through two layers of memory before the full
 * check. A thread first looks at its own two last results, then at the cache shared by all
 * threads, and only then are signature, issuer, audience and expiry examined. Both layers hold
 * accepted tokens only, as shared immutable entries, and test the expiry again at each hit. A
 * refused token is therefore examined anew each time it is presented.
 */
#include "jwt/JwtService.h"

#include "logging/Logger.h"

#include <Poco/JSON/Array.h>
#include <Poco/JWT/Signer.h>
#include <Poco/String.h>
#include <Poco/Timestamp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <ctime>

namespace korvane::jwt {

namespace {

// In lower case and with its blank: the comparison ignores case, and a token that merely starts
// with these letters isn't cut.
const std::string BEARER = "bearer ";

int64_t nowSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

// A signer for one call that knows RS256 only.
struct Rs256Signer : Poco::JWT::Signer {
    // Replaces the signer's whole algorithm list, so a token whose header names HS256 is refused
    // whatever key signed it.
    explicit Rs256Signer(const Poco::SharedPtr<Poco::Crypto::RSAKey>& key) : Signer(key) { setAlgorithms({ALGO_RS256}); }
};

// Ids start at 1, so an unused slot with service 0 matches no service. They also differ over time,
// unlike addresses, which a later object may reuse.
std::atomic<unsigned long long> serviceIds{0};

// The last tokens a thread checked, as presented (a header value and a bare token are both
// common), and what the check found.
struct LastChecks {
    struct Check {
        unsigned long long service = 0;
        std::string presented;
        std::shared_ptr<const VerifiedToken> entry;
    };
    std::array<Check, 2> checks;
    // The slot to overwrite next; the two slots are filled in turn.
    std::size_t next = 0;
};

// The bare token of a header value: blanks around it and a leading "Bearer " removed.
std::string bareToken(const std::string& presented) {
    std::string value = Poco::trimLeft(presented);
    if (value.size() > BEARER.size() && Poco::icompare(value.substr(0, BEARER.size()), BEARER) == 0)
        value.erase(0, BEARER.size());
    return Poco::trim(value);
}

// A present, numeric and non-zero expiry that lies no more than the leeway in the past.
bool inTime(const Poco::JSON::Object& payload, int32_t leewaySeconds) {
    const Poco::Dynamic::Var exp = payload.get("exp");
    // An "exp" given as text is refused, although convert would accept digits in a string.
    if (exp.isEmpty() || !exp.isNumeric() || exp.isString()) return false;
    const auto expiry = exp.convert<int64_t>();
    // With an expiry of 1000 and a leeway of 60, 1060 still passes and 1061 doesn't; a leeway of
    // -10 ends the token after 990.
    return expiry != 0 && nowSeconds() <= expiry + leewaySeconds;
}

// A token whose readable claims say it has expired: refused before the signature check, the
// cost of a check, since those claims can only refuse a token, never let one in.
bool expiredUnchecked(const std::string& bare, int32_t leewaySeconds) {
    try {
        // This only decodes the token. A readable one with no usable "exp" is refused here as
        // well.
        return !inTime(Poco::JWT::Token(bare).payload(), leewaySeconds);
    } catch (const Poco::Exception&) {
        return false;  // the signature check refuses it
    }
}

}  // namespace

// The settings member is declared before the keys and so is initialised first; the key paths must
// be read from it, since options has been moved from.
JwtService::JwtService(JwtOptions options)
    : settings(std::move(options)),
      id(++serviceIds),
      signingKey(new Poco::Crypto::RSAKey(settings.publicKeyPath, settings.privateKeyPath)),
      verificationKey(new Poco::Crypto::RSAKey(settings.publicKeyPath)) {
    logging::logInformation() << "jwt.JwtService init: issuer=" << settings.issuer
                              << ", audience=" << settings.audience;
}

IssuedToken JwtService::issue(const std::string& subject, const std::vector<std::string>& roles,
                              const std::map<std::string, std::string>& claims) const {
    Poco::JWT::Token token;
    token.setType("JWT");
    token.setSubject(subject);
    token.payload().set("iat", nowSeconds());
    token.setIssuer(settings.issuer);
    Poco::JSON::Array::Ptr audience = new Poco::JSON::Array;
    audience->add(settings.audience);
    token.payload().set("aud", audience);
    // The clock is read a second time, so "exp" minus "iat" can be a second more than
    // expirySeconds.
    const int64_t expiresAt = nowSeconds() + settings.expirySeconds;
    token.payload().set("exp", expiresAt);
    Poco::JSON::Array::Ptr roleList = new Poco::JSON::Array;
    for (const auto& role : roles) roleList->add(role);
    token.payload().set("roles", roleList);
    for (const auto& [name, value] : claims) token.payload().set(name, value);
    return {Rs256Signer(signingKey).sign(token, Poco::JWT::Signer::ALGO_RS256), expiresAt};
}

// Expects a token that passed the expiry check: converting a missing "exp" throws. The
// initialisers read jwt, not the moved-from parameter.
VerifiedToken::VerifiedToken(Poco::JWT::Token token) : jwt(std::move(token)), sub(subjectOf(jwt)) {
    try {
        roleList = rolesOf(jwt);
    } catch (...) {
        // Unreadable roles don't make the token invalid; the exception is kept and thrown to each
        // caller that asks for the roles.
        rolesError = std::current_exception();
    }
    for (const auto& [name, value] : jwt.payload())
        if (value.isString()) texts.emplace_back(name, value.convert<std::string>());
    exp = jwt.payload().get("exp").convert<int64_t>();
}

const std::vector<std::string>& VerifiedToken::roles() const {
    if (rolesError) std::rethrow_exception(rolesError);
    return roleList;
}

std::optional<Poco::JWT::Token> JwtService::verify(const std::string& presented) const {
    if (const auto verifiedToken = check(presented)) return verifiedToken->token();
    return std::nullopt;
}

std::shared_ptr<const VerifiedToken> JwtService::check(std::string_view presented) const {
    // One memory per thread for all services on it, hence the id in each slot; no lock is needed.
    thread_local LastChecks last;
    for (const auto& known : last.checks)
        if (known.service == id && known.presented == presented &&
            nowSeconds() <= known.entry->expiresAt() + settings.leewaySeconds)
            return known.entry;
    std::string text(presented);
    auto entry = checkShared(text);
    if (entry) {
        // Refused tokens aren't stored, so they can't push an accepted one out.
        last.checks[last.next] = {id, std::move(text), entry};
        last.next = (last.next + 1) % last.checks.size();
    }
    return entry;
}

std::shared_ptr<const VerifiedToken> JwtService::checkShared(const std::string& presented) const {
    try {
        const std::string bare = bareToken(presented);
        if (const auto known = verified.get(bare)) {
            // Holding the entry keeps it alive even if another thread evicts it from the cache
            // meanwhile.
            const std::shared_ptr<const VerifiedToken> entry = *known;
            if (nowSeconds() <= entry->expiresAt() + settings.leewaySeconds) return entry;
            verified.remove(bare);
            return nullptr;
        }
        if (expiredUnchecked(bare, settings.leewaySeconds)) return nullptr;
        Poco::JWT::Token token;
        if (!Rs256Signer(verificationKey).tryVerify(bare, token)) return nullptr;
        if (token.getAlgorithm() != Poco::JWT::Signer::ALGO_RS256) return nullptr;
        const auto& payload = token.payload();
        const Poco::Dynamic::Var iss = payload.get("iss");
        // A token without "iss" passes only if the configured issuer is empty; otherwise the text
        // must match exactly, including case.
        const bool issuerMatches = iss.isEmpty() ? settings.issuer.empty()
                                                 : iss.isString() && iss.convert<std::string>() == settings.issuer;
        if (!issuerMatches) return nullptr;
        const auto list = audiencesOf(token);
        if (std::find(list.begin(), list.end(), settings.audience) == list.end()) return nullptr;
        if (!inTime(payload, settings.leewaySeconds)) return nullptr;
        auto entry = std::make_shared<const VerifiedToken>(std::move(token));
        // Added only after every check has passed. The key is the bare token, so its header forms
        // share one entry, while any changed character misses it.
        verified.add(bare, entry);
        return entry;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::string subjectOf(const Poco::JWT::Token& token) {
    const Poco::Dynamic::Var sub = token.payload().get("sub");
    return sub.isString() || sub.isNumeric() ? sub.convert<std::string>() : std::string();
}

std::vector<std::string> audiencesOf(const Poco::JWT::Token& token) {
    const Poco::Dynamic::Var aud = token.payload().get("aud");
    if (aud.isString()) return {aud.convert<std::string>()};
    std::vector<std::string> list;
    // The type is tested first because extract throws on another type. Elements that aren't
    // strings are skipped: ["a",7] gives "a" alone.
    if (aud.type() == typeid(Poco::JSON::Array::Ptr))
        for (const auto& entry : *aud.extract<Poco::JSON::Array::Ptr>())
            if (entry.isString()) list.push_back(entry.convert<std::string>());
    return list;
}

std::vector<std::string> rolesOf(const Poco::JWT::Token& token) {
    const Poco::Dynamic::Var roles = token.payload().get("roles");
    std::vector<std::string> list;
    // Elements are converted here, not filtered as for audiences: ["admin",7] gives "admin" and
    // "7".
    if (roles.type() == typeid(Poco::JSON::Array::Ptr))
        for (const auto& role : *roles.extract<Poco::JSON::Array::Ptr>()) list.push_back(role.convert<std::string>());
    return list;
}

}  // namespace korvane::jwt
