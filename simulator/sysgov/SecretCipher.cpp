/*
 * Seals and opens strings with OpenSSL's EVP interface under the object's random key. The key is
 * kept nowhere else, so a text sealed by one SecretCipher opens only with that same object.
 * OpenSSL failures and a failed tag check come back as nullopt, while a failing random source
 * throws.
 */
#include "SecretCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace korvane::sim::sysgov {

namespace {

constexpr int kKeySize = 32;
// This is also OpenSSL's default GCM nonce length, which is why neither method sets one; another
// size would need an extra EVP_CIPHER_CTX_ctrl call.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

Context newContext() { return Context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free); }

const unsigned char* bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

std::string randomBytes(int count) {
    std::string out(static_cast<size_t>(count), '\0');
    if (RAND_bytes(bytes(out), count) != 1) throw std::runtime_error("no random bytes");
    return out;
}

}  // namespace

SecretCipher::SecretCipher() : key(randomBytes(kKeySize)) {}

std::optional<std::string> SecretCipher::seal(const std::string& plain) const {
    // A fresh nonce per call makes equal plain texts seal differently; GCM must not reuse one
    // under the same key.
    const std::string nonce = randomBytes(kNonceSize);
    auto ctx = newContext();
    std::string cipher(plain.size(), '\0');
    std::string tag(kTagSize, '\0');
    int written = 0;
    int last = 0;
    // The tag exists only after EVP_EncryptFinal_ex, so it is fetched last. GCM adds no padding: 5
    // plain bytes seal to 12 + 5 + 16 = 33.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), bytes(cipher), &written, bytes(plain), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), bytes(cipher) + written, &last) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, bytes(tag)) != 1)
        return std::nullopt;
    return nonce + cipher + tag;
}

std::optional<std::string> SecretCipher::open(const std::string& sealed) const {
    // Keeps the subtraction below from wrapping around; exactly 28 bytes means an empty cipher
    // text.
    if (sealed.size() < static_cast<size_t>(kNonceSize + kTagSize)) return std::nullopt;
    const std::string nonce = sealed.substr(0, kNonceSize);
    const std::string cipher = sealed.substr(kNonceSize, sealed.size() - kNonceSize - kTagSize);
    std::string tag = sealed.substr(sealed.size() - kTagSize);
    auto ctx = newContext();
    std::string plain(cipher.size(), '\0');
    int written = 0;
    int last = 0;
    // The tag must be set before EVP_DecryptFinal_ex, which compares it. Until that succeeds the
    // decrypted bytes are unverified, so they are not returned.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), bytes(plain), &written, bytes(cipher), static_cast<int>(cipher.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, bytes(tag)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + written, &last) != 1)
        return std::nullopt;
    return plain;
}

}  // namespace korvane::sim::sysgov
