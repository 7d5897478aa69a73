#pragma once

#include "constants/ReportFolders.h"
#include "utils/Platform.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace korvane::report {

using constants::ReportKind;

// The report stems an export has chosen: no other export may choose one of them until this
// object ends, so exports running at the same time never share or overwrite a file. A stem
// counts as free once it is reserved and the folder holds no file of it; the folder is listed
// again when another export ended since this one listed it.
class ReportStemReservation {
public:
    ReportStemReservation() = default;
    ~ReportStemReservation();
    ReportStemReservation(const ReportStemReservation&) = delete;
    ReportStemReservation& operator=(const ReportStemReservation&) = delete;

    // Reserves directory/stem unless another reservation holds it.
    bool tryReserve(const std::string& path);
    // The names in the folder when this export first looked.
    const std::vector<std::string>& namesIn(const std::string& directory);
    // The names in the folder now.
    const std::vector<std::string>& rereadNamesIn(const std::string& directory);
    // True when another export ended since this one listed the folder.
    bool othersEndedSinceListing(const std::string& directory) const;
    // Where the search for a free counter of a stem starts: after the last one chosen here.
    int& nextCounter(const std::string& stemPath);

private:
    std::set<std::string> held;
    struct Listing {
        std::vector<std::string> names;
        std::uint64_t endedExportsBefore = 0;
    };
    std::map<std::string, Listing> listings;
    std::map<std::string, int> counters;
};

// The report folder of the kind below the base path, or below the home directory when the
// base path is empty.
std::string reportDirectory(const std::string& basePath, const std::string& deviceName,
                            const std::string& serialNumber, ReportKind kind,
                            const utils::Platform& platform = utils::Platform::current());

// directory/stem, or directory/stem_<n> with the first n from 1 that is free: a stem is taken
// while it is reserved or any report file of it (".pdf", ".csv", ".json", also with the
// suffixes of the calibration, measurement-log and audit-trail files) exists. Reserves the
// result in reservation.
std::string uniqueReportPath(const std::string& directory, const std::string& stem,
                             ReportStemReservation& reservation);

// The time on the file-name clock (datastructures::fileNameClock) as "%Y%m%dT%H%M%S".
std::string reportTimestamp();

// True when something exists at the path or the directory was created with its parents.
bool createDirectoryIfNotExist(const std::string& path);

// The report folder below the base path (the home directory's tree when it is empty), created
// when missing; empty when the base path lies outside the storage roots, is not there (a stick
// pulled: it is never made again) or the folder cannot be made.
std::string prepareReportDirectory(const std::string& basePath, const std::string& deviceName,
                                   const std::string& serialNumber, ReportKind kind);

// The path, without extension, of a new report file in the folder: the report file name (a
// safe base name of it), followed by the time stamp when it ends in "_", or
// "<device>_<serial>_" followed by the time stamp and "_report" without a file name.
std::string newReportFilePath(const std::string& directory, const std::string& reportFileName,
                              const std::string& deviceName, const std::string& serialNumber,
                              ReportStemReservation& reservation);

// prepareReportDirectory, then newReportFilePath there; empty when the folder is.
std::string buildReportFilePath(const std::string& basePath, const std::string& reportFileName,
                                const std::string& deviceName, const std::string& serialNumber,
                                ReportKind kind, ReportStemReservation& reservation);

}  // namespace korvane::report
