/*
 * Answers requests for stored measurement results, calibration data and report exports. Reading,
 * adding, updating, deleting and listing results go to the database layer one at a time under a
 * mutex, while calibration calls go to an optional data source and answer with an error when it is
 * absent. The PDF, CSV and JSON exports share one path: check the destination, gather the report
 * data, start the read of the stored results a filter selects, then let the exporter write. That
 * path does not take the mutex, and exports of the same selection share a read through
 * storedReads.
 */
#include "measurementresults/MeasurementResultsManager.h"

#include "measurementresults/ExportDestination.h"

#include "constants/ExportNames.h"
#include "export/JsonExport.h"
#include "export/PdfExport.h"
#include "logging/Logger.h"
#include "utils/StorageRoots.h"

#include "korvane_datastructures_common.pb.h"

#include <QUuid>

#include <optional>


namespace korvane::vex::measurementresults {

// calibrationData may be null, and the calibration calls then answer with an error. results is
// used without a check, so it must be set.
MeasurementResultsManager::MeasurementResultsManager(std::shared_ptr<Results> r,
                                                     std::shared_ptr<dblayer::DbSenorSettingManagement> s,
                                                     std::shared_ptr<systeminfo::ISystemInfo> i,
                                                     std::shared_ptr<CalibrationData> c)
    : results(std::move(r)), sensorSettings(std::move(s)), systemInfo(std::move(i)), calibrationData(std::move(c)) {}

void MeasurementResultsManager::GetASpecificMeasurementResult(const Results::UniqueID& request,
                                                              Results::MeasurementResultsResponse& response) {
    // The mutex is held until the database call has filled the response, so a read cannot fall
    // between the steps of an update or delete made through this manager.
    std::lock_guard<std::mutex> guard(mutex);
    results->GetASpecificMeasurementResult(request, &response);
}

namespace {

// The items of log runs' results are named after their session.
const QUuid kLogRunResults = QUuid::fromString(QStringLiteral("{6f1c2a4e-93d7-4b0e-a5c8-2e7b9d41f3a6}"));

// One item per log session, so that a result sent again after a lost reply is not stored twice.
QUuid newItemId(const proto::korvane::ds::measurement::MeasurementResults& result) {
    const QString session = QString::fromStdString(result.measurementlogsessionuuid());
    // Without a session there is nothing to recognise a repeat by, so each such add gets a random
    // id and is stored as a new item.
    if (session.isEmpty()) return QUuid::createUuid();
    const QUuid parsed = QUuid::fromString(session);
    // A version 5 UUID is computed from the namespace and the name, so the same session gives the
    // same item id on every call. Passing a parsed session through toString() evens out its
    // spelling: upper case without braces and lower case with braces lead to one id. A session
    // that is no UUID, such as "run-7", is hashed as the text it is. Changing the namespace or
    // this spelling would give stored sessions new ids, and a result sent again would be stored
    // twice.
    return QUuid::createUuidV5(kLogRunResults, parsed.isNull() ? session : parsed.toString());
}

}  // namespace

void MeasurementResultsManager::AddNewMeasurementResult(const Results::AddMeasurementResults& request,
                                                        Results::MeasurementResultsResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    // Only the item id is repeatable. The version id is new on each call, even for a repeated add,
    // so a repeat is recognised by the item id alone.
    const QUuid itemId = newItemId(request.measurementresults());
    const QUuid versionId = QUuid::createUuid();
    results->AddNewMeasurementResult(request, &response, itemId, versionId);
}

void MeasurementResultsManager::UpdateMeasurementResult(const Results::MeasurementResults& request,
                                                        Results::MeasurementResultsResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    // The request names the item; only the id of the new version is made here.
    results->UpdateMeasurementResult(request, &response, QUuid::createUuid());
}

void MeasurementResultsManager::DeleteMeasurementResult(const Results::UniqueID& request, RequestStatus& response) {
    std::lock_guard<std::mutex> guard(mutex);
    results->DeleteMeasurementResult(request, &response);
}

void MeasurementResultsManager::GetFilterMeasurementResult(const Results::ResultFilters& request,
                                                           Results::UniqueRsultsListResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    results->GetFilterMeasurementResult(request, &response);
}

bool MeasurementResultsManager::checkCalibrationDataAvailable(RequestStatus& status) const {
    // The status is left untouched on success, so that the calibration call itself fills it in.
    if (calibrationData) return true;
    status.set_successfull(false);
    status.mutable_error()->set_text("Calibration data not available");
    return false;
}

// Response must have a status field, since the missing data source is reported there. The call
// runs at once and on the caller's thread, so the lambda may capture the request and response by
// reference. The mutex is not taken.
template <typename Response, typename Call>
void MeasurementResultsManager::withCalibrationData(Response& response, Call&& call) {
    if (checkCalibrationDataAvailable(*response.mutable_status())) call(*calibrationData);
}

// One forwarding operation per calibration RPC.
#define KORVANE_CALIBRATION_DATA_CALL(Operation, Target, Request, Response)                                   \
    void MeasurementResultsManager::Operation(const CalibrationData::Request& r, CalibrationData::Response& out) { \
        withCalibrationData(out, [&](CalibrationData& data) { data.Target(r, out); });                       \
    }

// The first argument names the manager's method, the second the CalibrationData method it calls;
// the last two are type names looked up inside CalibrationData. FetchpHCalibrationList, for
// example, takes a UniqueID and fills a UniqueIDListResponse.
KORVANE_CALIBRATION_DATA_CALL(GetSensorCalibrationData, GetSensorCalibrationData, SensorSettingsPayload, GenericResponse)
KORVANE_CALIBRATION_DATA_CALL(FetchpHCalibrationList, FetchpHCalibrationList, UniqueID, UniqueIDListResponse)
KORVANE_CALIBRATION_DATA_CALL(FetchO2CalibrationList, FetchO2CalibrationList, UniqueID, UniqueIDListResponse)
KORVANE_CALIBRATION_DATA_CALL(FetchBODCalibrationList, FetchBODCalibrationList, UniqueID, UniqueIDListResponse)
KORVANE_CALIBRATION_DATA_CALL(FetchCondCalibrationList, FetchCondCalibrationList, UniqueID, UniqueIDListResponse)
KORVANE_CALIBRATION_DATA_CALL(FetchTurbCalibrationList, FetchTurbCalibrationList, UniqueID, UniqueIDListResponse)
KORVANE_CALIBRATION_DATA_CALL(GetCalibrationUUIDFromSensorInternalId, GetCalibrationUUIDFromSensorInternalId, UniqueID,
                              UniqueIDResponse)
KORVANE_CALIBRATION_DATA_CALL(UpdateO2CalibrationResult, UpdateO2CalibrationResult, CalibrationResult,
                              O2CalibrationResultResponse)
KORVANE_CALIBRATION_DATA_CALL(AddNewO2CalibrationResult, AddNewO2CalibrationResult, CalibrationResult,
                              O2CalibrationResultResponse)
KORVANE_CALIBRATION_DATA_CALL(GetpHSensorCalibrationFilterData, GetpHSensorCalibrationFilterData,
                              CalibrationResultFilters, GenericResponses)
KORVANE_CALIBRATION_DATA_CALL(GetO2SensorCalibrationFilterData, GetO2SensorCalibrationFilterData,
                              CalibrationResultFilters, GenericResponses)
KORVANE_CALIBRATION_DATA_CALL(GetBODSensorCalibrationFilterData, GetBODSensorCalibrationFilterData,
                              CalibrationResultFilters, GenericResponses)
KORVANE_CALIBRATION_DATA_CALL(GetCondSensorCalibrationFilterData, GetCondSensorCalibrationFilterData,
                              CalibrationResultFilters, GenericResponses)
KORVANE_CALIBRATION_DATA_CALL(GetTurbSensorCalibrationFilterData, GetTurbSensorCalibrationFilterData,
                              CalibrationResultFilters, GenericResponses)
KORVANE_CALIBRATION_DATA_CALL(GetInitialHMKCalibrationData, GetInitialHMKCalibrationData, UniqueID, GenericResponse)
KORVANE_CALIBRATION_DATA_CALL(ResetToDefaultO2CalibrationResult, FetchLyrRuntimeSettings, CalibrationResult,
                              O2CalibrationResultResponse)
KORVANE_CALIBRATION_DATA_CALL(ResetToDefaultBODCalibrationResult, ResetToDefaultBODCalibrationResult, CalibrationResult,
                              BodCalibrationResultResponse)

#undef KORVANE_CALIBRATION_DATA_CALL

void MeasurementResultsManager::setO2SettingFetch(csvDataExportRowWise::qtApi::O2SettingFetch fetch) {
    // No lock is taken here. A CSV export takes the function that is set when its exporter is
    // built, so this belongs before the exports that need it.
    fetchO2Setting = std::move(fetch);
}

void MeasurementResultsManager::setCsvSettingsFetch(csvDataExportRowWise::qtApi::CsvSettingsFetch fetch) {
    fetchCsvSettings = std::move(fetch);
}

// Runs one export from request to answer. exporter is only the name used in the log, which selects
// the share of the stored results and whether the read must be complete before writing, and run
// does the writing and returns whether it succeeded.
void MeasurementResultsManager::exportWith(const char* exporter, const ResultsList& request, RequestStatus& response,
                                           StoredResults which, const Exporter& run) {
    // Failure is the starting answer, so every early return below reports one unless it sets
    // success itself.
    response.set_successfull(false);
    const auto destination = exportDestination(request);
    if (!destination) {
        logging::logError() << exporter << ": Failed to prepare destination path";
        return;
    }
    // A stick pulled after the screen listed it is a failed target; nothing is made in its place.
    // A write-protected one is there, and the answer says so.
    if (!destination->directory.empty()) {
        // An empty directory skips this check, as it stands for the report tree in the home
        // directory and not for a location the user chose.
        const auto state = utils::storageLocationState(destination->directory);
        if (state != utils::StorageLocationState::Available) {
            const std::string& reason = utils::storageLocationRefusal(state);
            logging::logError() << exporter << ": " << reason << ": " << destination->directory;
            response.mutable_error()->set_code(proto::korvane::ds::common::kNoFileLocaionAccess);
            response.mutable_error()->set_text(reason);
            return;
        }
    }
    ReportData data;
    // The request's own data is gathered first, so a request that fails here costs no database
    // query.
    if (!data.fill(request)) return;
    // Stays empty when the request selects no stored results, so readFailed may be called only
    // once it is set. It lives until the function returns because the outcome of the read is
    // checked again after the export.
    std::optional<SharedStoredReads::Taken> read;
    const auto readFailed = [&] {
        // Waits for the end of the read, so calling this before run gives up writing while rows
        // still arrive.
        const auto& status = read->batches()->wait();
        if (status.successfull()) return false;
        logging::logError() << exporter << ": the stored results cannot be read: " << status.error().text();
        return true;
    };
    // The JSON export takes only the oxygen-uptake results and the other two take all the rest, so
    // one filter is split between them without overlap.
    const bool oxygenUptakeOnly = which == StoredResults::OxygenUptakeOnly;
    if (request.has_stored_results()) {
        // Read in one query here rather than sent over one record at a time; exports of the
        // same selection that run together share the read.
        const Results::MethodChoice choice = oxygenUptakeOnly ? Results::MethodChoice::Only : Results::MethodChoice::AllBut;
        // The leading digit keeps the two shares apart: with the same filter the JSON export's key
        // starts with 1 (Only) and those of the PDF and CSV with 2 (AllBut). PDF and CSV can
        // therefore share a read, but neither can be handed the JSON export's rows.
        const std::string key = std::to_string(static_cast<int>(choice)) + request.stored_results().SerializeAsString();
        // results and the filter are captured as copies, so the read depends neither on this
        // request nor on the manager staying alive.
        read.emplace(storedReads.take(key, [results = results, filters = request.stored_results(), choice](StoredResultBatches& batches) {
            RequestStatus status;
            results->ReadFilteredMeasurementResults(
                filters, [&](Results::Batch&& batch) { batches.append(std::move(batch)); }, &status, choice,
                constants::OXYGEN_UPTAKE_METHOD_NAME);
            return status;
        }));
        // The PDF and the CSV take the results as they come; the JSON takes the whole set.
        if (which != StoredResults::AllButOxygenUptakeAsRead && readFailed()) return;
        // A filter without oxygen-uptake runs leaves the JSON export nothing to write.
        if (oxygenUptakeOnly && read->batches()->empty() && data.measurementResults.empty() &&
            data.measurementLogExports.empty()) {
            // This is a success without a file. The read has already been waited for on this path,
            // so an empty set means that nothing matched and not that rows are still to come.
            response.set_successfull(true);
            return;
        }
        data.storedResultsTable = request.stored_results_table();
        // For the PDF and CSV these batches may still be filling while the exporter goes through
        // them.
        data.storedMeasurementResults = read->batches();
    }
    // The exporters see only the checked destination, never the request's own texts.
    ResultsList checked;
    // The exporters receive just the fields copied here, so a further request field they need has
    // to be copied too or travel in data. The file name stays unset when none was given.
    checked.mutable_resultsavepath()->set_path(destination->directory);
    if (!destination->fileName.empty()) checked.set_reportfilename(destination->fileName);
    checked.set_generated_by_user(request.generated_by_user());
    // Cleared right before the run, so that a reason left by an earlier export is not reported for
    // this one.
    report::clearWriteFailure();
    const bool written = run(checked, data);
    // An export that took the rows as they came learns of a failed read at its end and wrote nothing.
    if (read && readFailed()) return;
    response.set_successfull(written);
    // The reason of a failed write goes back to the screen.
    const std::string reason = report::lastWriteFailure();
    // The text is added only to a failed export; one that fails without a recorded reason goes
    // back without text.
    if (!response.successfull() && !reason.empty()) response.mutable_error()->set_text(reason);
}

void MeasurementResultsManager::ExportReportPDF(const ResultsList& request, RequestStatus& response) {
    // systemInfo stays owned by the manager; the exporter gets a plain pointer for the length of
    // the call.
    exportWith("PdfExport", request, response, StoredResults::AllButOxygenUptakeAsRead, [this](const ResultsList& destination, const ReportData& data) {
        report::PdfExport exporter;
        return exporter.exportReport(destination, systemInfo.get(), data);
    });
}

void MeasurementResultsManager::ExportReportCSV(const ResultsList& request, RequestStatus& response) {
    exportWith("CsvExport", request, response, StoredResults::AllButOxygenUptakeAsRead, [this](const ResultsList& destination, const ReportData& data) {
        // A new exporter is built for each export, so it picks up the fetch functions set last.
        csvDataExportRowWise::qtApi::CsvExport exporter(sensorSettings, fetchO2Setting, fetchCsvSettings);
        return exporter.exportReport(destination, systemInfo.get(), data);
    });
}

void MeasurementResultsManager::ExportReportJSON(const ResultsList& request, RequestStatus& response) {
    // OxygenUptakeOnly also makes exportWith wait for the whole read before this lambda runs.
    exportWith("JsonExport", request, response, StoredResults::OxygenUptakeOnly, [this](const ResultsList& destination, const ReportData& data) {
        report::JsonExport exporter;
        return exporter.exportReport(destination, systemInfo.get(), data);
    });
}

}  // namespace korvane::vex::measurementresults
