#pragma once

#include <cstdint>
#include <string>

namespace korvane::restkit {

enum class HttpMethod : int32_t { Get = 0, Post = 1, Put = 2, Patch = 3, Delete = 4, Options = 5, Any = 6 };

// "GET" ... "OPTIONS"; "*" for Any and for every value outside the six.
std::string methodName(HttpMethod method);

}  // namespace korvane::restkit
