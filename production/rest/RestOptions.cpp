#include "RestOptions.h"

#include <charconv>

#include "CommandPolicy.h"

namespace korvane::tools::prod::rest {

namespace {

std::optional<std::int32_t> parseTimeout(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < 1) return std::nullopt;
    return value;
}

}  // namespace

std::optional<RestOptions> parseRestOptions(const std::vector<std::string>& arguments) {
    RestOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "-h" || option == "--help") {
            options.help = true;
            return options;
        }
        if (option == "--trust-proxy-headers") {
            options.trustProxyHeaders = true;
            continue;
        }
        if (i + 1 >= arguments.size()) return std::nullopt;
        const std::string& value = arguments[++i];
        if (option == "--listen") {
            options.listen = value;
        } else if (option == "--policy") {
            options.policy = value;
        } else if (option == "--www") {
            options.www = value;
        } else if (option == "--timeout-sec") {
            const auto seconds = parseTimeout(value);
            if (!seconds) return std::nullopt;
            options.timeoutSec = *seconds;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

void printUsage(std::ostream& stream) {
    const RestOptions defaults;
    stream << "Usage: kvn_factoryrest [--listen <host>:<port>] [--timeout-sec <n>] [--www <dir>] [--trust-proxy-headers]\n"
           << "  --listen       address to listen on (default " << defaults.listen << ")\n"
           << "  --timeout-sec  longest CLI run before it is terminated (default " << defaults.timeoutSec << ")\n"
           << "  --www          directory of the web page served at / (default " << defaults.www << ")\n"
           << "  --trust-proxy-headers  log the X-Kvn-Client/Local/User headers set by nginx (only behind it on "
              "loopback)\n"
           << "  --policy       command policy file (default: " << POLICY_PATH << " if present, else "
           << DEFAULT_POLICY_PATH << ")\n";
}

}  // namespace korvane::tools::prod::rest
