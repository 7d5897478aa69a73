/*
 * Offers the backend's import, export, clock-change and task-track calls as an abstract interface,
 * with one gRPC implementation. Callers that hold only the interface can be given another
 * implementation, and the locking described below belongs to the gRPC one alone.
 */
#pragma once

#include <mutex>
#include <string>

#include "korvane_datatransfer_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcClient.h"

class IDataTransferServiceClient {
public:
    // Virtual, so an implementation can be deleted through a pointer to the interface.
    virtual ~IDataTransferServiceClient() = default;
    virtual bool ImportData(const proto::korvane::ds::datatransfer::DataImportRequest& request,
                            proto::korvane::ds::datatransfer::DataTransferResponse* response) = 0;
    virtual bool ExportData(const proto::korvane::ds::datatransfer::DataExportRequest& request,
                            proto::korvane::ds::datatransfer::DataTransferResponse* response) = 0;
    // Takes the same request type as SetClockTimeUTC of the date and time client but goes to a
    // different service; neither call triggers the other on this side.
    virtual bool SyncDateTimeChange(const proto::korvane::ds::systemservice::DataTimeUTC& request,
                                    proto::korvane::ds::status::RequestStatus* response) = 0;
    virtual bool ResetScheduledTaskTrackFile(proto::korvane::ds::status::RequestStatus* response) = 0;
};

// The touch interface's client of the backend's exports and imports.
//
// Threads: the controllers, on the GUI thread and their worker pools. It owns its stub and
// shares the channel. Locks: mutex is held for each whole call.
class DataTransferServiceClient final
    : public IDataTransferServiceClient,
      private korvane::utils::grpc::BaseGrpcClient<grpc::korvane::datatransfer::DataTransferService> {
public:
    using Service = grpc::korvane::datatransfer::DataTransferService;

    explicit DataTransferServiceClient(std::shared_ptr<grpc::Channel> channel);
    explicit DataTransferServiceClient(const std::string& target);
    DataTransferServiceClient();

    bool ImportData(const proto::korvane::ds::datatransfer::DataImportRequest& request,
                    proto::korvane::ds::datatransfer::DataTransferResponse* response) override;
    bool ExportData(const proto::korvane::ds::datatransfer::DataExportRequest& request,
                    proto::korvane::ds::datatransfer::DataTransferResponse* response) override;
    bool SyncDateTimeChange(const proto::korvane::ds::systemservice::DataTimeUTC& request,
                            proto::korvane::ds::status::RequestStatus* response) override;
    bool ResetScheduledTaskTrackFile(proto::korvane::ds::status::RequestStatus* response) override;

private:
    // One lock for all four operations: while a long import or export is under way, the other
    // calls on this client wait for it to return.
    std::mutex mutex;
};
