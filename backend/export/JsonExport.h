#pragma once

#include "export/ReportData.h"
#include "export/ReportFilePath.h"

#include "report/ReportFileWriter.h"

#include <google/protobuf/message.h>

#include <filesystem>

#include <string>

namespace korvane::systeminfo {
class ISystemInfo;
}

namespace korvane::report {

// One JSON export request: a file per measurement result and one per measurement-log export,
// each the message's protobuf JSON without its CSV settings.
class JsonExport {
public:
    using ResultsList = proto::korvane::ds::measurement::ResultsList;

    // True when every file was written.
    bool exportReport(const ResultsList& request, const systeminfo::ISystemInfo* systemInfo,
                      const vex::ReportData& data);

    // The message's JSON, compact and without a top-level "csv_export"; empty when it does not print.
    static std::string jsonOf(const google::protobuf::Message& message);
    // Whole or not at all; false when the file could not be written completely.
    static bool writeJsonFile(const std::string& path, const std::string& json);
    // The file added to the batch; false when it could not be written completely.
    static bool addJsonFile(ReportFileBatch& batch, const std::string& path, const std::string& json);

private:
    bool exportMeasurementResults(const ResultsList& request, const vex::ReportData& data);
    bool exportMeasurementLogs(const ResultsList& request, const vex::ReportData& data);
    std::string reportDirectory(const ResultsList& request) const;
    std::string reportPath(const std::string& directory, const ResultsList& request);

    std::string deviceName;
    std::string serialNumber;
    ReportStemReservation reservation;
    std::filesystem::file_time_type started;  // when the export began
};

}  // namespace korvane::report
