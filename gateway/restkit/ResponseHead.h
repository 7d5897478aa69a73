#pragma once

#include <Poco/Net/HTTPResponse.h>

#include <string_view>

namespace korvane::restkit {

// Reads a response head (status line, header fields and the empty line) into `response`, with
// the result of Poco's HTTPResponse::read. A plain head (one space after version and status, a
// three-digit status, fields of a name, a colon and a value on one line each, within Poco's
// limits and without encoded words) is split here in one pass; any other goes through Poco's
// parser, which also throws for what it refuses.
void readResponseHead(std::string_view head, Poco::Net::HTTPResponse& response);

}  // namespace korvane::restkit
