#pragma once

#include "calibrationdata/SensorCalibrationDataManager.h"
#include "export/CsvExport.h"
#include "measurementresults/DbMeasurementResultsManagement.h"
#include "measurementresults/SharedStoredReads.h"

#include "korvane_datastructures_measurement.pb.h"

#include <memory>
#include <mutex>
#include <string>

namespace korvane::dblayer {
class DbSenorSettingManagement;
}
namespace korvane::systeminfo {
class ISystemInfo;
}

namespace korvane::vex::measurementresults {

// Between the measurement results service and its stores: the five result operations one at a
// time on the results layer, the calibration queries and writes on the calibration data
// manager when there is one, and the exports.
//
// Threads. The measurement results service calls it from the gRPC pool; each export's stored
// read runs on a thread of storedReads. Ownership: the results layer, the settings store, the
// system info and the calibration data manager are shared; storedReads is owned.
// Locks: mutex serialises the five result operations on the results layer; the calibration
// calls take only the calibration data manager's lock, the exports only storedReads' lock.
class MeasurementResultsManager {
public:
    using Results = dblayer::DbMeasurementResultsManagement;
    using CalibrationData = sensor::SensorCalibrationDataManager;
    using ResultsList = proto::korvane::ds::measurement::ResultsList;
    using RequestStatus = proto::korvane::ds::status::RequestStatus;
    using ReportData = vex::ReportData;

    MeasurementResultsManager(std::shared_ptr<Results> results,
                              std::shared_ptr<dblayer::DbSenorSettingManagement> sensorSettings,
                              std::shared_ptr<systeminfo::ISystemInfo> systemInfo,
                              std::shared_ptr<CalibrationData> calibrationData);

    void GetASpecificMeasurementResult(const Results::UniqueID& request, Results::MeasurementResultsResponse& response);
    // A log run's result is stored once: its item is named after its session.
    void AddNewMeasurementResult(const Results::AddMeasurementResults& request,
                                 Results::MeasurementResultsResponse& response);
    void UpdateMeasurementResult(const Results::MeasurementResults& request,
                                 Results::MeasurementResultsResponse& response);
    void DeleteMeasurementResult(const Results::UniqueID& request, RequestStatus& response);
    void GetFilterMeasurementResult(const Results::ResultFilters& request, Results::UniqueRsultsListResponse& response);

    // Calibration operations: "Calibration data not available" without a calibration data manager.
    void GetSensorCalibrationData(const CalibrationData::SensorSettingsPayload& r, CalibrationData::GenericResponse& out);
    void FetchpHCalibrationList(const CalibrationData::UniqueID& r, CalibrationData::UniqueIDListResponse& out);
    void FetchO2CalibrationList(const CalibrationData::UniqueID& r, CalibrationData::UniqueIDListResponse& out);
    void FetchBODCalibrationList(const CalibrationData::UniqueID& r, CalibrationData::UniqueIDListResponse& out);
    void FetchCondCalibrationList(const CalibrationData::UniqueID& r, CalibrationData::UniqueIDListResponse& out);
    void FetchTurbCalibrationList(const CalibrationData::UniqueID& r, CalibrationData::UniqueIDListResponse& out);
    void GetCalibrationUUIDFromSensorInternalId(const CalibrationData::UniqueID& r,
                                                CalibrationData::UniqueIDResponse& out);
    void UpdateO2CalibrationResult(const CalibrationData::CalibrationResult& r,
                                   CalibrationData::O2CalibrationResultResponse& out);
    void AddNewO2CalibrationResult(const CalibrationData::CalibrationResult& r,
                                   CalibrationData::O2CalibrationResultResponse& out);
    void GetpHSensorCalibrationFilterData(const CalibrationData::CalibrationResultFilters& r,
                                          CalibrationData::GenericResponses& out);
    void GetO2SensorCalibrationFilterData(const CalibrationData::CalibrationResultFilters& r,
                                          CalibrationData::GenericResponses& out);
    void GetBODSensorCalibrationFilterData(const CalibrationData::CalibrationResultFilters& r,
                                           CalibrationData::GenericResponses& out);
    void GetCondSensorCalibrationFilterData(const CalibrationData::CalibrationResultFilters& r,
                                            CalibrationData::GenericResponses& out);
    void GetTurbSensorCalibrationFilterData(const CalibrationData::CalibrationResultFilters& r,
                                            CalibrationData::GenericResponses& out);
    void GetInitialHMKCalibrationData(const CalibrationData::UniqueID& r, CalibrationData::GenericResponse& out);
    void ResetToDefaultO2CalibrationResult(const CalibrationData::CalibrationResult& r,
                                           CalibrationData::O2CalibrationResultResponse& out);
    void ResetToDefaultBODCalibrationResult(const CalibrationData::CalibrationResult& r,
                                            CalibrationData::BodCalibrationResultResponse& out);

    // The destination checked, the payloads sorted, then the exporter's answer; false without
    // a file for a destination outside the storage roots or a payload that does not decode.
    void ExportReportPDF(const ResultsList& request, RequestStatus& response);
    void ExportReportCSV(const ResultsList& request, RequestStatus& response);
    void ExportReportJSON(const ResultsList& request, RequestStatus& response);

    // How the CSV export reads oxygen calibration settings (none: procedure "-").
    void setO2SettingFetch(csvDataExportRowWise::qtApi::O2SettingFetch fetch);
    // The CSV settings in force, for exported entries that carry none.
    void setCsvSettingsFetch(csvDataExportRowWise::qtApi::CsvSettingsFetch fetch);

    // True with a calibration data manager; otherwise the status is failed with its text.
    bool checkCalibrationDataAvailable(RequestStatus& status) const;

private:
    template <typename Response, typename Call>
    void withCalibrationData(Response& response, Call&& call);
    using Exporter = std::function<bool(const ResultsList& destination, const ReportData& data)>;
    // Which results chosen by a filter an exporter writes: oxygen-uptake runs go to JSON only,
    // every other result to CSV and PDF, as for results sent one by one. The PDF and the CSV
    // take them as they are read, the JSON once the read ended.
    enum class StoredResults { AllButOxygenUptakeAsRead, OxygenUptakeOnly };
    void exportWith(const char* exporter, const ResultsList& request, RequestStatus& response, StoredResults which,
                    const Exporter& run);

    const std::shared_ptr<Results> results;
    const std::shared_ptr<dblayer::DbSenorSettingManagement> sensorSettings;
    const std::shared_ptr<systeminfo::ISystemInfo> systemInfo;
    const std::shared_ptr<CalibrationData> calibrationData;
    csvDataExportRowWise::qtApi::O2SettingFetch fetchO2Setting;
    csvDataExportRowWise::qtApi::CsvSettingsFetch fetchCsvSettings;
    std::mutex mutex;
    SharedStoredReads storedReads;
};

}  // namespace korvane::vex::measurementresults
