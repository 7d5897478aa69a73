#include "datatransfer/ImportFileCheck.h"

#include "constants/ImportRefusalTexts.h"
#include "datatransfer/JsonFileStream.h"
#include "datatransfer/LegacySystemFile.h"
#include "logging/Logger.h"
#include "utils/BoundedJson.h"

#include <rapidjson/encodings.h>
#include <rapidjson/error/en.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/reader.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace korvane::datatransfer {

namespace {

ImportFileDamage invalidFile(std::string reason) { return {common::kInvalidFile, std::move(reason)}; }
ImportFileDamage invalidContent(std::string reason) { return {common::kInvalidFileContent, std::move(reason)}; }

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File openFile(const std::string& path) { return File(std::fopen(path.c_str(), "rb"), &std::fclose); }

struct DiscardedCharacter {
    void Put(char) {}
};

// The offset of the first byte that is not part of a UTF-8 character, or of a NUL byte (text
// in UTF-16 or UTF-32 is full of them); nothing for clean UTF-8 text. The stream ends with the
// file: a character cut off by the end reads NUL bytes there, which no character continues with.
std::optional<std::size_t> firstEncodingError(std::FILE* file, std::uintmax_t size) {
    std::array<char, 65536> piece{};
    rapidjson::FileReadStream in(file, piece.data(), piece.size());
    DiscardedCharacter out;
    while (in.Tell() < size) {
        const std::size_t at = in.Tell();
        if (in.Peek() == '\0' || !rapidjson::UTF8<>::Validate(in, out)) return at;
    }
    return std::nullopt;
}

// Counts the nesting only; the strings pass the stream without being kept.
struct DepthCounter : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DepthCounter> {
    bool StartObject() { return ++depth <= utils::kMaxJsonDepth; }
    bool EndObject(rapidjson::SizeType) {
        --depth;
        return true;
    }
    bool StartArray() { return StartObject(); }
    bool EndArray(rapidjson::SizeType members) { return EndObject(members); }
    unsigned depth = 0;
};

std::optional<ImportFileDamage> jsonDamage(std::FILE* file, std::uintmax_t size) {
    JsonFileStream stream(file, 0);
    DepthCounter counter;
    rapidjson::Reader reader;
    const rapidjson::ParseResult parsed =
        reader.Parse<rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag>(stream, counter);
    if (!parsed.IsError()) return std::nullopt;
    if (parsed.Code() == rapidjson::kParseErrorTermination)
        return invalidContent("the file's JSON is " + utils::jsonParseFailure(parsed));
    if (parsed.Offset() >= size)
        return invalidContent("the file is truncated: its JSON ends early (" +
                              std::string(rapidjson::GetParseError_En(parsed.Code())) + ")");
    return invalidContent("the file is not JSON: " + utils::jsonParseFailure(parsed));
}

}  // namespace

// A file beyond any metadata file must be an older export: its members, in pieces, as that holds them.
std::optional<ImportFileDamage> findSystemImportFileDamage(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size <= MAX_SYSTEM_METADATA_FILE_BYTES) return std::nullopt;
    const LegacySystemFile read = readLegacySystemFile(path, LegacyMembers::Refuse);
    if (read.fault == LegacyFileFault::Shape || (read.fault == LegacyFileFault::None && !read.hasRawData)) {
        logging::logWarning() << "ImportFileCheck: " << path << " is no older system export: "
                              << (read.reason.empty() ? "it holds no database" : read.reason);
        return invalidFile(constants::IMPORT_FILE_BEYOND_SYSTEM_EXPORT);
    }
    return std::nullopt;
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
    const File file = openFile(path);
    if (!file) return invalidFile("the file cannot be read");
    if (const auto at = firstEncodingError(file.get(), size))
        return invalidContent("the file is not UTF-8 text (byte " + std::to_string(*at) + ")");
    std::rewind(file.get());
    return jsonDamage(file.get(), size);
}

}  // namespace korvane::datatransfer
