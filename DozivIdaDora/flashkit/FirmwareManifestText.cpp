#include "FirmwareManifestText.h"

#include <google/protobuf/util/json_util.h>

bool parseFirmwareManifest(const std::string& text, FirmwareManifest& manifest, std::string& error) {
    google::protobuf::util::JsonParseOptions options;
    options.ignore_unknown_fields = true;
    const auto status = google::protobuf::util::JsonStringToMessage(text, &manifest, options);
    if (status.ok()) return true;
    error = status.ToString();
    return false;
}
