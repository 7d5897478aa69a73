#include "datatransfer/ImportFileCheck.h"

#include "constants/ImportRefusalTexts.h"
#include "utils/BoundedJson.h"
#include "utils/FileReading.h"

#include <rapidjson/encodings.h>
#include <rapidjson/error/en.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace korvane::datatransfer {

namespace {

ImportFileDamage invalidFile(std::string reason) { return {common::kInvalidFile, std::move(reason)}; }
ImportFileDamage invalidContent(std::string reason) { return {common::kInvalidFileContent, std::move(reason)}; }

// The offset of the first byte that is not part of a UTF-8 character, or of a NUL byte (text
// in UTF-16 or UTF-32 is full of them); nothing for clean UTF-8 text. The stream ends with the
// text: a character cut off by the end reads NUL bytes there, which no character continues with.
std::optional<std::size_t> firstEncodingError(const std::string& text) {
    rapidjson::MemoryStream in(text.data(), text.size());
    rapidjson::GenericStringBuffer<rapidjson::UTF8<>> out;
    while (in.Tell() < text.size()) {
        const std::size_t at = in.Tell();
        if (text[at] == '\0' || !rapidjson::UTF8<>::Validate(in, out)) return at;
        out.Clear();
    }
    return std::nullopt;
}

// A file read in pieces that seems to end once more than `budget` bytes were taken since the
// last restart, so that no value the reader gathers grows beyond that.
class BudgetedFileStream {
public:
    using Ch = char;
    BudgetedFileStream(std::FILE* file, std::size_t budget) : in(file, piece.data(), piece.size()), budget(budget) {}

    Ch Peek() const { return spent > budget ? '\0' : in.Peek(); }
    Ch Take() {
        if (spent > budget) return '\0';
        ++spent;
        return in.Take();
    }
    std::size_t Tell() const { return in.Tell(); }
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    std::size_t PutEnd(Ch*) { return 0; }

    void restart() { spent = 0; }
    bool overBudget() const { return spent > budget; }

private:
    std::array<char, 65536> piece{};
    rapidjson::FileReadStream in;
    const std::size_t budget;
    std::size_t spent = 0;
};

// Follows the members' names up to the one of an older export's dump; stops at a nesting the
// whole-file check refuses with its own reason.
struct DumpMemberFinder : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DumpMemberFinder> {
    explicit DumpMemberFinder(BudgetedFileStream& stream) : stream(stream) {}
    bool Key(const char* name, rapidjson::SizeType length, bool) {
        stream.restart();
        found = std::string_view(name, length) == DUMP_MEMBER;
        return !found;
    }
    bool StartObject() {
        tooDeep = ++depth > utils::kMaxJsonDepth;
        return !tooDeep;
    }
    bool StartArray() { return StartObject(); }
    bool EndObject(rapidjson::SizeType) {
        --depth;
        return true;
    }
    bool EndArray(rapidjson::SizeType members) { return EndObject(members); }

    static constexpr std::string_view DUMP_MEMBER = "rawData";
    BudgetedFileStream& stream;
    unsigned depth = 0;
    bool found = false;
    bool tooDeep = false;
};

// True for an older export's file, and for one the whole-file check refuses by its nesting.
bool mayBeOlderExport(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return true;
    BudgetedFileStream stream(file.get(), MAX_SYSTEM_METADATA_FILE_BYTES);
    DumpMemberFinder finder(stream);
    rapidjson::Reader reader;
    reader.Parse<rapidjson::kParseIterativeFlag>(stream, finder);
    return finder.found || finder.tooDeep;
}

}  // namespace

std::optional<ImportFileDamage> findSystemImportFileDamage(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The whole-file check says why a file it cannot read or of a size beyond any is refused.
    if (error || size <= MAX_SYSTEM_METADATA_FILE_BYTES || size > MAX_IMPORT_FILE_BYTES || mayBeOlderExport(path))
        return std::nullopt;
    return invalidFile(constants::IMPORT_FILE_BEYOND_SYSTEM_EXPORT);
}

std::uintmax_t maxImportFileBytes(common::DataType type) {
    return type == common::kBuffer ? MAX_BUFFER_FILE_BYTES : MAX_IMPORT_FILE_BYTES;
}

std::optional<ImportFileDamage> findImportFileDamage(const std::string& path, std::uintmax_t maxBytes) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return invalidFile("the file cannot be read: " + error.message());
    if (size == 0) return invalidFile("the file is empty");
    if (size > maxBytes)
        return invalidFile("the file is too large: " + std::to_string(size) + " bytes, at most " +
                           std::to_string(maxBytes) + " allowed");
    std::string text;
    if (!utils::readFileToString(path, text)) return invalidFile("the file cannot be read");
    if (const auto at = firstEncodingError(text))
        return invalidContent("the file is not UTF-8 text (byte " + std::to_string(*at) + ")");
    rapidjson::Document document;
    const rapidjson::ParseResult parsed = utils::parseBoundedJson(text, document);
    if (!parsed.IsError()) return std::nullopt;
    if (parsed.Code() == rapidjson::kParseErrorTermination)
        return invalidContent("the file's JSON is " + utils::jsonParseFailure(parsed));
    if (parsed.Offset() >= text.size())
        return invalidContent("the file is truncated: its JSON ends early (" +
                              std::string(rapidjson::GetParseError_En(parsed.Code())) + ")");
    return invalidContent("the file is not JSON: " + utils::jsonParseFailure(parsed));
}

}  // namespace korvane::datatransfer
