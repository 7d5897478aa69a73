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

// The bytes from `at` to the end are the start of one UTF-8 character that the end cuts: a lead
// byte and fewer continuation bytes than it announces.
bool endsInsideACharacter(std::FILE* file, std::size_t at, std::uintmax_t size) {
    const std::uintmax_t left = size - at;
    if (left > 3 || std::fseek(file, static_cast<long>(at), SEEK_SET) != 0) return false;
    std::array<unsigned char, 3> bytes{};
    if (std::fread(bytes.data(), 1, left, file) != left) return false;
    const unsigned char lead = bytes[0];
    const std::uintmax_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                  : lead >= 0xF0 && lead <= 0xF4                                ? 4
                                                                                                : 0;
    if (left >= length) return false;
    for (std::uintmax_t i = 1; i < left; ++i)
        if ((bytes[i] & 0xC0) != 0x80) return false;
    return true;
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
    // An older export with a text beyond what it may hold is told so.
    if (read.fault == LegacyFileFault::TooLong) return invalidContent(read.reason);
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
    if (size == 0) return invalidFile(constants::IMPORT_FILE_EMPTY);
    if (size > maxBytes) return invalidFile(constants::importFileTooLarge(size, maxBytes));
    const File file = openFile(path);
    if (!file) return invalidFile("the file cannot be read");
    if (const auto at = firstEncodingError(file.get(), size)) {
        if (endsInsideACharacter(file.get(), *at, size))
            return invalidContent(constants::IMPORT_FILE_ENDS_INSIDE_A_CHARACTER);
        return invalidContent(constants::IMPORT_FILE_NOT_UTF8 + std::to_string(*at) + ")");
    }
    std::rewind(file.get());
    return jsonDamage(file.get(), size);
}

}  // namespace korvane::datatransfer
