#pragma once

#include <string>

// Stored password hashes. The current form is
//   "pbkdf2-sha512$<iterations>$" followed by 128 lower-case hex digits of PBKDF2-HMAC-SHA-512
// over the UTF-8 password, the 16 salt bytes (stored as 32 hex digits) and that count.
// The older form, SHA-512 hex of the password text followed by the salt text, still verifies.
namespace korvane::usermanagement {

inline constexpr int PASSWORD_HASH_ITERATIONS = 210000;
inline const std::string PASSWORD_HASH_PREFIX = "pbkdf2-sha512$";

struct PasswordCredentials {
    std::string hash;
    std::string salt;
};

// A new salt of 16 random bytes and the hash of password with it, in the current form.
PasswordCredentials hashPassword(const std::string& password);

// The current form of password with the given hex salt and count; empty when the salt is not
// 32 hex digits.
std::string pbkdf2Hash(const std::string& password, const std::string& saltHex, int iterations);

// True when password matches the stored hash and salt, in either form; compared in constant time.
bool verifyPassword(const std::string& password, const std::string& storedHash, const std::string& storedSalt);

// True when the stored hash is not in the current form (it is then rewritten at the next log-in).
bool isLegacyHash(const std::string& storedHash);

}  // namespace korvane::usermanagement
