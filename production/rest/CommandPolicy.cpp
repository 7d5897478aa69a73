#include "CommandPolicy.h"

#include <Poco/String.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CliInvocation.h"
#include "EndtestReplies.h"
#include "Helper.h"
#include "ProdLogbook.h"
#include "ProdLogbookDefaults.h"
#include "logging/Logger.h"

namespace korvane::tools::prod::rest {

namespace {

using logging::logError;
using logging::logInformation;
using logging::logWarning;

constexpr std::size_t kMaxNameBytes = 64;
const std::array<const char*, 3> kAsyncPrefixes{"X_ASYNC_START_", "X_ASYNC_STOP_", "X_ASYNC_STATUS_"};
const std::array<std::pair<const char*, const char*>, 3> kCallerFields{{
    {"KVN_FACTORYLOG_CLIENT", "client"},
    {"KVN_FACTORYLOG_LOCAL", "local"},
    {"KVN_FACTORYLOG_WEB_USER", "web_user"},
}};

std::string withoutComment(const std::string& line) { return line.substr(0, line.find('#')); }

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool isValidEntryName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes || name[0] < 'A' || name[0] > 'Z') return false;
    for (const char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

bool isValidEntry(const std::string& entry) {
    if (entry == "*") return true;
    const bool prefix = entry.back() == '*';
    return isValidEntryName(prefix ? entry.substr(0, entry.size() - 1) : entry);
}

bool matches(const std::string& entry, const std::string& name) {
    if (entry == "*") return true;
    if (entry.back() == '*') return name.compare(0, entry.size() - 1, entry, 0, entry.size() - 1) == 0;
    return entry == name;
}

}  // namespace

std::string resolvePolicyPath(const std::string& option, const std::function<bool(const std::string&)>& exists) {
    if (!option.empty()) return option;
    const std::string unitPolicy = Helper::RootedPath(POLICY_PATH);
    return exists(unitPolicy) ? unitPolicy : Helper::RootedPath(DEFAULT_POLICY_PATH);
}

PolicyParseResult parsePolicy(const std::string& text) {
    PolicyParseResult result;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string entry = trimmed(withoutComment(line));
        if (entry.empty()) continue;
        if (!isValidEntry(entry)) {
            return {{}, false, "line " + std::to_string(number) + ": invalid entry '" + entry + "'"};
        }
        result.entries.push_back(entry);
    }
    result.ok = true;
    return result;
}

std::vector<std::string> LoadPolicy(const std::string& option) {
    const std::string path =
        resolvePolicyPath(option, [](const std::string& candidate) { return std::filesystem::exists(candidate); });
    std::ifstream file(path);
    if (!file) {
        logError() << "endtest-rest: policy " << path << " missing or unreadable; every command is refused";
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    const PolicyParseResult parsed = parsePolicy(text.str());
    if (!parsed.ok) {
        logError() << "endtest-rest: policy " << path << " invalid (" << parsed.error << "); every command is refused";
        return {};
    }
    if (parsed.entries.empty()) logError() << "endtest-rest: policy " << path << " allows nothing";
    logInformation() << "endtest-rest: policy " << path << ", " << parsed.entries.size() << " entries";
    return parsed.entries;
}

std::string stripAsyncPrefix(const std::string& name) {
    for (const std::string prefix : kAsyncPrefixes)
        if (name.rfind(prefix, 0) == 0) return name.substr(prefix.size());
    return name;
}

bool isCommandAllowed(const std::vector<std::string>& entries, const std::string& name) {
    const std::string command = stripAsyncPrefix(name);
    for (const auto& entry : entries)
        if (matches(entry, command)) return true;
    return false;
}

bool checkPolicy(const ServiceContext& context, const restkit::Request& request, const std::string& name,
                 restkit::Response& response) {
    if (isCommandAllowed(context.allowedCommands, name)) return false;
    logWarning() << "endtest-rest: " << name << " refused by the policy";
    if (context.onRefused) context.onRefused(name, buildChildEnvironment(request, context.trustProxyHeaders));
    sendError(response, 403, "not_allowed", name + " is not allowed on this unit");
    return true;
}

void writeRefusalLogbookEntry(const std::string& name, const ChildEnvironment& environment) {
    LogbookRecord record{"endtest-rest", name, LogbookResult::Refused, {{"via", "rest"}}};
    for (const auto& [variable, field] : kCallerFields)
        if (const auto found = environment.find(variable); found != environment.end())
            record.fields.emplace_back(field, found->second);
    const ProdLogbook logbook(Helper::RootedPath(PROD_LOGBOOK_PATH), PROD_LOGBOOK_ROTATION_BYTES,
                              PROD_LOGBOOK_LOCK_TIMEOUT_MS);
    if (!logbook.Append(record)) logWarning() << "endtest-rest: production logbook not written";
}

}  // namespace korvane::tools::prod::rest
