#include "datastructures/ShortenedTexts.h"

#include "datastructures/ProtoAny.h"

#include <google/protobuf/any.pb.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace korvane::datastructures {

namespace pb = google::protobuf;

namespace {

const std::string MARKER_START = " [shortened: ";
const std::string MARKER_END = " bytes stored]";
// More than the marker of any text takes.
constexpr std::size_t MARKER_ROOM = 64;

struct Text {
    pb::Message* owner;
    const pb::FieldDescriptor* field;
    int index;  // -1 for a singular field
    std::size_t size;
};

// A packed message opened to cut its texts; packed again afterwards.
struct Opened {
    pb::Any* any;
    std::unique_ptr<pb::Message> message;
};

const std::string& textOf(const pb::Message& m, const Text& t, std::string* scratch) {
    const auto* r = m.GetReflection();
    return t.index < 0 ? r->GetStringReference(m, t.field, scratch) : r->GetRepeatedStringReference(m, t.field, t.index, scratch);
}

void collect(pb::Message& m, std::vector<Text>& texts, std::vector<Opened>& opened) {
    const auto* reflection = m.GetReflection();
    const bool mapEntry = m.GetDescriptor()->options().map_entry();
    std::vector<const pb::FieldDescriptor*> fields;
    reflection->ListFields(m, &fields);
    for (const auto* field : fields) {
        if (mapEntry && field->number() == 1) continue;
        const int count = field->is_repeated() ? reflection->FieldSize(m, field) : 1;
        for (int i = 0; i < count; ++i) {
            const int index = field->is_repeated() ? i : -1;
            if (field->type() == pb::FieldDescriptor::TYPE_STRING) {
                Text text{&m, field, index, 0};
                std::string scratch;
                text.size = textOf(m, text, &scratch).size();
                texts.push_back(text);
            } else if (field->cpp_type() == pb::FieldDescriptor::CPPTYPE_MESSAGE) {
                pb::Message* sub = index < 0 ? reflection->MutableMessage(&m, field)
                                             : reflection->MutableRepeatedMessage(&m, field, index);
                auto* any = dynamic_cast<pb::Any*>(sub);
                if (!any) {
                    collect(*sub, texts, opened);
                    continue;
                }
                auto inner = unpackAnyByTypeName(*any);
                if (!inner) continue;
                pb::Message* packed = inner.get();
                opened.push_back({any, std::move(inner)});
                collect(*packed, texts, opened);
            }
        }
    }
}

// The bytes saved when every text longer than cap plus a marker is cut to cap.
std::size_t savedAt(const std::vector<Text>& texts, std::size_t cap) {
    std::size_t saved = 0;
    for (const auto& t : texts)
        if (t.size > cap + MARKER_ROOM) saved += t.size - cap - MARKER_ROOM;
    return saved;
}

}  // namespace

std::size_t shortenedMarkerAt(const std::string& text) {
    const auto at = text.rfind(MARKER_START);
    if (at == std::string::npos || text.size() <= at + MARKER_START.size() + MARKER_END.size() ||
        text.compare(text.size() - MARKER_END.size(), MARKER_END.size(), MARKER_END) != 0)
        return std::string::npos;
    const auto first = text.begin() + static_cast<std::ptrdiff_t>(at + MARKER_START.size());
    const auto last = text.end() - static_cast<std::ptrdiff_t>(MARKER_END.size());
    return std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; }) ? at : std::string::npos;
}

std::string shortenedMarker(std::size_t storedBytes) { return MARKER_START + std::to_string(storedBytes) + MARKER_END; }

std::string shortenedText(const std::string& text, std::size_t keep) {
    std::string body = text;
    std::string stored = std::to_string(text.size());
    // A text shortened before keeps the stored length its marker names.
    if (const auto at = shortenedMarkerAt(text); at != std::string::npos) {
        stored = text.substr(at + MARKER_START.size(), text.size() - MARKER_END.size() - at - MARKER_START.size());
        body.resize(at);
    }
    keep = std::min(keep, body.size());
    while (keep > 0 && keep < body.size() && (static_cast<unsigned char>(body[keep]) & 0xC0) == 0x80) --keep;
    body.resize(keep);
    return body + MARKER_START + stored + MARKER_END;
}

bool fitTextsWithin(pb::Message& message, std::size_t limit) {
    const std::size_t size = message.ByteSizeLong();
    if (size <= limit) return true;
    std::unique_ptr<pb::Message> cut(message.New());
    cut->CopyFrom(message);
    std::vector<Text> texts;
    std::vector<Opened> opened;
    collect(*cut, texts, opened);
    const std::size_t excess = size - limit;
    if (savedAt(texts, 0) < excess) return false;
    // The longest common length that still saves enough.
    std::size_t low = 0, high = 0;
    for (const auto& t : texts) high = std::max(high, t.size);
    while (low < high) {
        const std::size_t mid = low + (high - low + 1) / 2;
        if (savedAt(texts, mid) >= excess) low = mid;
        else high = mid - 1;
    }
    for (const auto& t : texts) {
        if (t.size <= low + MARKER_ROOM) continue;
        std::string scratch;
        std::string value = shortenedText(textOf(*t.owner, t, &scratch), low);
        const auto* r = t.owner->GetReflection();
        if (t.index < 0) r->SetString(t.owner, t.field, std::move(value));
        else r->SetRepeatedString(t.owner, t.field, t.index, std::move(value));
    }
    // Inner messages were opened after the ones holding them, so they are packed first.
    for (auto o = opened.rbegin(); o != opened.rend(); ++o) {
        const std::string url = o->any->type_url();
        o->any->PackFrom(*o->message);
        o->any->set_type_url(url);
    }
    if (cut->ByteSizeLong() > limit) return false;
    message.CopyFrom(*cut);
    return true;
}

}  // namespace korvane::datastructures
