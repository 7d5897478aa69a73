#include "utils/BoundedJson.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace korvane::utils {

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

// Counts the nesting only.
class DepthCounter : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DepthCounter> {
public:
    bool StartObject() { return ++depth <= kMaxJsonDepth; }
    bool EndObject(rapidjson::SizeType) {
        --depth;
        return true;
    }
    bool StartArray() { return StartObject(); }
    bool EndArray(rapidjson::SizeType members) { return EndObject(members); }

private:
    unsigned depth = 0;
};

template <unsigned Flags>
rapidjson::ParseResult parseWith(std::string_view text, rapidjson::Document& document) {
    rapidjson::ParseResult result;
    auto parse = [&](rapidjson::Document& target) {
        rapidjson::MemoryStream memory(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(memory);
        DepthLimitedHandler handler(target);
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseIterativeFlag | Flags>(input, handler);
        return !result.IsError();
    };
    document.Populate(parse);
    return result;
}

}  // namespace

rapidjson::ParseResult parseBoundedJson(std::string_view text, rapidjson::Document& document, JsonEncoding encoding) {
    return encoding == JsonEncoding::Validated ? parseWith<rapidjson::kParseValidateEncodingFlag>(text, document)
                                               : parseWith<rapidjson::kParseNoFlags>(text, document);
}

rapidjson::ParseResult scanBoundedJson(std::string_view text) {
    rapidjson::MemoryStream memory(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(memory);
    DepthCounter counter;
    rapidjson::Reader reader;
    return reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(input, counter);
}

bool jsonNestingWithinLimit(std::string_view text) { return !scanBoundedJson(text).IsError(); }

std::string jsonParseFailure(const rapidjson::ParseResult& result) {
    const std::string at = " (offset " + std::to_string(result.Offset()) + ")";
    // The handler ends a parse only for its depth.
    if (result.Code() == rapidjson::kParseErrorTermination)
        return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels" + at;
    return rapidjson::GetParseError_En(result.Code()) + at;
}

}  // namespace korvane::utils
