#include "datatransfer/JsonFileStream.h"

#include <cstring>

namespace korvane::datatransfer {

namespace {
constexpr std::size_t SINK_PIECE_BYTES = 65536;

std::size_t skipByteOrderMark(std::FILE* file) {
    char head[3] = {};
    if (std::fread(head, 1, sizeof head, file) == sizeof head && std::memcmp(head, "\xef\xbb\xbf", 3) == 0) return 3;
    std::rewind(file);
    return 0;
}
}  // namespace

JsonFileStream::JsonFileStream(std::FILE* file, std::size_t textLimit)
    : skipped(skipByteOrderMark(file)),
      in(std::make_unique<rapidjson::FileReadStream>(file, piece.data(), piece.size())),
      text(textLimit + 1) {
    chunk.reserve(SINK_PIECE_BYTES + 1);
}

JsonFileStream::Ch* JsonFileStream::PutBegin() {
    used = 0;
    cut = false;
    sink = std::move(pendingSink);
    pendingSink = nullptr;
    chunk.clear();
    return text.data();
}

// The parser ends each string with a NUL, which is no part of it: the last character of a sunk
// string is held back until the next one or the end shows what it is.
void JsonFileStream::Put(Ch c) {
    if (sink) {
        chunk.push_back(c);
        if (chunk.size() > SINK_PIECE_BYTES) deliver(chunk.size() - 1);
        return;
    }
    if (used < text.size()) text[used++] = c;
    else cut = true;
}

std::size_t JsonFileStream::PutEnd(Ch* begin) {
    if (sink) {
        if (!chunk.empty()) deliver(chunk.size() - 1);
        sink = nullptr;
        begin[0] = '\0';
        return 1;
    }
    if (cut) text.back() = '\0';
    return used;
}

void JsonFileStream::deliver(std::size_t count) {
    sink(chunk.data(), count);
    chunk.erase(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace korvane::datatransfer
