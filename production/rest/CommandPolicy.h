#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ServiceContext.h"
#include "restkit/Exchange.h"

namespace korvane::tools::prod::rest {

inline const std::string POLICY_PATH = "/etc/korvane/endtest-rest/policy.conf";
inline const std::string DEFAULT_POLICY_PATH = "/etc/korvane/endtest-rest/default/policy.conf";

struct PolicyParseResult {
    std::vector<std::string> entries;
    bool ok = false;
    std::string error;
};

// The option's path; else the unit's own policy when it exists; else the default policy.
std::string resolvePolicyPath(const std::string& option, const std::function<bool(const std::string&)>& exists);
PolicyParseResult parsePolicy(const std::string& text);
// The allow-list from the policy file; empty (every command refused) when it cannot be used.
std::vector<std::string> LoadPolicy(const std::string& option);

std::string stripAsyncPrefix(const std::string& name);
bool isCommandAllowed(const std::vector<std::string>& entries, const std::string& name);

// True when the policy refuses name; it has then answered 403 and called the refusal hook.
bool checkPolicy(const ServiceContext& context, const restkit::Request& request, const std::string& name,
                 restkit::Response& response);

// The logbook's REFUSED line of a refused command.
void writeRefusalLogbookEntry(const std::string& name, const ChildEnvironment& environment);

}  // namespace korvane::tools::prod::rest
