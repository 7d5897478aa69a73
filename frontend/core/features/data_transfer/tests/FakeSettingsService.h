#pragma once

// The backend's application-settings service as far as the data-export setting goes, on a
// loopback server of its own; every other call is left unimplemented.
#include "LoopbackGrpcServer.h"
#include "korvane_applicationsettings_service.grpc.pb.h"

#include <mutex>
#include <vector>

namespace datatransfertest {

namespace app = proto::korvane::ds::appsettings;

// Threads: the server's handler threads answer; the test scripts and reads. Locks: mutex
// guards the replies and the records.
class FakeSettingsService final : public grpc::korvane::applicationsettings::ApplicationSettingsManagement::Service {
public:
    grpc::Status GetDataExportSettings(grpc::ServerContext*, const app::DataTransferSettingRequest* request,
                                       app::DataTransferSettingResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        reads.push_back(*request);
        if (!haveSetting) return grpc::Status::OK;
        *reply->mutable_datatransfer_setting() = stored;
        reply->mutable_status()->set_successfull(true);
        return grpc::Status::OK;
    }
    grpc::Status UpdateDataExportSettings(grpc::ServerContext*, const app::DataTransferSetting* request,
                                          proto::korvane::ds::status::RequestStatus* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        writes.push_back(*request);
        if (!acceptWrites) return grpc::Status::OK;
        stored = *request;
        haveSetting = true;
        reply->set_successfull(true);
        return grpc::Status::OK;
    }

    void store(proto::korvane::ds::common::DataScheduleType type, const std::string& location = "/media/usb/x") {
        std::lock_guard<std::mutex> lock(mutex);
        stored.mutable_header()->set_itemuuid("setting-item");
        stored.set_datatype(proto::korvane::ds::common::kSystem);
        stored.mutable_export_setting()->set_datalocation(location);
        stored.mutable_export_setting()->set_datascheduletype(type);
        haveSetting = true;
    }

    std::mutex mutex;
    app::DataTransferSetting stored;
    bool haveSetting = false;
    bool acceptWrites = true;
    std::vector<app::DataTransferSettingRequest> reads;
    std::vector<app::DataTransferSetting> writes;
    korvane::testsupport::LoopbackGrpcServer server{*this};
};

}  // namespace datatransfertest
