/*
 * Builds the values that identify and date a stored record (time text, UUID text, version number)
 * and fills version headers from them. A new item gets version 1; each later version takes its
 * number from the header it edits. The fill functions take identifiers and times as arguments, so
 * the caller creates them and can use one time for several records. Nothing here keeps state
 * between calls.
 */
#include "datastructures/VersionHeaders.h"

#include "constants/PredefinedRecords.h"
#include "constants/TimeFormats.h"

#include <Poco/NumberParser.h>
#include <Poco/UUID.h>
#include <Poco/UUIDGenerator.h>

#include <algorithm>
#include <cctype>

namespace korvane::datastructures {

std::string recordTimeText(std::time_t instant) {
    std::tm local{};
    localtime_r(&instant, &local);
    char buffer[32];
    // strftime returns 0 when the text and its terminating zero do not fit in 32 bytes, so a
    // longer format gives an empty string, not a cut one.
    const std::size_t length = std::strftime(buffer, sizeof buffer, constants::TIMESTAMP_FORMAT.c_str(), &local);
    return std::string(buffer, length);
}

std::string newUuidText(bool braced) {
    const std::string text = Poco::UUIDGenerator::defaultGenerator().createRandom().toString();
    return braced ? "{" + text + "}" : text;
}

std::optional<std::string> canonicalUuidText(const std::string& text) {
    std::string inner = text;
    // Braces are removed only as a pair around 36 characters; a single brace leaves a wrong length
    // and is refused below.
    if (inner.size() == 38 && inner.front() == '{' && inner.back() == '}') inner = inner.substr(1, 36);
    if (inner.size() != 36) return std::nullopt;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const unsigned char c = static_cast<unsigned char>(inner[i]);
        // Only hyphen places and hex digits are checked, not the version or variant digits, so the
        // all-zero UUID passes too.
        if (hyphen ? c != '-' : !std::isxdigit(c)) return std::nullopt;
    }
    std::transform(inner.begin(), inner.end(), inner.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return inner;
}

bool sameUuid(const std::string& left, const std::string& right) {
    // Without the test of a, two texts that are no UUID would compare equal as two empty
    // optionals.
    const auto a = canonicalUuidText(left);
    return a && a == canonicalUuidText(right);
}

std::optional<std::string> nextVersionText(const std::string& version) {
    // The empty text needs its own test because all_of is true for it; the digit test refuses
    // signs and blanks.
    if (version.empty() || !std::all_of(version.begin(), version.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    Poco::UInt64 number = 0;
    // The largest 64-bit number is refused because adding 1 would wrap it to 0.
    if (!Poco::NumberParser::tryParseUnsigned64(version, number) || number == UINT64_MAX) return std::nullopt;
    return std::to_string(number + 1);
}

void fillCreatedHeader(proto::korvane::ds::common::VersionHeader& header, const std::string& itemUuid,
                       const std::string& versionUuid, const std::string& now) {
    header.set_itemuuid(itemUuid);
    header.set_itemversionuuid(versionUuid);
    header.set_version(FIRST_VERSION);
    header.set_createdatts(now);
    header.set_editedatts(now);
    // The creator must be in the header before this call; an editor already set is kept.
    if (!header.has_editedbyuseruuid()) header.set_editedbyuseruuid(header.createdbyuseruuid());
}

bool fillNewVersionHeader(proto::korvane::ds::common::VersionHeader& header, const std::string& versionUuid,
                          const std::string& editorUuid, const std::string& now) {
    // Computed before the first setter so that a failure leaves the header untouched.
    const auto next = nextVersionText(header.version());
    if (!next) return false;
    header.set_version(*next);
    header.set_itemversionuuid(versionUuid);
    header.set_editedbyuseruuid(editorUuid);
    header.set_editedatts(now);
    return true;
}

proto::korvane::ds::common::VersionHeader factoryHeader(const std::string& itemUuid, const std::string& name,
                                                        const std::optional<std::string>& versionUuid) {
    proto::korvane::ds::common::VersionHeader header;
    header.set_itemuuid(itemUuid);
    header.set_name(name);
    if (versionUuid) header.set_itemversionuuid(*versionUuid);
    header.set_version(FIRST_VERSION);
    header.set_createdbyuseruuid(constants::PREDEFINED_RECORD_CREATOR_ID);
    header.set_createdatts(constants::PREDEFINED_RECORD_TIMESTAMP);
    header.set_editedbyuseruuid(constants::PREDEFINED_RECORD_CREATOR_ID);
    header.set_editedatts(constants::PREDEFINED_RECORD_TIMESTAMP);
    return header;
}

}  // namespace korvane::datastructures
