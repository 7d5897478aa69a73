#pragma once

// Cap codes and cap type names of BOD probes, and the product codes of the BOD-probe family.

#include <cstdint>
#include <optional>
#include <string>

namespace sensorstore {

inline constexpr const char* kDefaultRalvixCapCode = "C00E4F9641F24913401F3D923F5415878181876870";
inline constexpr const char* kRalvikBlackCap = "RalVIK Black";
inline constexpr const char* kRalvikYellowCap = "RalVIK Yellow";
inline constexpr const char* kInvalidCapSerial = "INVALID";

bool isValidCapCode(const std::string& text);
std::string capSerialFromCapCode(const std::string& text);
bool isRalvikCapName(const std::string& text);
bool isRalvikBlackCap(const std::string& text);
// Whether a BOD probe's stored runtime settings (JSON) name the black cap; false for unreadable text.
bool runtimeSettingsNameBlackCap(const std::string& runtimeSettingsJson);

bool isRalvixProductCode(std::optional<uint16_t> productCode);  // the optical BOD probe
bool isRalvikProductCode(std::optional<uint16_t> productCode);  // the amperometric BOD probe
bool isBodProbeProductCode(std::optional<uint16_t> productCode);

}  // namespace sensorstore
