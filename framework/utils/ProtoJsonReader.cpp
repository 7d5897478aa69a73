#include "utils/ProtoJsonReader.h"

#include "utils/BoundedJson.h"

#include <google/protobuf/stubs/common.h>
#include <google/protobuf/util/json_util.h>

#include <mutex>

namespace korvane::utils {

namespace {

// True on a thread while protobuf's reader runs for readProtoJson, whose result reports a failed
// check of the reader: that check's log line is dropped there.
thread_local bool reading = false;
google::protobuf::LogHandler* earlierHandler = nullptr;

void logUnlessReported(google::protobuf::LogLevel level, const char* file, int line, const std::string& message) {
    if (reading && level == google::protobuf::LOGLEVEL_FATAL) return;
    if (earlierHandler) earlierHandler(level, file, line, message);
}

void installLogHandler() {
    static std::once_flag installed;
    std::call_once(installed, [] { earlierHandler = google::protobuf::SetLogHandler(&logUnlessReported); });
}

std::string protobufRead(std::string_view text, google::protobuf::Message& message, UnknownFields unknown) {
    google::protobuf::util::JsonParseOptions options;
    options.ignore_unknown_fields = unknown == UnknownFields::Ignore;
    installLogHandler();
    // The library is built with exceptions: its fatal checks throw rather than abort.
    struct Reading {
        Reading() { reading = true; }
        ~Reading() { reading = false; }
    } scope;
    try {
        const auto status = google::protobuf::util::JsonStringToMessage(
            google::protobuf::StringPiece(text.data(), text.size()), &message, options);
        return status.ok() ? std::string() : status.ToString();
    } catch (const google::protobuf::FatalException& fatal) {
        return std::string("protobuf's reader failed its own check: ") + fatal.what();
    }
}

}  // namespace

ProtoJsonRead readProtoJson(std::string_view text, google::protobuf::Message& message, UnknownFields unknown) {
    message.Clear();
    // The scan reads past a leading byte-order mark, protobuf's reader does not.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    const rapidjson::ParseResult strict = scanBoundedJson(text);
    if (strict.IsError()) return {jsonParseFailure(strict)};
    std::string why = protobufRead(text, message, unknown);
    if (!why.empty()) message.Clear();
    return {std::move(why)};
}

std::string unreadableTextMark(std::size_t storedBytes) {
    return "[unreadable: " + std::to_string(storedBytes) + " bytes stored]";
}

}  // namespace korvane::utils
