#include "frontend/measurement/ServiceSession.h"

namespace korvane::frontend {

namespace {
constexpr std::string_view kBlanks = " \t\r";
}

std::string trimSessionValue(const std::string& text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::string serviceUrlFromHostName(std::string_view hostName) {
    return "https://" + std::string(hostName) + ".local/service/";
}

std::string serviceUrlFromAddress(std::string_view address) { return "https://" + std::string(address) + "/service/"; }

std::optional<ServiceSessionCredentials> parseServiceSession(std::string_view content) {
    ServiceSessionCredentials credentials;
    std::size_t start = 0;
    while (start <= content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        const std::string_view line = content.substr(start, end - start);
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            const std::string key = trimSessionValue(std::string(line.substr(0, equals)));
            std::string value = trimSessionValue(std::string(line.substr(equals + 1)));
            if (key == "user") credentials.user = std::move(value);
            else if (key == "password") credentials.password = std::move(value);
        }
        start = end + 1;
    }
    if (credentials.user.empty() || credentials.password.empty()) return std::nullopt;
    return credentials;
}

}  // namespace korvane::frontend
