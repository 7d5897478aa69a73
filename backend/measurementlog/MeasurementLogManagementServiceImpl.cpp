/*
 * Unpacks each RPC of the measurement-log service and runs one layer operation for it inside
 * forwardAs, which is given the log name, the request, the response and the call itself. The layer
 * writes both its result and its outcome into the response message, so a refusal such as an
 * unknown session is read from the status in there, while the ::grpc::Status is still OK. The
 * class adds no state of its own but its hold on the layer.
 */
#include "measurementlog/MeasurementLogManagementServiceImpl.h"

MeasurementLogManagementServiceImpl::MeasurementLogManagementServiceImpl(std::shared_ptr<Layer> l, bool logPayloads)
    : BaseGrpcService(logPayloads), layer(std::move(l)) {}

::grpc::Status MeasurementLogManagementServiceImpl::CreateLogSession(::grpc::ServerContext*,
                                                                     const Layer::Session* request,
                                                                     Layer::UniqueIDResponse* response) {
    // The lambda captures this call's parameters by reference, so it has to run before the method
    // returns. The name text is what the trace lines of the call are found by, so a new RPC needs
    // its own.
    return forwardAs("MeasurementLogManagementServiceImpl::CreateLogSession", request, response,
                     [&] { layer->CreateLogSession(*request, response); });
}

::grpc::Status MeasurementLogManagementServiceImpl::AppendLogRecord(::grpc::ServerContext*,
                                                                    const AppendLogRecordRequest* request,
                                                                    Layer::RequestStatus* response) {
    return forwardAs("MeasurementLogManagementServiceImpl::AppendLogRecord", request, response,
                 [&] { layer->AppendLogRecord(request->sessionuuid(), request->data(), response); });
}

::grpc::Status MeasurementLogManagementServiceImpl::UpdateLogSessionData(::grpc::ServerContext*,
                                                                         const UpdateLogSessionDataRequest* request,
                                                                         Layer::RequestStatus* response) {
    return forwardAs("MeasurementLogManagementServiceImpl::UpdateLogSessionData", request, response, [&] {
        // request->status() is the session's status word, not an outcome; when it is empty the
        // stored word stays. The outcome goes into response.
        layer->UpdateLogSessionData(request->sessionuuid(), request->data(), request->status(), response);
    });
}

::grpc::Status MeasurementLogManagementServiceImpl::GetLogSession(::grpc::ServerContext*, const UniqueID* request,
                                                                  Layer::SessionResponse* response) {
    return forwardAs("MeasurementLogManagementServiceImpl::GetLogSession", request, response,
                     [&] { layer->GetLogSession(request->uuid(), response); });
}

::grpc::Status MeasurementLogManagementServiceImpl::GetAllLogSessions(::grpc::ServerContext*,
                                                                      const google::protobuf::Empty* request,
                                                                      Layer::SessionListResponse* response) {
    // The Empty request is passed only for forwardAs; the layer call takes nothing from it.
    return forwardAs("MeasurementLogManagementServiceImpl::GetAllLogSessions", request, response,
                     [&] { layer->GetAllLogSessions(response); });
}

::grpc::Status MeasurementLogManagementServiceImpl::GetLogRecords(::grpc::ServerContext*, const UniqueID* request,
                                                                  Layer::RecordListResponse* response) {
    return forwardAs("MeasurementLogManagementServiceImpl::GetLogRecords", request, response,
                     [&] { layer->GetLogRecords(request->uuid(), response); });
}
