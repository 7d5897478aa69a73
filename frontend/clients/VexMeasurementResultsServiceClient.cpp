/*
 * Sends the touch interface's requests about measurement results, report exports and calibration
 * data to the results service, one blocking call per method. The public methods only pair a call
 * name with the matching stub method; they all go through callRpc, which sets how failures are
 * reported and runs the call under the client's mutex. A true return speaks for the call alone: a
 * refusal by the service arrives inside the reply. Work that must run beside a long call uses
 * sibling(), which gives a second client with its own mutex on the same channel.
 */
#include "frontend/clients/VexMeasurementResultsServiceClient.h"

#include "frontend/clients/ClientOperation.h"

using Stub = VexMeasurementResultsServiceClient::Service::Stub;

// The channel is taken by value and moved on, so a caller that keeps its own pointer shares the
// channel and one that moves it in hands it over.
VexMeasurementResultsServiceClient::VexMeasurementResultsServiceClient(std::shared_ptr<grpc::Channel> channel)
    : BaseGrpcClient(std::move(channel)) {}
VexMeasurementResultsServiceClient::VexMeasurementResultsServiceClient(const std::string& target) : BaseGrpcClient(target) {}

// The new client gets its own mutex and stub, which is why a long export on one does not hold up
// reads on the other.
std::unique_ptr<VexMeasurementResultsServiceClient> VexMeasurementResultsServiceClient::sibling() const {
    // Passing channel copies the shared pointer, so the connection lives until the last of the
    // clients is gone, in whatever order they are destroyed.
    return std::make_unique<VexMeasurementResultsServiceClient>(channel);
}

// Request and Response are deduced from both the method pointer and the arguments, so a reply of
// the wrong type does not compile. The template is defined here rather than in the header, which
// works because only the methods below use it.
template <class Request, class Response>
bool VexMeasurementResultsServiceClient::callRpc(const char* rpc,
                                                 grpc::Status (Stub::*method)(grpc::ClientContext*, const Request&, Response*),
                                                 const Request& request, Response* response) {
    korvane::utils::grpc::CallSpec spec;
    // With the prefix below, a call to a backend that is down writes a line such as
    // "VexMeasurementResultsServiceClient: 14: " followed by gRPC's message. The client tests
    // match this text in full, so a change here has to be made there too.
    spec.status = korvane::utils::grpc::StatusReport::PrefixedError;
    spec.prefix = "VexMeasurementResultsServiceClient: ";
    // The mutex is handed over rather than locked here, so taking it in this function as well
    // would lock a non-recursive mutex twice. A null response comes back as false with nothing
    // written.
    return callStub(mutex, operationSpec<Service>(rpc, spec), *stub, method, request, response);
}

bool VexMeasurementResultsServiceClient::GetASpecificMeasurementResult(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::measurement::MeasurementResultsResponse* response) {
    return callRpc("GetASpecificMeasurementResult", &Stub::GetASpecificMeasurementResult, request, response);
}

bool VexMeasurementResultsServiceClient::AddNewMeasurementResult(const proto::korvane::ds::measurement::AddMeasurementResults& request, proto::korvane::ds::measurement::MeasurementResultsResponse* response) {
    return callRpc("AddNewMeasurementResult", &Stub::AddNewMeasurementResult, request, response);
}

bool VexMeasurementResultsServiceClient::UpdateMeasurementResult(const proto::korvane::ds::measurement::MeasurementResults& request, proto::korvane::ds::measurement::MeasurementResultsResponse* response) {
    return callRpc("UpdateMeasurementResult", &Stub::UpdateMeasurementResult, request, response);
}

// Shares its request type with the read of a single result but answers with a bare status, so the
// deleted result is not returned.
bool VexMeasurementResultsServiceClient::DeleteMeasurementResult(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::status::RequestStatus* response) {
    return callRpc("DeleteMeasurementResult", &Stub::DeleteMeasurementResult, request, response);
}

bool VexMeasurementResultsServiceClient::GetFilterMeasurementResult(const proto::korvane::ds::measurement::ResultFilters& request, proto::korvane::ds::measurement::UniqueRsultsListResponse* response) {
    return callRpc("GetFilterMeasurementResult", &Stub::GetFilterMeasurementResult, request, response);
}

bool VexMeasurementResultsServiceClient::ExportReportPDF(const proto::korvane::ds::measurement::ResultsList& request, proto::korvane::ds::status::RequestStatus* response) {
    return callRpc("ExportReportPDF", &Stub::ExportReportPDF, request, response);
}

// An empty list still makes a successful call: it returns true and the refusal is in the reply's
// successfull() flag, so callers have to check both.
bool VexMeasurementResultsServiceClient::ExportReportCSV(const proto::korvane::ds::measurement::ResultsList& request, proto::korvane::ds::status::RequestStatus* response) {
    return callRpc("ExportReportCSV", &Stub::ExportReportCSV, request, response);
}

bool VexMeasurementResultsServiceClient::ExportReportJSON(const proto::korvane::ds::measurement::ResultsList& request, proto::korvane::ds::status::RequestStatus* response) {
    return callRpc("ExportReportJSON", &Stub::ExportReportJSON, request, response);
}

bool VexMeasurementResultsServiceClient::GetSensorCalibrationData(const proto::korvane::ds::sensorsetting::SensorSettingsPayload& request, proto::korvane::ds::common::GenericResponse* response) {
    return callRpc("GetSensorCalibrationData", &Stub::GetSensorCalibrationData, request, response);
}

