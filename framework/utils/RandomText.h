#pragma once

#include <cstdint>
#include <string>

namespace korvane::utils {

// Bytes from the system's cryptographically secure generator; throws std::runtime_error when
// the generator fails (no weaker source is ever used instead).
std::string secureRandomBytes(std::size_t count);

// `length` characters drawn from the digits, or from digits and ASCII letters.
std::string generateRandomString(std::uint64_t length, bool digitsOnly);

// 16 random bytes in URL-safe Base64 without padding: 22 characters.
std::string generateRandomToken();

// 16 random bytes as 32 lower-case hexadecimal digits.
std::string generateSalt();

}  // namespace korvane::utils
