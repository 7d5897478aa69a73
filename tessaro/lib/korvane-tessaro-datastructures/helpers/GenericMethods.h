#pragma once

#include <optional>
#include <string>

#include "korvane_datastructures_genericmethod.pb.h"
#include "korvane_datastructures_methodsetting.pb.h"

// Generic methods inside method-setting payloads: recognition, kind, the two JSON forms,
// the normalisation applied when a method setting is stored, and the predefined data logger.
namespace korvane::tessaro {

using GenericMethod = proto::korvane::ds::tessaro::methodsetting::GenericMethod;
using MethodKind = proto::korvane::ds::method::MethodKind;
using MethodSetting = proto::korvane::ds::methodsetting::MethodSetting;

// The generic method a payload holds: it parses as GenericMethod JSON (unknown keys ignored)
// and has at least one module or a product type. Empty payloads and other methods' JSON give none.
std::optional<GenericMethod> parseGenericMethod(const std::string& payload);

// The stored kind, else METHOD_KIND_OUR_SOUR for a method named exactly "OUR_SOUR", else
// METHOD_KIND_MEASUREMENT_LOGGER.
MethodKind resolveMethodKind(const GenericMethod& method);

// Normal form: whitespace, default values printed, declared names ("method_kind").
std::optional<std::string> genericMethodNormalJson(const GenericMethod& method);
// Compact form: no whitespace, defaults left out, lowerCamelCase names ("methodKind").
std::optional<std::string> genericMethodCompactJson(const GenericMethod& method);

// The payload to store for a method setting: a generic method without a kind gets its kind
// and is stored in the normal form; any other payload is kept byte for byte.
std::string normalizeMethodSettingPayload(const std::string& payload);

// The predefined "Data Logger" generic method and the method setting that stores it (compact form).
GenericMethod dataLoggerGenericMethod();
MethodSetting dataLoggerMethodSetting();

} // namespace korvane::tessaro
