/*
 * Chooses the folder and the path without extension for a new report file, so that exports running
 * at once in this process get different stems. buildReportFilePath prepares the folder,
 * newReportFilePath forms the stem, and uniqueReportPath raises a counter until the stem is
 * neither reserved nor found on disk. The reserved stems and the count of ended exports are shared
 * by all exports behind one mutex, while listings and counters belong to a single reservation.
 * That reservation has to live until the files are written, because its destructor gives the stems
 * back.
 */
#include "export/ReportFilePath.h"

#include "constants/ReportLabels.h"
#include "datastructures/DataTransferFiles.h"
#include "logging/Logger.h"
#include "utils/StorageRoots.h"


#include <cctype>
#include <ctime>
#include <optional>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace korvane::report {

namespace {

const char* const HOME_ON_TARGET = "/home/instrument/";
// Digits and one letter only: names sort by time as text and hold no colon, which FAT file systems
// refuse.
const char* const TIMESTAMP_FORMAT = "%Y%m%dT%H%M%S";

std::mutex& reservedMutex() {
    static std::mutex mutex;
    return mutex;
}

// Full paths of directory and stem, so equal stems in two folders do not collide. Hold
// reservedMutex while using the set or the count below.
std::set<std::string>& reservedStems() {
    static std::set<std::string> stems;
    return stems;
}

// How many exports that held a stem have ended.
std::uint64_t& endedExports() {
    static std::uint64_t count = 0;
    return count;
}

// Locks the mutex itself, which is not recursive: never call it with the lock already held.
std::uint64_t endedExportsNow() {
    std::lock_guard<std::mutex> lock(reservedMutex());
    return endedExports();
}

std::string homeDirectory(const utils::Platform& platform) {
    if (platform.targetHardware) return platform.rooted(HOME_ON_TARGET).toStdString();
    return platform.homeDirectory.toStdString() + "/";
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Digits at the front of text taken off as a number; nothing when there are none.
std::optional<int> takeNumber(std::string& text) {
    // Nine digits at most keep std::stoi within int. Of "1234567890.pdf" the final "0.pdf" is left
    // over, which is no report extension, so such a name gives no counter.
    std::size_t digits = 0;
    while (digits < text.size() && digits < 9 && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits == 0) return std::nullopt;
    const int number = std::stoi(text.substr(0, digits));
    text.erase(0, digits);
    return number;
}

// What follows a stem in the name of one of its report files: a calibration, log or audit
// suffix (a log suffix perhaps numbered) or nothing, then a report extension.
bool isReportFileSuffix(std::string rest) {
    using namespace constants;
    for (const std::string* suffix : {&CSV_PH_CALIBRATION_FILE_SUFFIX, &CSV_O2_CALIBRATION_FILE_SUFFIX,
                                      &CSV_COND_CALIBRATION_FILE_SUFFIX, &CSV_TURB_CALIBRATION_FILE_SUFFIX,
                                      &CSV_AUDIT_TRAIL_FILE_SUFFIX, &CSV_MEASUREMENT_LOG_FILE_SUFFIX}) {
        if (!startsWith(rest, *suffix)) continue;
        rest.erase(0, suffix->size());
        // The address tells which suffix matched. After a log suffix, "_2.csv" loses its
        // underscore and number and leaves ".csv"; an underscore without a number rules the name
        // out.
        if (suffix == &CSV_MEASUREMENT_LOG_FILE_SUFFIX && startsWith(rest, "_")) {
            rest.erase(0, 1);
            if (!takeNumber(rest)) return false;
        }
        break;
    }
    // The whole remainder has to be the extension, so files of a longer stem that merely begins
    // alike do not count.
    return rest == REPORT_FILE_EXTENSION_PDF || rest == REPORT_FILE_EXTENSION_CSV || rest == REPORT_FILE_EXTENSION_JSON;
}

// The counters taken among the names: 0 for the stem itself, n for stem_n.
std::set<int> takenCounters(const std::vector<std::string>& names, const std::string& stem) {
    // For the stem "pH", the names "pH.pdf", "pH_2.csv" and "pH_x.pdf" give 0 and 2; the last has
    // no number after the underscore.
    std::set<int> taken;
    for (const auto& name : names) {
        if (!startsWith(name, stem)) continue;
        std::string rest = name.substr(stem.size());
        if (isReportFileSuffix(rest)) taken.insert(0);
        if (!startsWith(rest, "_")) continue;
        rest.erase(0, 1);
        const auto counter = takeNumber(rest);
        if (counter && isReportFileSuffix(rest)) taken.insert(*counter);
    }
    return taken;
}

// The folders of directory below the location, made one at a time: a location that is gone
// meanwhile is not made again.
bool createBelowLocation(const std::string& location, const std::string& directory) {
    fs::path folder(location);
    std::error_code error;
    for (const auto& part : fs::path(directory).lexically_relative(location)) {
        folder /= part;
        // create_directory makes one level and needs its parent, so it fails when the location has
        // gone. For a folder that already exists it returns false without an error, hence the test
        // of both.
        if (!fs::create_directory(folder, error) && error) {
            logging::logError() << "createBelowLocation failed: " << error.message();
            return false;
        }
    }
    return true;
}

}  // namespace

// Stems are freed and the count is raised under one lock, so an export that can reserve a freed
// stem also sees the higher count and lists the folder again.
ReportStemReservation::~ReportStemReservation() {
    std::lock_guard<std::mutex> lock(reservedMutex());
    for (const auto& path : held) reservedStems().erase(path);
    if (!held.empty()) ++endedExports();
}

bool ReportStemReservation::tryReserve(const std::string& path) {
    std::lock_guard<std::mutex> lock(reservedMutex());
    // A path this object already holds is refused too, so asking twice for one stem leads to two
    // different counters.
    if (held.count(path) != 0 || !reservedStems().insert(path).second) return false;
    held.insert(path);
    return true;
}

// Reads the folder once and then answers from the cache. The reference stays valid while other
// folders are added, but not after rereadNamesIn for the same folder. Throws
// std::filesystem::filesystem_error when the folder cannot be read.
const std::vector<std::string>& ReportStemReservation::namesIn(const std::string& directory) {
    auto listing = listings.find(directory);
    if (listing != listings.end()) return listing->second.names;
    // Counted first: an export ending while the folder is read counts as ended after it.
    Listing fresh{{}, endedExportsNow()};
    for (const auto& entry : fs::directory_iterator(directory))
        fresh.names.push_back(entry.path().filename().string());
    return listings.emplace(directory, std::move(fresh)).first->second.names;
}

const std::vector<std::string>& ReportStemReservation::rereadNamesIn(const std::string& directory) {
    listings.erase(directory);
    return namesIn(directory);
}

// A folder not listed yet also gives true, which makes the caller read it.
bool ReportStemReservation::othersEndedSinceListing(const std::string& directory) const {
    const auto listing = listings.find(directory);
    return listing == listings.end() || listing->second.endedExportsBefore != endedExportsNow();
}

// A stem seen for the first time starts at 0, which stands for the stem without a counter.
int& ReportStemReservation::nextCounter(const std::string& stemPath) { return counters[stemPath]; }

std::string reportDirectory(const std::string& basePath, const std::string& deviceName,
                            const std::string& serialNumber, ReportKind kind, const utils::Platform& platform) {
    const std::string root = basePath.empty() ? homeDirectory(platform) : basePath;
    return constants::reportFolder(root, kind, deviceName, serialNumber);
}

std::string uniqueReportPath(const std::string& directory, const std::string& stem,
                             ReportStemReservation& reservation) {
    // With "pH.pdf" and "pH_1.csv" in the folder, 0 and 1 are skipped and "pH_2" is tried, then
    // "pH_3" if another export holds that.
    int& next = reservation.nextCounter((fs::path(directory) / stem).string());
    std::set<int> taken = takenCounters(reservation.namesIn(directory), stem);
    for (int counter = next;; ++counter) {
        if (taken.count(counter) != 0) continue;
        const std::string candidate = counter == 0 ? stem : stem + "_" + std::to_string(counter);
        const std::string path = (fs::path(directory) / candidate).string();
        // Reserved before the second look at the folder: from here on no other export can take the
        // stem, so the new listing shows whatever earlier holders left behind.
        if (!reservation.tryReserve(path)) continue;
        // An export that ended since the folder was listed may have written this stem.
        if (reservation.othersEndedSinceListing(directory)) {
            taken = takenCounters(reservation.rereadNamesIn(directory), stem);
            if (taken.count(counter) != 0) continue;
        }
        // Written through the reference into the reservation, so the next call for this stem
        // starts past this counter.
        next = counter + 1;
        return path;
    }
}

std::string reportTimestamp() {
    const std::tm clock = datastructures::fileNameClock(std::time(nullptr));
    char text[32];
    // strftime returns the length it wrote, 15 characters for a four-digit year, which sizes the
    // string.
    return std::string(text, std::strftime(text, sizeof text, TIMESTAMP_FORMAT, &clock));
}

bool createDirectoryIfNotExist(const std::string& path) {
    std::error_code error;
    // A missing path leaves error clear and is created below; a path that cannot be examined sets
    // it and counts as a failure.
    if (fs::exists(path, error)) return true;
    if (!error) fs::create_directories(path, error);
    if (error) {
        logging::logError() << "createDirectoryIfNotExist failed: " << error.message();
        return false;
    }
    return true;
}

std::string prepareReportDirectory(const std::string& basePath, const std::string& deviceName,
                                   const std::string& serialNumber, ReportKind kind) {
    // Without a base path the storage checks are skipped and the whole tree below the home
    // directory may be created.
    if (basePath.empty()) {
        const std::string directory = reportDirectory({}, deviceName, serialNumber, kind);
        if (createDirectoryIfNotExist(directory)) return directory;
        logging::logError() << "Failed to create report directory: " << directory;
        return {};
    }
    // From here on the canonical path is used instead of the caller's text, so the checks and the
    // folders concern the same location.
    const auto base = utils::canonicalStorageLocation(basePath);
    if (!base) {
        logging::logError() << "Report base path lies outside the storage roots: " << basePath;
        return {};
    }
    // Has to come before any folder is made: a location in any state but Available is left
    // untouched.
    if (const auto state = utils::storageLocationState(*base); state != utils::StorageLocationState::Available) {
        logging::logError() << "Report storage location refused, " << utils::storageLocationRefusal(state) << ": "
                            << *base;
        return {};
    }
    const std::string directory = reportDirectory(*base, deviceName, serialNumber, kind);
    if (!createBelowLocation(*base, directory)) {
        logging::logError() << "Failed to create report directory: " << directory;
        return {};
    }
    return directory;
}

std::string newReportFilePath(const std::string& directory, const std::string& reportFileName,
                              const std::string& deviceName, const std::string& serialNumber,
                              ReportStemReservation& reservation) {
    const std::string name = utils::safeBaseName(reportFileName);
    // A prefix ends in "_" and takes the export's time; any other name is whole (a report
    // named after its record's time carries that one).
    if (!name.empty() && name.back() != '_') return uniqueReportPath(directory, name, reservation);
    const std::string stamp = reportTimestamp();
    const std::string stem = !name.empty() ? name + stamp
                                           : deviceName + "_" + serialNumber + "_" + stamp + constants::REPORT_FILE_SUFFIX;
    return uniqueReportPath(directory, stem, reservation);
}

std::string buildReportFilePath(const std::string& basePath, const std::string& reportFileName,
                                const std::string& deviceName, const std::string& serialNumber,
                                ReportKind kind, ReportStemReservation& reservation) {
    const std::string directory = prepareReportDirectory(basePath, deviceName, serialNumber, kind);
    // Stops before a stem is reserved, so a refused folder leaves nothing held.
    if (directory.empty()) return {};
    return newReportFilePath(directory, reportFileName, deviceName, serialNumber, reservation);
}

}  // namespace korvane::report
