/*
 * Makes and checks stored password hashes. hashPassword draws a salt and derives the current form
 * through pbkdf2Hash; verifyPassword reads the form and the count from the stored text, computes
 * the same form from the typed password and compares the two texts. An iteration count of 0 from
 * iterationsOf is the sign of the older form throughout.
 */
#include "usermanagement/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>


#include <charconv>
#include <stdexcept>

#include "utils/RandomText.h"
#include "utils/Sha2Hash.h"

namespace korvane::usermanagement {

namespace {

constexpr std::size_t SALT_BYTES = 16;
// The full output of SHA-512, so PBKDF2 runs its iterations for one block; a longer result would
// repeat them for each further block.
constexpr std::size_t DERIVED_BYTES = 64;

// High half first: the byte 0x4f gives "4f". The digits must stay lower-case, because
// verifyPassword compares the hash texts and not their bytes.
std::string toHex(const unsigned char* bytes, std::size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0f]);
    }
    return text;
}

bool fromHex(const std::string& text, std::string& bytes) {
    if (text.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto result = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        // The end pointer is tested as well, since from_chars stops without an error at the first
        // bad character: "1g" would otherwise pass as 1.
        if (result.ec != std::errc() || result.ptr != text.data() + i + 2) return false;
        bytes.push_back(static_cast<char>(value));
    }
    return true;
}

bool equalInConstantTime(const std::string& a, const std::string& b) {
    // CRYPTO_memcmp needs equal lengths, so the sizes are compared first.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The iteration count of a hash in the current form; 0 when the text is not in that form.
int iterationsOf(const std::string& storedHash) {
    if (storedHash.compare(0, PASSWORD_HASH_PREFIX.size(), PASSWORD_HASH_PREFIX) != 0) return 0;
    const char* begin = storedHash.data() + PASSWORD_HASH_PREFIX.size();
    const char* end = storedHash.data() + storedHash.size();
    int iterations = 0;
    const auto result = std::from_chars(begin, end, iterations);
    // "pbkdf2-sha512$210000$" and its digits give 210000; a missing count, one too large for int,
    // or one without the closing '$' gives 0.
    if (result.ec != std::errc() || result.ptr == end || *result.ptr != '$' || iterations <= 0) return 0;
    return iterations;
}

}  // namespace

std::string pbkdf2Hash(const std::string& password, const std::string& saltHex, int iterations) {
    std::string salt;
    if (saltHex.size() != SALT_BYTES * 2 || !fromHex(saltHex, salt) || iterations <= 0) return {};
    unsigned char derived[DERIVED_BYTES];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha512(), DERIVED_BYTES, derived) != 1) {
        // An empty result already stands for an unusable salt or count, so a failure of the
        // library is thrown instead.
        throw std::runtime_error("PBKDF2 failed");
    }
    return PASSWORD_HASH_PREFIX + std::to_string(iterations) + "$" + toHex(derived, DERIVED_BYTES);
}

PasswordCredentials hashPassword(const std::string& password) {
    PasswordCredentials credentials;
    credentials.salt = utils::generateSalt();
    credentials.hash = pbkdf2Hash(password, credentials.salt, PASSWORD_HASH_ITERATIONS);
    return credentials;
}

// A current-form hash with a count other than PASSWORD_HASH_ITERATIONS is not legacy and is left
// as it is.
bool isLegacyHash(const std::string& storedHash) { return iterationsOf(storedHash) == 0; }

bool verifyPassword(const std::string& password, const std::string& storedHash, const std::string& storedSalt) {
    if (storedHash.empty()) return false;
    const int iterations = iterationsOf(storedHash);
    // The stored count is used, so hashes made before a change of PASSWORD_HASH_ITERATIONS still
    // verify.
    const std::string computed = iterations > 0 ? pbkdf2Hash(password, storedSalt, iterations)
                                                : utils::computeSha2Hex(password + storedSalt);
    return !computed.empty() && equalInConstantTime(computed, storedHash);
}

}  // namespace korvane::usermanagement
