/*
 * Writes the measurement results and measurement logs of one request as JSON files. exportReport
 * first stores the start time and the device's names, which the directory and path helpers then
 * rely on, and runs the results before the logs. Results are gathered in a batch and appear
 * together or not at all, while logs are written one by one. Both kinds get their text from
 * jsonOf, where an empty string means failure. Exceptions end here as a log line and a false
 * result.
 */
#include "export/JsonExport.h"

#include "constants/ReportLabels.h"
#include "logging/Logger.h"
#include "report/ReportFileWriter.h"
#include "systeminfo/ISystemInfo.h"

#include <google/protobuf/util/json_util.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <exception>

namespace korvane::report {

namespace {
const char* const CSV_SETTINGS_MEMBER = "csv_export";
}

bool JsonExport::exportReport(const ResultsList& request, const systeminfo::ISystemInfo* systemInfo,
                              const vex::ReportData& data) {
    try {
        // Taken before any file is written, because reportDirectory hands it to
        // removeStaleTemporaries as the moment this export began.
        started = std::filesystem::file_time_type::clock::now();
        deviceName = systemInfo ? systemInfo->getDeviceName().value_or("") : "";
        serialNumber = systemInfo ? systemInfo->getSerialNumber().value_or("") : "";
        if (!data.hasMeasurementResults() && data.measurementLogExports.empty()) {
            logging::logWarning() << "JsonExport: No data to export";
            return false;
        }
        // Having no results counts as success, and a failure here is only remembered, so the logs
        // are still tried before it is returned.
        const bool results = !data.hasMeasurementResults() || exportMeasurementResults(request, data);
        if (!data.measurementLogExports.empty() && !exportMeasurementLogs(request, data)) return false;
        return results;
    } catch (const std::exception& e) {
        logging::logError() << "JsonExport: Error: " << e.what();
        return false;
    }
}

std::string JsonExport::reportDirectory(const ResultsList& request) const {
    const std::string directory =
        prepareReportDirectory(request.resultsavepath().path(), deviceName, serialNumber, ReportKind::Json);
    if (directory.empty()) {
        logging::logError() << "JsonExport: Failed to prepare destination path";
        return directory;
    }
    ReportFileWriter::removeStaleTemporaries(directory, started);
    return directory;
}

// The reservation is a member, so all names taken during one export go through the same one.
std::string JsonExport::reportPath(const std::string& directory, const ResultsList& request) {
    return newReportFilePath(directory, request.reportfilename(), deviceName, serialNumber, reservation);
}

bool JsonExport::exportMeasurementResults(const ResultsList& request, const vex::ReportData& data) {
    // One folder for all; each result gets its own time stamp and name.
    // The files appear under their names together, once all are written.
    const std::string directory = reportDirectory(request);
    if (directory.empty()) return false;
    ReportFileBatch batch;
    bool written = true;
    data.forEachMeasurementResults([&](const proto::korvane::ds::measurement::MeasurementResults& results) {
        // The walk over the results goes on after a failure, so the remaining ones are skipped
        // here; otherwise a later success would overwrite the false.
        if (!written) return;
        const std::string path = reportPath(directory, request);
        const std::string json = jsonOf(results);
        written = !json.empty() && addJsonFile(batch, path + constants::REPORT_FILE_EXTENSION_JSON, json);
    });
    // Leaving before the commit means that none of the batch's files appears, not even those
    // already added.
    if (!written) {
        logging::logError() << "JsonExport: JSON export failed";
        return false;
    }
    try {
        // commit reports failure by throwing, so reaching the next line means success.
        batch.commit();
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "JsonExport: " << e.what();
        logging::logError() << "JsonExport: JSON export failed";
        return false;
    }
}

// All logs share one path and differ only in their suffix. A log that fails is reported and the
// rest are still written, so a false result can leave some files in place.
bool JsonExport::exportMeasurementLogs(const ResultsList& request, const vex::ReportData& data) {
    const std::string directory = reportDirectory(request);
    if (directory.empty()) return false;
    const std::string path = reportPath(directory, request);
    bool written = true;
    int position = 0;
    for (const auto& log : data.measurementLogExports) {
        ++position;
        std::string name = path + constants::JSON_MEASUREMENT_LOG_FILE_SUFFIX;
        // Three logs end in the plain suffix, then the suffix with _2 and with _3.
        if (position >= 2) name += "_" + std::to_string(position);
        const std::string json = jsonOf(log);
        if (json.empty() || !writeJsonFile(name + constants::REPORT_FILE_EXTENSION_JSON, json)) {
            logging::logError() << "JsonExport: Failed to write measurement log JSON for session "
                                << log.session().sessionuuid();
            written = false;
        }
    }
    return written;
}

// The message is printed by protobuf, parsed again by rapidjson to take out the CSV settings, and
// written back without whitespace. Failing to print or to parse gives an empty string.
std::string JsonExport::jsonOf(const google::protobuf::Message& message) {
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = true;
    // Without this, proto3 fields at their default, such as a 0 or a false, would be missing from
    // the file.
    options.always_print_primitive_fields = true;
    // CSV_SETTINGS_MEMBER depends on this: by default the field would print as csvExport and the
    // removal below would not find it.
    options.preserve_proto_field_names = true;
    std::string printed;
    if (!google::protobuf::util::MessageToJsonString(message, &printed, options).ok()) return {};
    rapidjson::Document document;
    document.Parse(printed.c_str(), printed.size());
    if (document.HasParseError()) return {};
    if (document.IsObject() && document.HasMember(CSV_SETTINGS_MEMBER)) document.RemoveMember(CSV_SETTINGS_MEMBER);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool JsonExport::addJsonFile(ReportFileBatch& batch, const std::string& path, const std::string& json) {
    try {
        // The text is handed over as raw bytes with its size, so nothing depends on a terminating
        // zero.
        batch.add(path, [&json](const ReportFileWriter::Sink& sink) {
            sink(reinterpret_cast<const std::uint8_t*>(json.data()), json.size());
        });
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "JsonExport: " << e.what();
        return false;
    }
}

bool JsonExport::writeJsonFile(const std::string& path, const std::string& json) {
    try {
        ReportFileWriter::write(path, [&json](const ReportFileWriter::Sink& sink) {
            sink(reinterpret_cast<const std::uint8_t*>(json.data()), json.size());
        });
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "JsonExport: " << e.what();
        return false;
    }
}

}  // namespace korvane::report
