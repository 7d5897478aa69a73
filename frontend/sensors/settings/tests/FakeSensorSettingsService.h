#pragma once

// A sensor-settings service on loopback for the settings controller's tests: answers with the
// configured replies and keeps the last request of each call. hold() keeps the decimal places
// read and the calibration link waiting until release().
#include "HeldAnswer.h"
#include "LoopbackGrpcServer.h"
#include "korvane_sensorsettings_service.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <mutex>
#include <string>
#include <vector>

namespace fixtures {

namespace sspb = proto::korvane::ds::sensorsetting;
namespace vexpb = proto::korvane::ds::measurement::vex;
namespace commonpb = proto::korvane::ds::common;

// Threads: the server's handler threads answer; the test scripts and reads. Locks: mutex
// guards the replies and the records.
class FakeSensorSettingsService final : public grpc::korvane::sensorsettings::SensorSettingsService::Service {
public:
    ~FakeSensorSettingsService() override { answers.release(); }

    std::string target() const { return server.target(); }

    void hold() { answers.hold(); }
    void release() { answers.release(); }
    int waiting() { return answers.waiting(); }
    // Replaces the known-sensor answer while calls may be under way.
    void answerKnownSensor(const sspb::SensorSettingResponse& reply) {
        std::lock_guard<std::mutex> lock(mutex);
        knownSensorReply = reply;
    }
    // True: the known-sensor read fails as a call to a service that is not there.
    void leaveKnownSensorUnanswered(bool unanswered) {
        std::lock_guard<std::mutex> lock(mutex);
        knownSensorUnanswered = unanswered;
    }
    int knownSensorReads() {
        std::lock_guard<std::mutex> lock(mutex);
        return knownSensorCalls;
    }
    std::vector<proto::korvane::ds::calibration::CalibrationResult> links() {
        std::lock_guard<std::mutex> lock(mutex);
        return linked;
    }

    grpc::Status GetSensorSettings(grpc::ServerContext*, const commonpb::UniqueID* request,
                                   sspb::SensorSettingsReply* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        readUuid = request->uuid();
        *reply = settingsReply;
        return grpc::Status::OK;
    }
    grpc::Status UpdateSensorSettings(grpc::ServerContext*, const sspb::UpdateSensorSettingsRequest* request,
                                      sspb::SensorSettingsWriteReply* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        update = *request;
        *reply = writeReply;
        return grpc::Status::OK;
    }
    grpc::Status ResetSensorSettings(grpc::ServerContext*, const sspb::ResetSensorSettingsRequest* request,
                                     sspb::SensorSettingsWriteReply* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        reset = *request;
        *reply = writeReply;
        return grpc::Status::OK;
    }
    grpc::Status GetCalibrationHistory(grpc::ServerContext*, const sspb::CalibrationHistoryRequest* request,
                                       sspb::CalibrationHistoryReply* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        history = *request;
        *reply = historyReply;
        return grpc::Status::OK;
    }
    grpc::Status GetSettingOfSpecificKnownSensor(grpc::ServerContext*, const commonpb::UniqueID*,
                                                 sspb::SensorSettingResponse* reply) override {
        std::unique_lock<std::mutex> lock(mutex);
        answers.waitWhileHeld(lock);
        ++knownSensorCalls;
        if (knownSensorUnanswered) return grpc::Status(grpc::StatusCode::UNAVAILABLE, "not now");
        *reply = knownSensorReply;
        return grpc::Status::OK;
    }
    grpc::Status UpdateCalibrationVersionUuidInDeviceSettingVersion(
        grpc::ServerContext*, const proto::korvane::ds::calibration::CalibrationResult* request,
        proto::korvane::ds::status::RequestStatus* reply) override {
        std::unique_lock<std::mutex> lock(mutex);
        answers.waitWhileHeld(lock);
        linked.push_back(*request);
        reply->set_successfull(true);
        return grpc::Status::OK;
    }
    grpc::Status SetBodRuntimeSettings(grpc::ServerContext*, const vexpb::BodSensorRuntimeSettingUpdateRequest* request,
                                       proto::korvane::ds::status::RequestStatus* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        runtime = *request;
        reply->set_successfull(runtimeAccepted);
        return grpc::Status::OK;
    }

    // Set before the call, read after it.
    sspb::SensorSettingsReply settingsReply;
    sspb::SensorSettingsWriteReply writeReply;
    sspb::CalibrationHistoryReply historyReply;
    sspb::SensorSettingResponse knownSensorReply;
    bool runtimeAccepted = true;
    std::string readUuid;
    sspb::UpdateSensorSettingsRequest update;
    sspb::ResetSensorSettingsRequest reset;
    sspb::CalibrationHistoryRequest history;
    vexpb::BodSensorRuntimeSettingUpdateRequest runtime;

private:
    std::mutex mutex;
    korvane::testsupport::HeldAnswer answers{mutex};
    std::vector<proto::korvane::ds::calibration::CalibrationResult> linked;
    int knownSensorCalls = 0;
    bool knownSensorUnanswered = false;
    korvane::testsupport::LoopbackGrpcServer server{*this};  // last: starts after, stops before the rest
};

}  // namespace fixtures
