/*
 * Packs the gateway's log files from the configured directories into a temporary archive and
 * answers with it as a download. The response carries the file's path and a request to delete it,
 * not the bytes, so the file has to outlive the call. Either failure gives status 500 with the
 * same fixed JSON error.
 */
#include "gateway/ApiLogController.h"

#include "gateway/LogArchiver.h"
#include "logging/Logger.h"
#include "utils/AppPaths.h"

#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/UUIDGenerator.h>

namespace korvane::gateway {

namespace {

// The second pattern takes in names with something after ".log", such as a numbered older log,
// which the first does not cover.
const std::vector<std::string> LOG_FILTERS = {"korvane-*portald*.log", "korvane-*portald*.log.*"};
const std::string ARCHIVE_ERROR = "{\"error\":\"log_archive_failed\"}";

}  // namespace

ApiLogController::ApiLogController()
    : ApiLogController(
          {AppPaths::getLogDirectory().toStdString(), AppPaths::getDebugLogDirectory().toStdString()}) {}

ApiLogController::ApiLogController(std::vector<std::string> directories) : logDirectories(std::move(directories)) {}

void ApiLogController::get(const restkit::Request&, restkit::Response& response) {
    // The random part keeps requests served at the same time from writing to one file; the name
    // the client sees is fixed.
    const std::string archivePath = Poco::Path::temp() + "api-gateway-logs-" +
                                    Poco::UUIDGenerator::defaultGenerator().createRandom().toString() + ".tar.bz2";
    if (!LogArchiver::createArchive(logDirectories, LOG_FILTERS, archivePath)) {
        logging::logError() << "ApiLog: failed to build gateway log archive";
        response.status = 500;
        response.json(ARCHIVE_ERROR);
        return;
    }
    // Checked even after reported success, because getSize below throws when the file is missing.
    const Poco::File archive(archivePath);
    if (!archive.exists()) {
        logging::logError() << "ApiLog: archive not found after creation";
        response.status = 500;
        response.json(ARCHIVE_ERROR);
        return;
    }
    response.status = 200;
    response.headers["Content-Type"] = "application/x-bzip2";
    response.headers["Content-Disposition"] = "attachment; filename=\"api-gateway-logs.tar.bz2\"";
    response.streamFile = archivePath;
    response.deleteAfterSend = true;
    logging::logInformation() << "ApiLog: streaming gateway log archive (" << archive.getSize() << " bytes)";
}

}  // namespace korvane::gateway
