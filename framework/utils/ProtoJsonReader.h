#pragma once

// The one reader of protobuf JSON text that comes from outside the process: files, stored
// records, requests and the replies of peers. The text must be strict JSON (RFC 8259, UTF-8)
// nesting no deeper than kMaxJsonDepth (scanBoundedJson) before protobuf's reader sees it, so that
// no quote or key of a looser form lets a deep text through; a fatal check inside protobuf's
// reader (an Any of a well-known type with a further member) refuses the text instead of ending
// the process.
//
// Callable from any thread; it touches nothing but the caller's message.

#include <google/protobuf/message.h>

#include <string>
#include <string_view>

namespace korvane::utils {

// How the reader treats keys that the schema does not declare.
enum class UnknownFields {
    Refuse,  // library default: an unknown key fails the read
    Ignore,
};

// What a read came to: why is empty when the text read.
struct [[nodiscard]] ProtoJsonRead {
    std::string why;
    explicit operator bool() const { return why.empty(); }
};

// Reads the text into the message (cleared first), past a leading UTF-8 byte-order mark (which an
// editor or another system may write into a file). Keys may be the declared names or their
// lower-camel forms, enumeration values names or numbers. A text that does not read leaves the
// message cleared and says why: the bound's text ("nested deeper than 64 levels (offset 64)",
// "Invalid value. (offset 5)") or protobuf's.
ProtoJsonRead readProtoJson(std::string_view text, google::protobuf::Message& message,
                            UnknownFields unknown = UnknownFields::Refuse);

// What a report shows where the values of a stored text that does not read would stand, so that
// no default reads as the data: "[unreadable: 57 bytes stored]".
std::string unreadableTextMark(std::size_t storedBytes);

}  // namespace korvane::utils
