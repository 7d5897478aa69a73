#include <google/protobuf/util/json_util.h>

#include <iostream>

#include "Helper.h"
#include "logging/Logger.h"

namespace korvane::tools::prod {

std::string Helper::ToJson(const google::protobuf::Message& message) {
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = true;
    options.always_print_primitive_fields = true;
    options.always_print_enums_as_ints = false;
    options.preserve_proto_field_names = true;
    std::string json;
    (void)google::protobuf::util::MessageToJsonString(message, &json, options);
    return json;
}

void Helper::PrintLine(const std::string& text) { std::cout << text << '\n' << std::flush; }

void Helper::PrintCommandStatus(const std::string& text) {
    PrintLine(text);
    logging::Logger::instance().information("Command_Status: " + text);
}

void Helper::PrintCommandStatus(const google::protobuf::Message& message) { PrintCommandStatus(ToJson(message)); }

}  // namespace korvane::tools::prod
