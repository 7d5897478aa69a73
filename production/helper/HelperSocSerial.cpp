#include <cerrno>
#include <cstdlib>

#include "Helper.h"
#include "logging/Logger.h"

namespace korvane::tools::prod {

namespace {
const std::string kSocSerialFile = "/sys/devices/soc0/serial_number";
}

std::optional<std::string> Helper::ReadSocSerialNumber() {
    std::string content;
    if (!ReadFileToString(RootedPath(kSocSerialFile), content) || content.empty()) return std::nullopt;
    return Trim(content);
}

std::optional<std::string> Helper::GetSocSerialDecimal() {
    const auto serial = ReadSocSerialNumber();
    if (!serial) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(serial->c_str(), &end, 16);
    if (end == serial->c_str() || errno == ERANGE) return std::nullopt;
    return std::to_string(value);
}

std::string Helper::ShortSocSerial(const std::string& text) {
    if (text.size() < 8) return {};
    return text.substr(0, 4) + text.substr(text.size() - 4);
}

std::string Helper::MakeProductionSerial() {
    auto& log = logging::Logger::instance();
    const auto decimal = GetSocSerialDecimal();
    if (!decimal) {
        log.error("Failed to read SOC serial number, using default value.");
        return DEFAULT_PRODUCTION_SERIAL;
    }
    const std::string serial = ShortSocSerial(*decimal);
    if (serial.empty()) {
        log.error("Failed to format SOC serial number, using default value.");
        return DEFAULT_PRODUCTION_SERIAL;
    }
    return serial;
}

}  // namespace korvane::tools::prod
