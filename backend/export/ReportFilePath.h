#pragma once

#include "constants/ReportFolders.h"
#include "utils/Platform.h"

#include <set>
#include <string>

namespace korvane::report {

using constants::ReportFileKind;

// The report stems an export has chosen: no other export may choose one of them until this
// object ends, so exports running at the same time never share or overwrite a file.
class ReportStemReservation {
public:
    ReportStemReservation() = default;
    ~ReportStemReservation();
    ReportStemReservation(const ReportStemReservation&) = delete;
    ReportStemReservation& operator=(const ReportStemReservation&) = delete;

    // Reserves directory/stem unless another reservation holds it.
    bool tryReserve(const std::string& path);

private:
    std::set<std::string> held;
};

// The report folder of the kind below the base path, or below the home directory when the
// base path is empty.
std::string reportDirectory(const std::string& basePath, const std::string& deviceName,
                            const std::string& serialNumber, ReportFileKind kind,
                            const utils::Platform& platform = utils::Platform::current());

// directory/stem, or directory/stem_<n> with the first n from 1 that is free: a stem is taken
// while it is reserved or any report file of it (".pdf", ".csv", ".json", also with the
// suffixes of the calibration, measurement-log and audit-trail files) exists. Reserves the
// result in reservation.
std::string uniqueReportPath(const std::string& directory, const std::string& stem,
                             ReportStemReservation& reservation);

// The local time as "%Y%m%dT%H%M%S".
std::string reportTimestamp();

// True when something exists at the path or the directory was created with its parents.
bool createDirectoryIfNotExist(const std::string& path);

// The path, without extension, of a new report file: the report folder (created when
// missing), then the report file name or "<device>_<serial>_" followed by the time stamp
// (and "_report" without a file name). Empty when the base path lies outside the storage
// roots or the folder cannot be created.
std::string buildReportFilePath(const std::string& basePath, const std::string& reportFileName,
                                const std::string& deviceName, const std::string& serialNumber,
                                ReportFileKind kind, ReportStemReservation& reservation);

}  // namespace korvane::report
