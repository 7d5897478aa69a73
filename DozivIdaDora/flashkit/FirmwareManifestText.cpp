#include "FirmwareManifestText.h"

#include "utils/ProtoJsonReader.h"

bool parseFirmwareManifest(const std::string& text, FirmwareManifest& manifest, std::string& error) {
    const auto read = korvane::utils::readProtoJson(text, manifest, korvane::utils::UnknownFields::Ignore);
    if (read) return true;
    error = read.why;
    return false;
}
