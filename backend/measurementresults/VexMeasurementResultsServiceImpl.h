/*
 * Declares the gRPC service from a single list of RPCs. The list macro applies whatever macro it
 * is given to its entries: here that yields the override declarations, in the implementation file
 * the definitions, so the two cannot drift apart. Types in the list are written relative to vexmr,
 * and the expanding macro puts that prefix before them. An entry needs a manager operation of the
 * same name that takes the request and fills the response, or the definitions do not compile.
 */
#pragma once

#include "measurementresults/MeasurementResultsManager.h"

#include "korvane_measurementresults_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcService.h"

#include <memory>

namespace vexmr {
namespace common = proto::korvane::ds::common;
namespace status = proto::korvane::ds::status;
namespace measurement = proto::korvane::ds::measurement;
namespace sensorsetting = proto::korvane::ds::sensorsetting;
namespace calibration = proto::korvane::ds::calibration;
namespace o2cal = proto::korvane::ds::o2cal;
namespace bodcal = proto::korvane::ds::bodcal;
}  // namespace vexmr

// The RPCs of the service: name, request and response (namespaces of vexmr).
#define KORVANE_MEASUREMENT_RESULTS_RPCS(X)                                                            \
    X(GetASpecificMeasurementResult, common::UniqueID, measurement::MeasurementResultsResponse)         \
    X(AddNewMeasurementResult, measurement::AddMeasurementResults, measurement::MeasurementResultsResponse) \
    X(UpdateMeasurementResult, measurement::MeasurementResults, measurement::MeasurementResultsResponse) \
    X(DeleteMeasurementResult, common::UniqueID, status::RequestStatus)                                 \
    X(GetFilterMeasurementResult, measurement::ResultFilters, measurement::UniqueRsultsListResponse)    \
    X(ExportReportPDF, measurement::ResultsList, status::RequestStatus)                                 \
    X(ExportReportCSV, measurement::ResultsList, status::RequestStatus)                                 \
    X(ExportReportJSON, measurement::ResultsList, status::RequestStatus)                                \
    X(GetSensorCalibrationData, sensorsetting::SensorSettingsPayload, common::GenericResponse)          \
    X(FetchpHCalibrationList, common::UniqueID, common::UniqueIDListResponse)                           \
    X(FetchO2CalibrationList, common::UniqueID, common::UniqueIDListResponse)                           \
    X(FetchBODCalibrationList, common::UniqueID, common::UniqueIDListResponse)                          \
    X(FetchCondCalibrationList, common::UniqueID, common::UniqueIDListResponse)                         \
    X(GetCalibrationUUIDFromSensorInternalId, common::UniqueID, common::UniqueIDResponse)               \
    X(UpdateO2CalibrationResult, calibration::CalibrationResult, o2cal::O2CalibrationResultResponse)    \
    X(FetchTurbCalibrationList, common::UniqueID, common::UniqueIDListResponse)                         \
    X(GetpHSensorCalibrationFilterData, measurement::CalibrationResultFilters, common::GenericResponses) \
    X(GetO2SensorCalibrationFilterData, measurement::CalibrationResultFilters, common::GenericResponses) \
    X(GetBODSensorCalibrationFilterData, measurement::CalibrationResultFilters, common::GenericResponses) \
    X(GetCondSensorCalibrationFilterData, measurement::CalibrationResultFilters, common::GenericResponses) \
    X(GetTurbSensorCalibrationFilterData, measurement::CalibrationResultFilters, common::GenericResponses) \
    X(GetInitialHMKCalibrationData, common::UniqueID, common::GenericResponse)                          \
    X(AddNewO2CalibrationResult, calibration::CalibrationResult, o2cal::O2CalibrationResultResponse)    \
    X(ResetToDefaultO2CalibrationResult, calibration::CalibrationResult, o2cal::O2CalibrationResultResponse) \
    X(ResetToDefaultBODCalibrationResult, calibration::CalibrationResult, bodcal::BodCalibrationResultResponse)

// The measurement results service: each RPC hands its request to the manager operation of
// the same name.
class VexMeasurementResultsServiceImpl final
    : public grpc::korvane::vex::measurementresults::MeasurementResultsService::Service,
      public korvane::utils::grpc::BaseGrpcService {
public:
    using Manager = korvane::vex::measurementresults::MeasurementResultsManager;

    // The manager must not be null, since the RPC methods dereference it directly. logPayloads
    // goes on to the base class as it is.
    VexMeasurementResultsServiceImpl(std::shared_ptr<Manager> manager, bool logPayloads);

// override makes the compiler compare each entry with the generated service, so a misspelt name or
// a wrong type fails to build. DeleteMeasurementResult, for example, becomes a method taking const
// vexmr::common::UniqueID* and vexmr::status::RequestStatus*.
#define KORVANE_DECLARE_RPC(Name, Request, Response)                                               \
    ::grpc::Status Name(::grpc::ServerContext*, const vexmr::Request* request, vexmr::Response* response) override;
    // An RPC of the proto that is left out of the list still compiles: the generated base class
    // then answers it with UNIMPLEMENTED.
    KORVANE_MEASUREMENT_RESULTS_RPCS(KORVANE_DECLARE_RPC)
#undef KORVANE_DECLARE_RPC

private:
    // The service's own state is this pointer alone; calls from several gRPC threads can be inside
    // the manager at the same time.
    std::shared_ptr<Manager> manager;
};
