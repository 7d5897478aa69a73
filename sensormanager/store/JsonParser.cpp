#include "store/JsonParser.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace sensorstore {

namespace {

// Hands the parser's events to the document, stopping the parse once the nesting is too deep.
class DepthLimitedHandler {
public:
    explicit DepthLimitedHandler(rapidjson::Document& target) : document(target) {}

    bool Null() { return document.Null(); }
    bool Bool(bool b) { return document.Bool(b); }
    bool Int(int i) { return document.Int(i); }
    bool Uint(unsigned u) { return document.Uint(u); }
    bool Int64(int64_t i) { return document.Int64(i); }
    bool Uint64(uint64_t u) { return document.Uint64(u); }
    bool Double(double d) { return document.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return document.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) { return document.String(text, length, copy); }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return document.Key(text, length, copy); }
    bool StartObject() { return enter() && document.StartObject(); }
    bool EndObject(rapidjson::SizeType members) { return leave() && document.EndObject(members); }
    bool StartArray() { return enter() && document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return leave() && document.EndArray(elements); }

private:
    bool enter() { return ++depth <= kMaxJsonDepth; }
    bool leave() {
        --depth;
        return true;
    }

    rapidjson::Document& document;
    unsigned depth = 0;
};

}  // namespace

rapidjson::ParseResult parseJsonText(const char* text, std::size_t length, rapidjson::Document& document) {
    rapidjson::ParseResult result;
    auto parse = [&](rapidjson::Document& target) {
        rapidjson::MemoryStream memory(text, length);
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(memory);
        DepthLimitedHandler handler(target);
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseIterativeFlag>(input, handler);
        return !result.IsError();
    };
    document.Populate(parse);
    return result;
}

bool parseJson(const std::string& text, rapidjson::Document& document) {
    rapidjson::Document parsed;
    if (parseJsonText(text.data(), text.size(), parsed).IsError()) return false;
    document.Swap(parsed);
    return true;
}

}  // namespace sensorstore
