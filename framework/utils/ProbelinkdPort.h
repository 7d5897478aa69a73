#pragma once

#include <cstdint>
#include <string>

namespace korvane::utils {

// The loopback port of the sensor manager's HTTP API.
inline constexpr uint16_t PROBELINKD_DEFAULT_HTTP_PORT = 8000;
inline constexpr const char* PROBELINKD_HTTP_PORT_VARIABLE = "KORVANE_PROBELINKD_HTTP_PORT";

// The port KORVANE_PROBELINKD_HTTP_PORT names, else the default; a text that is no port number
// is reported on standard error and gives the default.
uint16_t probelinkdHttpPort();

// "127.0.0.1:<port>" with probelinkdHttpPort(): where the sensor manager's clients reach it.
std::string probelinkdLocalAddress();

}  // namespace korvane::utils
