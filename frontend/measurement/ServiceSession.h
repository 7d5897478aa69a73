#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane::frontend {

// The technician's login of a service session, UTF-8.
struct ServiceSessionCredentials {
    std::string user;
    std::string password;
};

// The text without leading and trailing spaces, tabs and carriage returns.
std::string trimSessionValue(const std::string& text);
// "https://<host>.local/service/".
std::string serviceUrlFromHostName(std::string_view hostName);
// "https://<address>/service/"; the address is taken as it is.
std::string serviceUrlFromAddress(std::string_view address);
// The "user" and "password" lines of a session file ("key = value", split at the first "=", a
// later line wins); present only when both are found and neither is empty.
std::optional<ServiceSessionCredentials> parseServiceSession(std::string_view content);

}  // namespace korvane::frontend
