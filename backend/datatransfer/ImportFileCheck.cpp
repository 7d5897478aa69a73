#include "datatransfer/ImportFileCheck.h"

#include "utils/BoundedJson.h"
#include "utils/FileReading.h"

#include <rapidjson/encodings.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/stringbuffer.h>

#include <filesystem>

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

}  // namespace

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
