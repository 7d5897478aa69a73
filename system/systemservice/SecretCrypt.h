#pragma once

#include <string>

namespace korvane::system_service {

// Encryption of files with the device key through the platform's crypt script, which holds
// the key; the service never reads the key itself.
inline const std::string CRYPT_KEY_FILE = "/mnt/emmc_config/crypt/key.bin";
inline const std::string CRYPT_POLICY_FILE = "/mnt/emmc_config/crypt/key.bin.policy.conf";
inline constexpr int CRYPT_TIMEOUT_MS = 15000;

// The script's resolved path exists.
bool IsCryptScriptAvailable();
// The key can be used: made anew when missing; true without a script (development machine).
bool EnsureCryptKey();
bool EncryptCredFile(const std::string& source, const std::string& target);
// Without a script the source is copied unchanged (credential files are plain there).
bool DecryptCredFile(const std::string& source, const std::string& target);
// Runs bytes through the script by way of a private temporary directory, removed on return.
bool RunSecretCrypt(bool encrypt, const std::string& input, std::string& output);

}  // namespace korvane::system_service
