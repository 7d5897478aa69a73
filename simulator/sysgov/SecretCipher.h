#pragma once

#include <optional>
#include <string>

namespace korvane::sim::sysgov {

// AES-256-GCM under a key made when the object is made. A sealed text is
// nonce (12 bytes) || cipher text || tag (16 bytes).
class SecretCipher {
public:
    SecretCipher();
    std::optional<std::string> seal(const std::string& plain) const;
    std::optional<std::string> open(const std::string& sealed) const;

private:
    std::string key;
};

}  // namespace korvane::sim::sysgov