// The five Fetch…CalibrationList methods have identical request and reply types. The compiler
// therefore cannot notice a pointer to the wrong one; the call name and the method pointer must be
// changed together.
bool VexMeasurementResultsServiceClient::FetchpHCalibrationList(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDListResponse* response) {
    return callRpc("FetchpHCalibrationList", &Stub::FetchpHCalibrationList, request, response);
}

bool VexMeasurementResultsServiceClient::FetchO2CalibrationList(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDListResponse* response) {
    return callRpc("FetchO2CalibrationList", &Stub::FetchO2CalibrationList, request, response);
}

bool VexMeasurementResultsServiceClient::FetchBODCalibrationList(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDListResponse* response) {
    return callRpc("FetchBODCalibrationList", &Stub::FetchBODCalibrationList, request, response);
}

bool VexMeasurementResultsServiceClient::FetchCondCalibrationList(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDListResponse* response) {
    return callRpc("FetchCondCalibrationList", &Stub::FetchCondCalibrationList, request, response);
}

bool VexMeasurementResultsServiceClient::FetchTurbCalibrationList(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDListResponse* response) {
    return callRpc("FetchTurbCalibrationList", &Stub::FetchTurbCalibrationList, request, response);
}

bool VexMeasurementResultsServiceClient::GetCalibrationUUIDFromSensorInternalId(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDResponse* response) {
    return callRpc("GetCalibrationUUIDFromSensorInternalId", &Stub::GetCalibrationUUIDFromSensorInternalId, request, response);
}

bool VexMeasurementResultsServiceClient::UpdateO2CalibrationResult(const proto::korvane::ds::calibration::CalibrationResult& request, proto::korvane::ds::o2cal::O2CalibrationResultResponse* response) {
    return callRpc("UpdateO2CalibrationResult", &Stub::UpdateO2CalibrationResult, request, response);
}

// Takes the same CalibrationResult message as the update, unlike the turbidity client, whose add
// call has a request type of its own.
bool VexMeasurementResultsServiceClient::AddNewO2CalibrationResult(const proto::korvane::ds::calibration::CalibrationResult& request, proto::korvane::ds::o2cal::O2CalibrationResultResponse* response) {
    return callRpc("AddNewO2CalibrationResult", &Stub::AddNewO2CalibrationResult, request, response);
}

// Answers with the O2 result reply and not with a bare status, as the turbidity client's reset
// does.
bool VexMeasurementResultsServiceClient::ResetToDefaultO2CalibrationResult(const proto::korvane::ds::calibration::CalibrationResult& request, proto::korvane::ds::o2cal::O2CalibrationResultResponse* response) {
    return callRpc("ResetToDefaultO2CalibrationResult", &Stub::ResetToDefaultO2CalibrationResult, request, response);
}

// As with the calibration lists, the five filter methods share one signature, so a mix-up between
// sensors would compile and show only in the data returned.
bool VexMeasurementResultsServiceClient::GetpHSensorCalibrationFilterData(const proto::korvane::ds::measurement::CalibrationResultFilters& request, proto::korvane::ds::common::GenericResponses* response) {
    return callRpc("GetpHSensorCalibrationFilterData", &Stub::GetpHSensorCalibrationFilterData, request, response);
}

bool VexMeasurementResultsServiceClient::GetO2SensorCalibrationFilterData(const proto::korvane::ds::measurement::CalibrationResultFilters& request, proto::korvane::ds::common::GenericResponses* response) {
    return callRpc("GetO2SensorCalibrationFilterData", &Stub::GetO2SensorCalibrationFilterData, request, response);
}

bool VexMeasurementResultsServiceClient::GetBODSensorCalibrationFilterData(const proto::korvane::ds::measurement::CalibrationResultFilters& request, proto::korvane::ds::common::GenericResponses* response) {
    return callRpc("GetBODSensorCalibrationFilterData", &Stub::GetBODSensorCalibrationFilterData, request, response);
}

bool VexMeasurementResultsServiceClient::GetCondSensorCalibrationFilterData(const proto::korvane::ds::measurement::CalibrationResultFilters& request, proto::korvane::ds::common::GenericResponses* response) {
    return callRpc("GetCondSensorCalibrationFilterData", &Stub::GetCondSensorCalibrationFilterData, request, response);
}

bool VexMeasurementResultsServiceClient::GetTurbSensorCalibrationFilterData(const proto::korvane::ds::measurement::CalibrationResultFilters& request, proto::korvane::ds::common::GenericResponses* response) {
    return callRpc("GetTurbSensorCalibrationFilterData", &Stub::GetTurbSensorCalibrationFilterData, request, response);
}

bool VexMeasurementResultsServiceClient::GetInitialHMKCalibrationData(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* response) {
    return callRpc("GetInitialHMKCalibrationData", &Stub::GetInitialHMKCalibrationData, request, response);
}

// Goes through this client although the class has no add or update for BOD results; the O2 results
// have all three here.
bool VexMeasurementResultsServiceClient::ResetToDefaultBODCalibrationResult(const proto::korvane::ds::calibration::CalibrationResult& request, proto::korvane::ds::bodcal::BodCalibrationResultResponse* response) {
    return callRpc("ResetToDefaultBODCalibrationResult", &Stub::ResetToDefaultBODCalibrationResult, request, response);
}
