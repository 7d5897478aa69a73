/*
 * Turns bytes from OpenSSL's generator into strings, tokens and salts. All of them go through
 * secureRandomBytes, so its exception reaches their callers and no partial text is returned.
 */
#include "RandomText.h"

#include <QByteArray>

#include <openssl/rand.h>

#include <stdexcept>

namespace korvane::utils {

namespace {
constexpr char DIGITS[] = "0123456789";
constexpr char ALPHANUMERIC[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::size_t TOKEN_BYTES = 16;
constexpr std::size_t SALT_BYTES = 16;
}  // namespace

std::string secureRandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the system's random generator failed");
    }
    return bytes;
}

std::string generateRandomString(std::uint64_t length, bool digitsOnly) {
    const std::string alphabet = digitsOnly ? DIGITS : ALPHANUMERIC;
    const std::string random = secureRandomBytes(length * sizeof(std::uint32_t));
    std::string text;
    text.reserve(length);
    for (std::uint64_t i = 0; i < length; ++i) {
        std::uint32_t value = 0;
        // The cast keeps a byte of 0x80 or above from being sign-extended over the bits already
        // collected.
        for (int b = 0; b < 4; ++b) value = (value << 8) | static_cast<unsigned char>(random[i * 4 + b]);
        // Scales the 32-bit value to an index below the alphabet's size: with ten digits
        // 0x80000000 gives 5 and 0xFFFFFFFF gives 9. The product needs 64 bits.
        text += alphabet[(static_cast<std::uint64_t>(value) * alphabet.size()) >> 32];
    }
    return text;
}

std::string generateRandomToken() {
    const std::string bytes = secureRandomBytes(TOKEN_BYTES);
    return QByteArray::fromStdString(bytes)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        .toStdString();
}

std::string generateSalt() { return QByteArray::fromStdString(secureRandomBytes(SALT_BYTES)).toHex().toStdString(); }

}  // namespace korvane::utils
