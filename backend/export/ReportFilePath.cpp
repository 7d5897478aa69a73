#include "export/ReportFilePath.h"

#include "constants/ReportLabels.h"
#include "logging/Logger.h"
#include "utils/StorageRoots.h"

#include <QRegularExpression>
#include <QString>

#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace korvane::report {

namespace {

const char* const HOME_ON_TARGET = "/home/instrument/";
const char* const TIMESTAMP_FORMAT = "%Y%m%dT%H%M%S";

std::mutex& reservedMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<std::string>& reservedStems() {
    static std::set<std::string> stems;
    return stems;
}

std::string homeDirectory(const utils::Platform& platform) {
    if (platform.targetHardware) return platform.rooted(HOME_ON_TARGET).toStdString();
    return platform.homeDirectory.toStdString() + "/";
}

// The part after a stem that makes a name one of that stem's report files.
bool isReportFileOfStem(const QString& rest) {
    using namespace constants;
    static const QRegularExpression companion(
        QString::fromStdString("^(" + CSV_MEASUREMENT_LOG_FILE_SUFFIX + "(_\\d+)?|" + CSV_PH_CALIBRATION_FILE_SUFFIX +
                               "|" + CSV_O2_CALIBRATION_FILE_SUFFIX + "|" + CSV_COND_CALIBRATION_FILE_SUFFIX + "|" +
                               CSV_TURB_CALIBRATION_FILE_SUFFIX + "|" + CSV_AUDIT_TRAIL_FILE_SUFFIX + ")?(\\" +
                               REPORT_FILE_EXTENSION_PDF + "|\\" + REPORT_FILE_EXTENSION_CSV + "|\\" +
                               REPORT_FILE_EXTENSION_JSON + ")$"));
    return companion.match(rest).hasMatch();
}

bool stemHasFile(const std::vector<QString>& names, const QString& stem) {
    for (const QString& name : names)
        if (name.startsWith(stem) && isReportFileOfStem(name.mid(stem.size()))) return true;
    return false;
}

}  // namespace

ReportStemReservation::~ReportStemReservation() {
    std::lock_guard<std::mutex> lock(reservedMutex());
    for (const auto& path : held) reservedStems().erase(path);
}

bool ReportStemReservation::tryReserve(const std::string& path) {
    std::lock_guard<std::mutex> lock(reservedMutex());
    if (held.count(path) != 0 || !reservedStems().insert(path).second) return false;
    held.insert(path);
    return true;
}

std::string reportDirectory(const std::string& basePath, const std::string& deviceName,
                            const std::string& serialNumber, ReportFileKind kind, const utils::Platform& platform) {
    const std::string root = basePath.empty() ? homeDirectory(platform) : basePath;
    return constants::reportFolder(root, kind, deviceName, serialNumber);
}

std::string uniqueReportPath(const std::string& directory, const std::string& stem,
                             ReportStemReservation& reservation) {
    std::vector<QString> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(QString::fromStdString(entry.path().filename().string()));
    std::string candidate = stem;
    for (int counter = 1;; ++counter) {
        const std::string path = (fs::path(directory) / candidate).string();
        if (!stemHasFile(names, QString::fromStdString(candidate)) && reservation.tryReserve(path)) return path;
        candidate = stem + "_" + std::to_string(counter);
    }
}

std::string reportTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, TIMESTAMP_FORMAT, &local));
}

bool createDirectoryIfNotExist(const std::string& path) {
    std::error_code error;
    if (fs::exists(path, error)) return true;
    if (!error) fs::create_directories(path, error);
    if (error) {
        logging::logError() << "createDirectoryIfNotExist failed: " << error.message();
        return false;
    }
    return true;
}

std::string buildReportFilePath(const std::string& basePath, const std::string& reportFileName,
                                const std::string& deviceName, const std::string& serialNumber,
                                ReportFileKind kind, ReportStemReservation& reservation) {
    std::string base;
    if (!basePath.empty()) {
        const auto canonical = utils::canonicalStorageLocation(basePath);
        if (!canonical) {
            logging::logError() << "Report base path lies outside the storage roots: " << basePath;
            return {};
        }
        base = *canonical;
    }
    const std::string directory = reportDirectory(base, deviceName, serialNumber, kind);
    if (!createDirectoryIfNotExist(directory)) {
        logging::logError() << "Failed to create report directory: " << directory;
        return {};
    }
    const std::string name = utils::safeBaseName(reportFileName);
    const std::string stamp = reportTimestamp();
    const std::string stem = !name.empty()
                                 ? name + stamp
                                 : deviceName + "_" + serialNumber + "_" + stamp + constants::REPORT_FILE_SUFFIX;
    return uniqueReportPath(directory, stem, reservation);
}

}  // namespace korvane::report
