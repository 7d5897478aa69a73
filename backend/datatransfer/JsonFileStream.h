#pragma once

#include <rapidjson/filereadstream.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace korvane::datatransfer {

// A JSON file read in pieces for RapidJSON's in-situ parse (kParseInsituFlag), which hands every
// string's characters back through Put: a string is kept up to `textLimit` bytes only, and the
// string a sink was set for is handed to the sink in pieces and not kept at all. So no value of
// the file, however long, is held whole. A leading UTF-8 byte-order mark is skipped.
class JsonFileStream {
public:
    using Ch = char;
    using Sink = std::function<void(const char* data, std::size_t size)>;

    JsonFileStream(std::FILE* file, std::size_t textLimit);

    Ch Peek() const { return in->Peek(); }
    Ch Take() { return in->Take(); }
    std::size_t Tell() const { return in->Tell() + skipped; }

    Ch* PutBegin();
    void Put(Ch c);
    std::size_t PutEnd(Ch* begin);
    void Flush() {}

    // The next string goes to the sink; a value that is no string cancels it.
    void sinkNextString(Sink next) { pendingSink = std::move(next); }
    void cancelSink() { pendingSink = nullptr; }
    // True when the last string was longer than the limit and is kept cut.
    bool textCut() const { return cut; }

private:
    void deliver(std::size_t count);

    std::array<char, 65536> piece{};
    std::size_t skipped = 0;
    std::unique_ptr<rapidjson::FileReadStream> in;
    std::vector<char> text;
    std::size_t used = 0;
    bool cut = false;
    Sink pendingSink;
    Sink sink;
    std::vector<char> chunk;
};

}  // namespace korvane::datatransfer
