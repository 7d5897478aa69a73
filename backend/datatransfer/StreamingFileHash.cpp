#include "datatransfer/StreamingFileHash.h"

#include "datastructures/DataTransferFiles.h"
#include "logging/Logger.h"

#include <fstream>

namespace korvane::datatransfer {

std::string generateStreamingFileHash(const std::string& path, std::size_t chunkSize) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        logging::logError() << "generateStreamingFileHash: Failed to open file: " << path;
        return {};
    }
    const auto digest = datastructures::dataDigest(file, datastructures::integrityConstant(), chunkSize);
    if (!digest) {
        logging::logError() << "generateStreamingFileHash: Failed to read chunk from: " << path;
        return {};
    }
    return *digest;
}

}  // namespace korvane::datatransfer
