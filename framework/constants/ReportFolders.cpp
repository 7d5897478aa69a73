/*
 * Builds the folder path of a report as text only; nothing is created or checked on disk.
 */
#include "constants/ReportFolders.h"

#include "constants/ReportLabels.h"

namespace korvane::constants {

namespace {

std::string joined(const std::string& root, const std::string& below)
{
    // An empty root gives a relative path; "/data" and "/data/" both give "/data/Orvel/...".
    if (root.empty() || root.back() == '/') {
        return root + below;
    }
    return root + "/" + below;
}

} // namespace

std::string reportFolder(const std::string& storageRoot, ReportKind kind,
                         const std::string& deviceName, const std::string& deviceSerial)
{
    if (deviceName.empty() && deviceSerial.empty()) {
        switch (kind) {
        case ReportKind::Pdf: return joined(storageRoot, REPORT_DIR_PDF);
        case ReportKind::Csv: return joined(storageRoot, REPORT_DIR_CSV);
        case ReportKind::Json: return joined(storageRoot, REPORT_DIR_JSON);
        }
    }
    // One missing part keeps the underscore: name "A" without a serial gives "Orvel/A_/reports"
    // for PDF.
    const std::string device = REPORT_MAKER_DIR + deviceName + "_" + deviceSerial + "/";
    switch (kind) {
    case ReportKind::Pdf: return joined(storageRoot, device + REPORT_SUBDIR_PDF);
    case ReportKind::Csv: return joined(storageRoot, device + REPORT_SUBDIR_CSV);
    case ReportKind::Json: return joined(storageRoot, device + REPORT_SUBDIR_JSON);
    }
    // Reached only by a value outside the enumerators.
    return {};
}

} // namespace korvane::constants
