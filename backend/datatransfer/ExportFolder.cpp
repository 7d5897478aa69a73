/*
 * Prepares the folder and the names for an export's files. A pattern holds DATETIME_PLACEHOLDER
 * until a stamp is chosen; freeExportStamp tests a stamp against the whole set of patterns, so the
 * files of one export can share it, and fileNameFromPattern fills it in. The files themselves are
 * not created here.
 */
#include "datatransfer/ExportFolder.h"

#include "datastructures/DataTransferFiles.h"
#include "utils/TextUtils.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace korvane::datatransfer {

std::optional<std::string> createExportFolder(const std::string& dataLocation) {
    const fs::path folder = fs::path(dataLocation) / datastructures::exportSubdirectory;
    std::error_code error;
    fs::create_directories(folder, error);
    // A folder that already exists is no error; the second test asks what is really there.
    if (error || !fs::is_directory(folder, error)) return std::nullopt;
    return folder.string();
}

std::string fileNameFromPattern(const std::string& pattern, const std::string& stamp) {
    return utils::replaceAll(pattern, DATETIME_PLACEHOLDER, stamp);
}

std::string metadataFileNamePattern(const std::string& prefix) {
    return prefix + "_Data_" + DATETIME_PLACEHOLDER + datastructures::METADATA_FILE_EXTENSION;
}

std::string dataFileNamePattern(const std::string& prefix) {
    return prefix + "_Data_" + DATETIME_PLACEHOLDER + datastructures::DATA_FILE_EXTENSION;
}

std::string exportFileNamePattern(const std::string& prefix) {
    // The log export's pattern has no extension, unlike that of the other prefixes.
    if (prefix == datastructures::LOG_EXPORT_FILE_WORD) return prefix + "_Data_" + DATETIME_PLACEHOLDER;
    return metadataFileNamePattern(prefix);
}

std::string freeExportStamp(const std::string& folder, const std::vector<std::string>& patterns) {
    using namespace std::chrono;
    for (;;) {
        const auto now = system_clock::now();
        const std::string stamp = datastructures::exportStamp(system_clock::to_time_t(now));
        bool taken = false;
        for (const auto& pattern : patterns) {
            std::error_code error;
            taken = taken || fs::exists(fs::path(folder) / fileNameFromPattern(pattern, stamp), error);
        }
        if (!taken) return stamp;
        // Stamps come from whole seconds, so a new try makes sense only in the next one: from 5.3
        // s it sleeps until 6.0 s.
        std::this_thread::sleep_until(time_point_cast<seconds>(now) + seconds(1));
    }
}

}  // namespace korvane::datatransfer
