#include "datatransfer/TransferIntegritySetting.h"

#include "datastructures/DataTransferFiles.h"
#include "logging/Logger.h"
#include "utils/BoundedJson.h"
#include "utils/FileReading.h"

#include <Poco/JSON/Parser.h>

#include <filesystem>

namespace korvane::datatransfer {

bool applyTransferIntegrityKey(const std::string& configFile) {
    std::error_code error;
    if (configFile.empty() || !std::filesystem::exists(configFile, error)) return true;
    std::string text;
    try {
        if (!utils::readFileToString(configFile, text)) return false;
        Poco::JSON::Parser parser;
        parser.setDepth(utils::kMaxJsonDepth);
        const auto object = parser.parse(text).extract<Poco::JSON::Object::Ptr>();
        if (!object || !object->has(TRANSFER_INTEGRITY_KEY_SETTING)) return true;
        const auto value = object->get(TRANSFER_INTEGRITY_KEY_SETTING);
        if (value.isString() && datastructures::setIntegrityConstant(value.extract<std::string>())) return true;
        logging::logCritical() << "Setting " << TRANSFER_INTEGRITY_KEY_SETTING << " must be a text of "
                               << datastructures::TRANSFER_INTEGRITY_KEY_LENGTH << " characters";
    } catch (const std::exception& e) {
        logging::logCritical() << "Configuration file " << configFile << " cannot be read: " << e.what();
    }
    return false;
}

}  // namespace korvane::datatransfer
