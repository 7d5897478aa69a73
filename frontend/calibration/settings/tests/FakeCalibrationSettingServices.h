#pragma once

// The oxygen, conductivity and turbidity calibration services on one loopback server for the
// setting controllers' tests: each answers its setting calls with the configured replies (or a
// transport failure), counts them and keeps the last update. The interface's backend port
// variable points at the server while the object lives, so the controllers' own clients reach it.
#include "korvane_condcalibration_service.grpc.pb.h"
#include "korvane_o2calibration_service.grpc.pb.h"
#include "korvane_phcalibration_service.grpc.pb.h"
#include "korvane_turbcalibration_service.grpc.pb.h"
#include "utils/grpc/MessageLimits.h"

#include <grpcpp/grpcpp.h>

#include <QByteArray>
#include <QtGlobal>

#include <map>
#include <mutex>
#include <string>

namespace fixtures {

namespace common = proto::korvane::ds::common;

// Replies and records of one service's setting calls.
//
// Threads: as the service that holds it. Locks: mutex guards every field.
template <class Setting, class SettingResponse>
struct SettingCalls {
    SettingResponse getReply;
    common::CreateUpateResponse updateReply;
    bool getDown = false;
    bool updateDown = false;
    int gets = 0;
    int updates = 0;
    Setting lastUpdate;
    std::mutex mutex;

    SettingCalls() {
        getReply.mutable_status()->set_successfull(true);
        updateReply.mutable_status()->set_successfull(true);
        updateReply.mutable_itemversionuuidpair()->set_itemuuid("setting-item");
        updateReply.mutable_itemversionuuidpair()->set_versionuuid("setting-version-2");
    }
    grpc::Status get(SettingResponse* reply) {
        std::lock_guard<std::mutex> lock(mutex);
        ++gets;
        if (getDown) return {grpc::StatusCode::UNAVAILABLE, "down"};
        *reply = getReply;
        return grpc::Status::OK;
    }
    grpc::Status update(const Setting& request, common::CreateUpateResponse* reply) {
        std::lock_guard<std::mutex> lock(mutex);
        ++updates;
        lastUpdate = request;
        if (updateDown) return {grpc::StatusCode::UNAVAILABLE, "down"};
        *reply = updateReply;
        return grpc::Status::OK;
    }
    // The refusal the backend answers with: status false with an error text.
    template <class Reply>
    static void refuse(Reply& reply, const std::string& text) {
        reply.mutable_status()->set_successfull(false);
        reply.mutable_status()->mutable_error()->set_text(text);
    }
};

class FakeO2Service final : public grpc::korvane::o2calibration::O2CalibrationService::Service {
public:
    SettingCalls<proto::korvane::ds::o2cal::O2CalibrationSetting, proto::korvane::ds::o2cal::O2CalibrationSettingResponse>
        calls;
    grpc::Status GetO2CalibrationSetting(grpc::ServerContext*, const google::protobuf::Empty*,
                                         proto::korvane::ds::o2cal::O2CalibrationSettingResponse* reply) override {
        return calls.get(reply);
    }
    grpc::Status UpdateO2CalibrationSetting(grpc::ServerContext*, const proto::korvane::ds::o2cal::O2CalibrationSetting* request,
                                            common::CreateUpateResponse* reply) override {
        return calls.update(*request, reply);
    }
};

class FakeCondService final : public grpc::korvane::condcalibration::CondCalibrationService::Service {
public:
    SettingCalls<proto::korvane::ds::condcal::CondCalibrationSetting,
                 proto::korvane::ds::condcal::CondCalibrationSettingResponse>
        calls;
    grpc::Status GetCondCalibrationSetting(grpc::ServerContext*, const google::protobuf::Empty*,
                                           proto::korvane::ds::condcal::CondCalibrationSettingResponse* reply) override {
        return calls.get(reply);
    }
    grpc::Status UpdateCondCalibrationSetting(grpc::ServerContext*,
                                              const proto::korvane::ds::condcal::CondCalibrationSetting* request,
                                              common::CreateUpateResponse* reply) override {
        return calls.update(*request, reply);
    }
};

class FakeTurbService final : public grpc::korvane::turbcalibration::TurbCalibrationService::Service {
public:
    SettingCalls<proto::korvane::ds::turbcal::TurbCalibrationSetting,
                 proto::korvane::ds::turbcal::TurbCalibrationSettingResponse>
        calls;
    grpc::Status GetTurbCalibrationSetting(grpc::ServerContext*, const google::protobuf::Empty*,
                                           proto::korvane::ds::turbcal::TurbCalibrationSettingResponse* reply) override {
        return calls.get(reply);
    }
    grpc::Status UpdateTurbCalibrationSetting(grpc::ServerContext*,
                                              const proto::korvane::ds::turbcal::TurbCalibrationSetting* request,
                                              common::CreateUpateResponse* reply) override {
        return calls.update(*request, reply);
    }
};

// The pH calibration service's buffer reads: the buffers by item uuid, each read counted.
//
// Threads: the server's handler threads answer; the test scripts and reads. Locks: mutex
// guards the replies and the records.
class FakePhService final : public grpc::korvane::phcalibration::PhCalibrationService::Service {
public:
    std::map<std::string, proto::korvane::ds::phcal::PhBuffer> buffers;
    int reads = 0;
    grpc::Status GetASpecificPhBuffer(grpc::ServerContext*, const common::UniqueID* request,
                                      proto::korvane::ds::phcal::PhBufferResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        ++reads;
        const auto it = buffers.find(request->uuid());
        reply->mutable_status()->set_successfull(it != buffers.end());
        if (it != buffers.end()) *reply->mutable_buffer() = it->second;
        return grpc::Status::OK;
    }

private:
    std::mutex mutex;
};

// The services on one loopback port, named by the backend port variable.
class FakeCalibrationBackend {
public:
    FakeCalibrationBackend() {
        grpc::ServerBuilder builder;
        korvane::utils::grpc::applyMessageLimits(builder);
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(&o2);
        builder.RegisterService(&cond);
        builder.RegisterService(&turb);
        builder.RegisterService(&ph);
        server = builder.BuildAndStart();
        qputenv("KORVANE_LEDGERD_GRPC_PORT", QByteArray::number(port));
    }
    ~FakeCalibrationBackend() {
        server->Shutdown(std::chrono::system_clock::now());
        qunsetenv("KORVANE_LEDGERD_GRPC_PORT");
    }
    FakeCalibrationBackend(const FakeCalibrationBackend&) = delete;
    FakeCalibrationBackend& operator=(const FakeCalibrationBackend&) = delete;

    std::string target() const { return "127.0.0.1:" + std::to_string(port); }

    FakeO2Service o2;
    FakeCondService cond;
    FakeTurbService turb;
    FakePhService ph;

private:
    int port = 0;
    std::unique_ptr<grpc::Server> server;
};

}  // namespace fixtures
