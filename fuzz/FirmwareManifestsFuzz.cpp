// Firmware manifests from a stick: the JSON as the flash tool reads it, and its version text.
#include "FirmwareManifestText.h"
#include "FirmwareVersion.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FirmwareManifest manifest;
    std::string error;
    if (!parseFirmwareManifest(std::string(reinterpret_cast<const char*>(data), size), manifest, error)) return 0;
    try {
        const uint64_t version = parseVersion(manifest.fw_version());
        if (parseVersion(formatVersion(version)) != version) __builtin_trap();
    } catch (const std::invalid_argument&) {
        // not major.minor.patch, as documented
    }
    return 0;
}
