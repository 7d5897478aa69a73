#pragma once

#include <mutex>
#include <string>

#include "korvane_measurementlog_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcClient.h"

// The touch interface's client of the measurement-log sessions and their records.
//
// Threads: the controllers, on the GUI thread and their worker pools. It owns its stub and
// shares the channel. Locks: mutex is held for each whole call.
class MeasurementLogServiceClient
    : private korvane::utils::grpc::BaseGrpcClient<grpc::korvane::measurementlog::MeasurementLogManagement> {
public:
    using Service = grpc::korvane::measurementlog::MeasurementLogManagement;

    explicit MeasurementLogServiceClient(std::shared_ptr<grpc::Channel> channel);
    explicit MeasurementLogServiceClient(const std::string& target);
    MeasurementLogServiceClient();

    bool CreateLogSession(const proto::korvane::ds::measurementlog::MeasurementLogSession& request, proto::korvane::ds::common::UniqueIDResponse* response);
    bool AppendLogRecord(const proto::korvane::ds::measurementlog::AppendLogRecordRequest& request, proto::korvane::ds::status::RequestStatus* response);
    bool UpdateLogSessionData(const proto::korvane::ds::measurementlog::UpdateLogSessionDataRequest& request, proto::korvane::ds::status::RequestStatus* response);
    bool GetLogSession(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::measurementlog::MeasurementLogSessionResponse* response);
    bool GetAllLogSessions(proto::korvane::ds::measurementlog::MeasurementLogSessionListResponse* response);
    bool GetLogRecords(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::measurementlog::MeasurementLogRecordListResponse* response);

private:
    std::mutex mutex;
};
