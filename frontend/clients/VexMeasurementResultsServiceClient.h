/*
 * Declares the client through which the touch interface reads, changes and exports measurement
 * results and handles calibration data. Its public methods take a request and a reply to fill, and
 * return whether the call itself went through; whether the service accepted the request is told by
 * the reply. They all run through the private callRpc template under one mutex, so two calls on
 * the same object never overlap. The gRPC base is inherited privately, which hides channel and
 * stub from users; sibling() is the way to get a second client on the same channel.
 */
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "korvane_measurementresults_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcClient.h"

// The touch interface's client of the results service: results, exports and calibration results.
//
// Threads: the controllers, on the GUI thread and their worker pools. It owns its stub and
// shares the channel. Locks: mutex is held for each whole call.
class VexMeasurementResultsServiceClient
    : private korvane::utils::grpc::BaseGrpcClient<grpc::korvane::vex::measurementresults::MeasurementResultsService> {
public:
    using Service = grpc::korvane::vex::measurementresults::MeasurementResultsService;

    // Explicit, so a channel pointer does not silently turn into a client where one is expected.
    explicit VexMeasurementResultsServiceClient(std::shared_ptr<grpc::Channel> channel);
    // There is no default constructor, unlike in the turbidity client: whoever creates this client
    // must name the target or bring a channel.
    explicit VexMeasurementResultsServiceClient(const std::string& target);

    // A client of its own on the same channel: its calls run beside this client's, which
    // hold the client for their whole length.
    std::unique_ptr<VexMeasurementResultsServiceClient> sibling() const;

    // The reply pointer must not be null; a null one makes the call return false without a line of
    // output. The reply stays the caller's, and must live until the method returns.
    bool GetASpecificMeasurementResult(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::measurement::MeasurementResultsResponse* response);
    bool AddNewMeasurementResult(const proto::korvane::ds::measurement::AddMeasurementResults& request, proto::korvane::ds::measurement::MeasurementResultsResponse* response);
    bool UpdateMeasurementResult(const proto::korvane::ds::measurement::MeasurementResults& request, proto::korvane::ds::measurement::MeasurementResultsResponse* response);
    bool DeleteMeasurementResult(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::status::RequestStatus* response);
    bool GetFilterMeasurementResult(const proto::korvane::ds::measurement::ResultFilters& request, proto::korvane::ds::measurement::UniqueRsultsListResponse* response);
    // The three exports take the same list and answer with a status only, so the report itself
    // does not come back through this client. Each holds the mutex until the service has answered,
    // and other calls on this object wait that long.
    bool ExportReportPDF(const proto::korvane::ds::measurement::ResultsList& request, proto::korvane::ds::status::RequestStatus* response);
    bool ExportReportCSV(const proto::korvane::ds::measurement::ResultsList& request, proto::korvane::ds::status::RequestStatus* response);
    bool ExportReportJSON(const proto::korvane::ds::measurement::ResultsList& request, proto::korvane::ds::status::RequestStatus* response);
    bool GetSensorCalibrationData(const proto::korvane::ds::sensorsetting::SensorSettingsPayload& request, proto::korvane::ds::common::GenericResponse* response);
    bool FetchpHCalibrationList(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDListResponse* response);
    bool FetchO2CalibrationList(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDListResponse* response);
    bool FetchBODCalibrationList(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDListResponse* response);
    bool FetchCondCalibrationList(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDListResponse* response);
    bool FetchTurbCalibrationList(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDListResponse* response);
    // Answers with a single id, whereas the Fetch… calls above it answer with a list.
    bool GetCalibrationUUIDFromSensorInternalId(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDResponse* response);
    bool UpdateO2CalibrationResult(const proto::korvane::ds::calibration::CalibrationResult& request, proto::korvane::ds::o2cal::O2CalibrationResultResponse* response);
    bool AddNewO2CalibrationResult(const proto::korvane::ds::calibration::CalibrationResult& request, proto::korvane::ds::o2cal::O2CalibrationResultResponse* response);
    bool ResetToDefaultO2CalibrationResult(const proto::korvane::ds::calibration::CalibrationResult& request, proto::korvane::ds::o2cal::O2CalibrationResultResponse* response);
    bool GetpHSensorCalibrationFilterData(const proto::korvane::ds::measurement::CalibrationResultFilters& request, proto::korvane::ds::common::GenericResponses* response);
    bool GetO2SensorCalibrationFilterData(const proto::korvane::ds::measurement::CalibrationResultFilters& request, proto::korvane::ds::common::GenericResponses* response);
    bool GetBODSensorCalibrationFilterData(const proto::korvane::ds::measurement::CalibrationResultFilters& request, proto::korvane::ds::common::GenericResponses* response);
    bool GetCondSensorCalibrationFilterData(const proto::korvane::ds::measurement::CalibrationResultFilters& request, proto::korvane::ds::common::GenericResponses* response);
    bool GetTurbSensorCalibrationFilterData(const proto::korvane::ds::measurement::CalibrationResultFilters& request, proto::korvane::ds::common::GenericResponses* response);
    bool GetInitialHMKCalibrationData(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* response);
    bool ResetToDefaultBODCalibrationResult(const proto::korvane::ds::calibration::CalibrationResult& request, proto::korvane::ds::bodcal::BodCalibrationResultResponse* response);

private:
    // Only declared here; the definition is in the source file, so an inline method in this header
    // or a friend elsewhere could not instantiate it and would fail to link.
    template <class Request, class Response>
    bool callRpc(const char* rpc, grpc::Status (Service::Stub::*method)(grpc::ClientContext*, const Request&, Response*),
                 const Request& request, Response* response);

    // Not mutable, which fits the calls being non-const; sibling() is const because it needs no
    // lock. A mutex can be neither copied nor moved, so neither can the client, and sibling() has
    // to return a pointer.
    std::mutex mutex;
};
