// What a client of the end-test server sends: command names from the URL, argument bodies, and
// the command line's listing that the server turns into JSON.
#include "FuzzInput.h"

#include "EndtestRequests.h"

#include <rapidjson/document.h>

using namespace korvane::tools::prod::rest;

namespace {

// Sends the input to one of three checks, chosen by the selector modulo 3: argument bodies,
// command names or a command listing. Each check traps when an accepted result breaks a bound the
// server's other code can count on. Refused input is fine, as long as it is refused in the
// expected form.
void checkArgs(const std::string& body) {
    const ParsedArgs parsed = parseArgsBody(body);
    // An error excludes arguments, so no caller sees half a list; both may be empty.
    if (!parsed.error.empty() && !parsed.args.empty()) __builtin_trap();
    if (parsed.args.size() > 16) __builtin_trap();
    for (const auto& arg : parsed.args)
        if (arg.size() > 1024 || arg.find('\0') != std::string::npos) __builtin_trap();
}

void checkName(const std::string& name) {
    if (!isValidCommandName(name)) return;
    if (name.size() > 64) __builtin_trap();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "X_GET_A" does not pass as "GET_".
    if (isReadOnlyCommand(name) && name.rfind("GET_", 0) != 0 && name.rfind("X_ASYNC_STATUS_", 0) != 0) __builtin_trap();
    (void)needsBusyLock(name);
}

void checkListing(const std::string& text) {
    // The callback agrees to every name, so names are left out by the parser's own rules alone.
    const std::string json = parseCommandListing(text, [](const std::string&) { return true; });
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsArray()) __builtin_trap();
    for (const auto& entry : document.GetArray())
        if (!isValidCommandName(entry["name"].GetString())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input(data, size);
    switch (input.selector % 3) {
    case 0: checkArgs(input.rest); break;
    case 1: checkName(input.rest); break;
    default: checkListing(input.rest); break;
    }
    return 0;
}
