#include "utils/ProtoJsonReader.h"

#include "utils/BoundedJson.h"

#include <google/protobuf/stubs/common.h>
#include <google/protobuf/util/json_util.h>

namespace korvane::utils {

namespace {

std::string protobufRead(std::string_view text, google::protobuf::Message& message, UnknownFields unknown) {
    google::protobuf::util::JsonParseOptions options;
    options.ignore_unknown_fields = unknown == UnknownFields::Ignore;
    // The library is built with exceptions: its fatal checks throw rather than abort.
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
    const rapidjson::ParseResult strict = scanBoundedJson(text);
    if (strict.IsError()) return {jsonParseFailure(strict)};
    std::string why = protobufRead(text, message, unknown);
    if (!why.empty()) message.Clear();
    return {std::move(why)};
}

}  // namespace korvane::utils
