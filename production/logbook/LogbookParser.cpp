/*
 * Reads one logbook line back into its parts. ParseLogbookLine takes the text up to the first
 * space as the timestamp, then walks the key=value tokens, with readValue returning both the value
 * and the offset where the search for the next token goes on. The first occurrence of a reserved
 * key fills a field of the result, and other tokens go to extra in line order. Parsing stops at
 * the first bad token; missing reserved keys are looked for only once the whole line has been
 * read.
 */
#include "LogbookParser.h"

#include <array>
#include <cstdlib>
#include <map>
#include <optional>

namespace korvane::tools::prod {

namespace {

// The order decides which missing key is reported: a line lacking both boot and pid yields "no
// boot field".
const std::array<std::string, 7>& reservedKeys() {
    static const std::array<std::string, 7> keys = {"boot", "up", "src", "pid", "user", "action", "result"};
    return keys;
}

bool isReserved(const std::string& key) {
    for (const auto& reserved : reservedKeys()) {
        if (reserved == key) return true;
    }
    return false;
}

struct Value {
    std::string text;
    std::size_t end = 0;  // offset after the value
    std::string error;
};

// start is the offset of the opening quote. Undoes the escapes of QuoteLogbookValue up to the
// closing quote, which must be followed by a space or the end of the line.
Value quotedValue(const std::string& line, std::size_t start, const std::string& key) {
    Value value;
    std::size_t i = start + 1;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '"') {
            value.end = i + 1;
            if (value.end < line.size() && line[value.end] != ' ') value.error = "no space after " + key;
            return value;
        }
        // A backslash before any character but n, r and t yields that character, which covers \"
        // and \\. One at the very end of the line is kept as text, and the quote is then reported
        // as unterminated.
        if (c == '\\' && i + 1 < line.size()) {
            const char next = line[i + 1];
            value.text += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
            i += 2;
            continue;
        }
        value.text += c;
        ++i;
    }
    value.error = "unterminated quote in " + key;
    return value;
}

Value readValue(const std::string& line, std::size_t start, const std::string& key) {
    // A line ending in "key=" gives an empty value instead of an error.
    if (start >= line.size()) return Value{"", start, ""};
    if (line[start] == '"') return quotedValue(line, start, key);
    const std::size_t space = line.find(' ', start);
    const std::size_t end = space == std::string::npos ? line.size() : space;
    return Value{line.substr(start, end - start), end, ""};
}

ParsedLogbookLine failure(std::string error) {
    ParsedLogbookLine parsed;
    parsed.error = std::move(error);
    return parsed;
}

}  // namespace

ParsedLogbookLine ParseLogbookLine(const std::string& text) {
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    const std::size_t firstSpace = line.find(' ');
    if (line.empty() || firstSpace == std::string::npos ||
        line.substr(0, firstSpace).find('=') != std::string::npos) {
        return failure("no timestamp");
    }
    ParsedLogbookLine parsed;
    parsed.timestamp = line.substr(0, firstSpace);
    std::map<std::string, std::string> reserved;
    std::size_t p = firstSpace;
    while (true) {
        while (p < line.size() && line[p] == ' ') ++p;
        if (p >= line.size()) break;
        const std::size_t equals = line.find('=', p);
        const std::size_t space = line.find(' ', p);
        // A space before the next equals sign means that the sign belongs to a later token.
        if (equals == std::string::npos || (space != std::string::npos && space < equals)) {
            return failure("token without '=' at " + std::to_string(p));
        }
        const std::string key = line.substr(p, equals - p);
        Value value = readValue(line, equals + 1, key);
        if (!value.error.empty()) return failure(value.error);
        // The writer puts its fixed keys first, so a record field that is also called src ends up
        // in extra and does not replace the real one.
        if (isReserved(key) && reserved.count(key) == 0) {
            reserved[key] = value.text;
        } else {
            parsed.extra.emplace_back(key, value.text);
        }
        p = value.end;
    }
    for (const auto& key : reservedKeys()) {
        if (reserved.count(key) == 0) return failure("no " + key + " field");
    }
    parsed.boot = reserved["boot"];
    parsed.up = std::strtod(reserved["up"].c_str(), nullptr);
    parsed.pid = std::strtoll(reserved["pid"].c_str(), nullptr, 10);
    parsed.src = reserved["src"];
    parsed.user = reserved["user"];
    parsed.action = reserved["action"];
    parsed.result = reserved["result"];
    parsed.ok = true;
    return parsed;
}

}  // namespace korvane::tools::prod
