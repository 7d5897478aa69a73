#pragma once

#include <string>

namespace korvane::constants {

enum class ReportKind { Pdf, Csv, Json };

// The folder below a storage root that receives a report of the given kind: a per-device
// folder when the device has a name or a serial number, the shared folder otherwise.
std::string reportFolder(const std::string& storageRoot, ReportKind kind,
                         const std::string& deviceName, const std::string& deviceSerial);

} // namespace korvane::constants
