#pragma once
// Sensors set up over a running korvane-ledgerd's gRPC channel.
#include "constants/UserManagementDefaults.h"
#include "korvane_sensorsettings_service.grpc.pb.h"

#include <grpcpp/channel.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace korvane::testsupport {

// What the screen asks before every calibration run: the sensor made a known device with a
// current settings version, to which the run's result is linked.
inline void prepareLedgerdSensor(const std::shared_ptr<::grpc::Channel>& channel, const std::string& sensorId) {
    proto::korvane::ds::sensorsetting::PrepareSensorCalibrationRequest request;
    request.set_unique_id(sensorId);
    request.mutable_context()->set_user_uuid(korvane::constants::DEFAULT_USER_ID);
    proto::korvane::ds::sensorsetting::SensorSettingsWriteReply reply;
    ::grpc::ClientContext context;
    ASSERT_TRUE(::grpc::korvane::sensorsettings::SensorSettingsService::NewStub(channel)
                    ->PrepareSensorCalibration(&context, request, &reply)
                    .ok());
    ASSERT_TRUE(reply.status().successfull()) << reply.status().error().text();
}

}  // namespace korvane::testsupport
