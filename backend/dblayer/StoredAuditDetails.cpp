#include "dblayer/StoredAuditDetails.h"

#include "audittrail/AuditDetails.h"
#include "datastructures/ProtoJson.h"
#include "datastructures/ShortenedTexts.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

namespace korvane::dblayer {

namespace at = proto::korvane::ds::audittrail;

namespace {

const char* const LIST_MEMBER = "detailsKeyValueList";

// The most a detail pair takes once fitTextsWithin has cut both its texts, and the least: its tag,
// its length and the two texts' tags and lengths.
constexpr std::size_t CUT_PAIR_BYTES = 256;
constexpr std::size_t LEAST_PAIR_BYTES = 6;

void addDetail(at::AuditTrailDetailsList& details, const char* key, const std::string& value) {
    auto* added = details.add_detailskeyvaluelist();
    added->set_key(key);
    added->set_value(value);
}

std::string partOf(std::size_t part, std::size_t whole) {
    return std::to_string(part) + " of " + std::to_string(whole);
}

std::string compactJson(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace

void readStoredDetails(const std::string& json, at::AuditTrailDetailsList& details) {
    details.Clear();
    if (json.find_first_not_of(" \t\r\n") == std::string::npos) return;
    if (datastructures::jsonToMessage(json, &details)) return;
    rapidjson::Document document;
    document.Parse<rapidjson::kParseValidateEncodingFlag>(json.data(), json.size());
    const bool isObject = !document.HasParseError() && document.IsObject();
    const auto list = isObject ? document.FindMember(LIST_MEMBER) : rapidjson::Value::MemberIterator();
    if (!isObject || list == document.MemberEnd() || !list->value.IsArray()) {
        addDetail(details, audittrail::UNREAD_DETAILS_KEY, std::to_string(json.size()) + " bytes");
        return;
    }
    // Members beside the list do not read either.
    std::size_t unread = document.MemberCount() - 1;
    const std::size_t stored = unread + list->value.Size();
    for (const auto& pair : list->value.GetArray()) {
        at::AuditTrailDetailKeyValue read;
        if (datastructures::jsonToMessage(compactJson(pair), &read)) *details.add_detailskeyvaluelist() = std::move(read);
        else ++unread;
    }
    if (unread > 0) addDetail(details, audittrail::UNREAD_DETAILS_KEY, partOf(unread, stored));
}

bool fitStoredEntryWithin(at::AuditTrail& entry, std::size_t limit, std::size_t storedDetailsBytes) {
    // Pairs that take more than the reply however short their texts are not tried whole.
    const auto pairCount = static_cast<std::size_t>(entry.detailslist().detailskeyvaluelist_size());
    if (pairCount * LEAST_PAIR_BYTES <= limit && datastructures::fitTextsWithin(entry, limit)) return true;
    at::AuditTrail cut = entry;
    auto* pairs = cut.mutable_detailslist()->mutable_detailskeyvaluelist();
    // The pairs kept take at most half of the reply once cut; the other texts the rest.
    const std::size_t budget = limit / 2;
    std::size_t kept = 0, used = 0;
    for (const auto& pair : *pairs) {
        const std::size_t least = std::min(pair.ByteSizeLong(), CUT_PAIR_BYTES);
        if (used + least > budget) break;
        used += least;
        ++kept;
    }
    const auto total = static_cast<std::size_t>(pairs->size());
    if (kept == total) return false;
    pairs->DeleteSubrange(static_cast<int>(kept), static_cast<int>(total - kept));
    addDetail(*cut.mutable_detailslist(), audittrail::LEFT_OUT_DETAILS_KEY,
              partOf(total - kept, total) + datastructures::shortenedMarker(storedDetailsBytes));
    if (!datastructures::fitTextsWithin(cut, limit)) return false;
    entry = std::move(cut);
    return true;
}

}  // namespace korvane::dblayer
