#pragma once

#include <functional>
#include <string>
#include <vector>

namespace korvane::tools::prod::rest {

// 1 to 64 bytes; "A".."Z" first; then "A".."Z", "0".."9" and "_".
bool isValidCommandName(const std::string& name);
// "GET_..." or "X_ASYNC_STATUS_...": may run on GET.
bool isReadOnlyCommand(const std::string& name);
// State-changing commands, and the read-only ones that open the boards' ports, stop the sensor
// manager or mount: one of them runs at a time.
bool needsBusyLock(const std::string& name);

struct ParsedArgs {
    std::vector<std::string> args;
    std::string error;  // empty when the body was accepted
};

// An empty body, or {"args":[up to 16 strings of up to 1024 bytes without NUL]}.
ParsedArgs parseArgsBody(const std::string& body);

// The command line's listing as a compact JSON array of {"name","usage"}, names accepted by filter.
std::string parseCommandListing(const std::string& text, const std::function<bool(const std::string&)>& filter);

}  // namespace korvane::tools::prod::rest
