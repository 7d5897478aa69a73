/*
 * Runs one import as a chain of steps that share a single status: the user and file checks made
 * here, then the four steps supplied by derived classes. Because importData catches
 * std::exception, a step may throw to end the run; the caller then gets kUnknownError instead of
 * the exception.
 */
#include "datatransfer/BaseImporter.h"

#include "logging/Logger.h"

#include <filesystem>
#include <unistd.h>

namespace korvane::datatransfer {

BaseImporter::BaseImporter(const dt::DataImportRequest& request, std::shared_ptr<IProductInfo> productInfo)
    : request(request), productInfo(std::move(productInfo)) {}

StatusType BaseImporter::importData() {
    logging::logTrace() << "BaseImporter::importData enter";
    try {
        if (request.useruuid().empty()) return common::kNoUserPermission;
        const std::string& location = request.datalocation();
        if (location.empty()) {
            logging::logError() << "BaseImporter: Data Location path is empty";
            return common::kNoFileLocaionAccess;
        }
        // The error_code overload reports a failed lookup as false instead of throwing. access
        // adds the read permission, which the file type alone does not tell.
        std::error_code error;
        if (!std::filesystem::is_regular_file(location, error) || ::access(location.c_str(), R_OK) != 0) {
            logging::logError() << "BaseImporter: Data Location is not a readable file: " << location;
            return common::kNoFileLocaionAccess;
        }
        StatusType status = validateImportFile();
        if (status == common::kNoError) status = verifyDataIntegrity();
        if (status == common::kNoError) status = checkDuplicates();
        if (status == common::kNoError) status = performImport();
        return status;
    } catch (const std::exception& e) {
        logging::logError() << "Exception in Buffer import. " << e.what();
        return common::kUnknownError;
    }
}

}  // namespace korvane::datatransfer
