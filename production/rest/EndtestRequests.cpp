#include "EndtestRequests.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <array>
#include <sstream>

#include "restkit/JsonHelpers.h"

namespace korvane::tools::prod::rest {

namespace {

constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kMaxArgs = 16;
constexpr std::size_t kMaxArgBytes = 1024;
const std::string kMustBeObject = R"(body must be a JSON object: {"args":[...]})";
const std::string kMustBeStrings = "args must be an array of strings";

// Read-only by name, but they open serial ports, stop the sensor manager or mount.
const std::array<std::string, 4> kExclusiveReads{"GET_FW_VERSION", "GET_PRODUCTION_DATA", "GET_POWER_CONSUMPTION",
                                                 "GET_IMAGE_VERSION_INACTIVE"};

std::string withoutTrailingBlanks(const std::string& line) {
    const auto end = line.find_last_not_of(" \t\r\n\v\f");
    return end == std::string::npos ? "" : line.substr(0, end + 1);
}

struct Listing {
    std::vector<std::pair<std::string, std::string>> entries;
    std::string name, usage;

    void close(const std::function<bool(const std::string&)>& filter) {
        if (!name.empty() && filter(name)) {
            const auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == name; });
            if (same != entries.end()) same->second = usage;
            else entries.emplace_back(name, usage);
        }
        name.clear();
        usage.clear();
    }

    std::string json() const {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writer.StartArray();
        for (const auto& [entryName, entryUsage] : entries) {
            writer.StartObject();
            writer.Key("name");
            writer.String(entryName.c_str(), static_cast<rapidjson::SizeType>(entryName.size()));
            writer.Key("usage");
            writer.String(entryUsage.c_str(), static_cast<rapidjson::SizeType>(entryUsage.size()));
            writer.EndObject();
        }
        writer.EndArray();
        return buffer.GetString();
    }
};

}  // namespace

bool isValidCommandName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes || name[0] < 'A' || name[0] > 'Z') return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

bool isReadOnlyCommand(const std::string& name) {
    return (name.size() >= 4 && name.rfind("GET_", 0) == 0) ||
           (name.size() >= 15 && name.rfind("X_ASYNC_STATUS_", 0) == 0);
}

bool needsBusyLock(const std::string& name) {
    return !isReadOnlyCommand(name) ||
           std::find(kExclusiveReads.begin(), kExclusiveReads.end(), name) != kExclusiveReads.end();
}

ParsedArgs parseArgsBody(const std::string& body) {
    if (body.empty()) return {};
    rapidjson::Document document;
    if (!restkit::parseJson(body, document)) return {{}, "body is not valid JSON"};
    if (!document.IsObject()) return {{}, kMustBeObject};
    for (const auto& member : document.GetObject()) {
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        if (name != "args") return {{}, "unknown member: " + name};
    }
    if (!document.HasMember("args")) return {};
    const auto& args = document["args"];
    if (!args.IsArray()) return {{}, kMustBeStrings};
    if (args.Size() > kMaxArgs) return {{}, "at most " + std::to_string(kMaxArgs) + " args"};
    ParsedArgs parsed;
    for (const auto& arg : args.GetArray()) {
        if (!arg.IsString()) return {{}, kMustBeStrings};
        const std::string text(arg.GetString(), arg.GetStringLength());
        if (text.size() > kMaxArgBytes) return {{}, "an arg is longer than " + std::to_string(kMaxArgBytes) + " bytes"};
        if (text.find('\0') != std::string::npos) return {{}, "an arg contains a NUL character"};
        parsed.args.push_back(text);
    }
    return parsed;
}

std::string parseCommandListing(const std::string& text, const std::function<bool(const std::string&)>& filter) {
    Listing listing;
    std::istringstream lines(text);
    for (std::string raw; std::getline(lines, raw);) {
        const std::string line = withoutTrailingBlanks(raw);
        if (line.empty()) {
            listing.close(filter);
        } else if (line[0] == ' ' || line[0] == '\t') {
            if (!listing.name.empty() || !listing.usage.empty()) listing.usage += "\n" + line;
        } else {
            listing.close(filter);
            const std::string word = line.substr(0, line.find_first_of(" \t"));
            if (isValidCommandName(word)) {
                listing.name = word;
                listing.usage = line;
            }
        }
    }
    listing.close(filter);
    return listing.json();
}

}  // namespace korvane::tools::prod::rest
