/*
 * Forwards the measurement-log operations to the backend with tracedSpec, so that, unlike
 * plainSpec calls, they write a trace line and report a missing reply. Each call names its RPC
 * three times as text and once as a stub method, and the four have to be changed together. The
 * deadline is looked up under the full name of the MeasurementLogManagement service, not under the
 * name of this class.
 */
#include "frontend/clients/MeasurementLogServiceClient.h"

#include "frontend/clients/ClientOperation.h"

using Stub = MeasurementLogServiceClient::Service::Stub;

MeasurementLogServiceClient::MeasurementLogServiceClient(std::shared_ptr<grpc::Channel> channel)
    : BaseGrpcClient(std::move(channel)) {}
MeasurementLogServiceClient::MeasurementLogServiceClient(const std::string& target) : BaseGrpcClient(target) {}
MeasurementLogServiceClient::MeasurementLogServiceClient() : MeasurementLogServiceClient(korvane::utils::grpc::backendTarget()) {}

bool MeasurementLogServiceClient::CreateLogSession(const proto::korvane::ds::measurementlog::MeasurementLogSession& request, proto::korvane::ds::common::UniqueIDResponse* response) {
    // The three strings are, in order, the RPC name for the deadline, the name for the log and the
    // name for a missing reply. All are string views, so swapping them would compile unnoticed.
    return callStub(mutex, tracedSpec<Service>("CreateLogSession", "MeasurementLogServiceClient::CreateLogSession", "CreateLogSession"), *stub, &Stub::CreateLogSession, request, response);
}

bool MeasurementLogServiceClient::AppendLogRecord(const proto::korvane::ds::measurementlog::AppendLogRecordRequest& request, proto::korvane::ds::status::RequestStatus* response) {
    // Each append is its own remote call; calls from several threads go out in the order in which
    // they get the mutex.
    return callStub(mutex, tracedSpec<Service>("AppendLogRecord", "MeasurementLogServiceClient::AppendLogRecord", "AppendLogRecord"), *stub, &Stub::AppendLogRecord, request, response);
}

bool MeasurementLogServiceClient::UpdateLogSessionData(const proto::korvane::ds::measurementlog::UpdateLogSessionDataRequest& request, proto::korvane::ds::status::RequestStatus* response) {
    return callStub(mutex, tracedSpec<Service>("UpdateLogSessionData", "MeasurementLogServiceClient::UpdateLogSessionData", "UpdateLogSessionData"), *stub, &Stub::UpdateLogSessionData, request, response);
}

bool MeasurementLogServiceClient::GetLogSession(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::measurementlog::MeasurementLogSessionResponse* response) {
    return callStub(mutex, tracedSpec<Service>("GetLogSession", "MeasurementLogServiceClient::GetLogSession", "GetLogSession"), *stub, &Stub::GetLogSession, request, response);
}

bool MeasurementLogServiceClient::GetAllLogSessions(proto::korvane::ds::measurementlog::MeasurementLogSessionListResponse* response) {
    // Takes no filter: the request is an Empty.
    return callStub(mutex, tracedSpec<Service>("GetAllLogSessions", "MeasurementLogServiceClient::GetAllLogSessions", "GetAllLogSessions"), *stub, &Stub::GetAllLogSessions, google::protobuf::Empty(), response);
}

bool MeasurementLogServiceClient::GetLogRecords(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::measurementlog::MeasurementLogRecordListResponse* response) {
    // Uses the same request type as GetLogSession, but the reply is a list of records instead of a
    // session.
    return callStub(mutex, tracedSpec<Service>("GetLogRecords", "MeasurementLogServiceClient::GetLogRecords", "GetLogRecords"), *stub, &Stub::GetLogRecords, request, response);
}
