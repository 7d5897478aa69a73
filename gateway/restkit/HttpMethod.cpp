/*
 * Maps each method to its name on the wire through a switch, with "*" for whatever has no case of
 * its own.
 */
#include "restkit/HttpMethod.h"

namespace korvane::restkit {

std::string methodName(HttpMethod method) {
    switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Patch: return "PATCH";
    case HttpMethod::Delete: return "DELETE";
    case HttpMethod::Options: return "OPTIONS";
    default: return "*";
    }
}

}  // namespace korvane::restkit
