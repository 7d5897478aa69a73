#pragma once

#include <string>

namespace korvane::datatransfer {

inline const std::string TRANSFER_INTEGRITY_KEY_SETTING = "transferIntegrityKey";

// Takes the key of every export hash from the setting "transferIntegrityKey" of the JSON
// configuration file; without the file or the setting the built-in default stays. False, with
// an error line, when the file cannot be read as JSON or the key is not a text of 32
// characters: the backend then refuses to start.
bool applyTransferIntegrityKey(const std::string& configFile);

}  // namespace korvane::datatransfer
