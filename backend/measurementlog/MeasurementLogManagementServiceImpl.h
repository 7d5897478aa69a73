/*
 * Declares the gRPC face of the measurement log: an override for each RPC, which takes what the
 * layer needs out of the request and lets the layer fill the response in place. Message types that
 * the layer uses too are named through Layer, so a change of type there reaches these signatures
 * as well.
 */
#pragma once

#include "measurementlog/DbMeasurementLogManagement.h"

#include "korvane_measurementlog_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcService.h"

#include <memory>

// The measurement-log service: each RPC hands its request to one operation of the layer.
class MeasurementLogManagementServiceImpl final
    : public grpc::korvane::measurementlog::MeasurementLogManagement::Service,
      public korvane::utils::grpc::BaseGrpcService {
public:
    using Layer = korvane::dblayer::DbMeasurementLogManagement;
    using AppendLogRecordRequest = proto::korvane::ds::measurementlog::AppendLogRecordRequest;
    using UpdateLogSessionDataRequest = proto::korvane::ds::measurementlog::UpdateLogSessionDataRequest;
    using UniqueID = proto::korvane::ds::common::UniqueID;

    // Takes a share in the layer; logPayloads goes on to BaseGrpcService and is not kept here.
    MeasurementLogManagementServiceImpl(std::shared_ptr<Layer> layer, bool logPayloads);

    ::grpc::Status CreateLogSession(::grpc::ServerContext*, const Layer::Session* request,
                                    Layer::UniqueIDResponse* response) override;
    ::grpc::Status AppendLogRecord(::grpc::ServerContext*, const AppendLogRecordRequest* request,
                                   Layer::RequestStatus* response) override;
    ::grpc::Status UpdateLogSessionData(::grpc::ServerContext*, const UpdateLogSessionDataRequest* request,
                                        Layer::RequestStatus* response) override;
    ::grpc::Status GetLogSession(::grpc::ServerContext*, const UniqueID* request,
                                 Layer::SessionResponse* response) override;
    ::grpc::Status GetAllLogSessions(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                     Layer::SessionListResponse* response) override;
    ::grpc::Status GetLogRecords(::grpc::ServerContext*, const UniqueID* request,
                                 Layer::RecordListResponse* response) override;

private:
    // Every RPC uses it without a check, so it must not be null. Others may hold the same layer,
    // as the service's tests do.
    std::shared_ptr<Layer> layer;
};
