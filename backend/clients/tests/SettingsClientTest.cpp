// The settings clients against no server, a null reply and a slow server.
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "clients/ApplicationSettingsServiceClient.h"
#include "clients/TessaroApplicationSettingsServiceClient.h"
#include "grpcserver/GrpcHost.h"
#include "korvane_applicationsettings_service.grpc.pb.h"

namespace {

using namespace std::chrono_literals;
namespace app = proto::korvane::ds::appsettings;

// Answers the two reads after a pause longer than the date/time read's deadline.
class SlowSettings final : public grpc::korvane::applicationsettings::ApplicationSettingsManagement::Service {
public:
    grpc::Status GetDateTimeSettings(grpc::ServerContext*, const google::protobuf::Empty*,
                                     app::DateTimeSettingsResponse* reply) override {
        std::this_thread::sleep_for(2300ms);
        reply->mutable_status()->set_successfull(true);
        return grpc::Status::OK;
    }
    grpc::Status GetUserManagementSettings(grpc::ServerContext*, const google::protobuf::Empty*,
                                           app::UserManagementSettingsResponse* reply) override {
        std::this_thread::sleep_for(2300ms);
        reply->mutable_status()->set_successfull(true);
        return grpc::Status::OK;
    }
};

TEST(SettingsClients, WithoutServerOrReplyTheCallsFail) {
    korvane::clients::ApplicationSettingsServiceClient platform("127.0.0.1:1");
    korvane::clients::TessaroApplicationSettingsServiceClient instrument("127.0.0.1:1");
    app::UserManagementSettingsResponse users;
    proto::korvane::ds::tessaro::appsettings::MiscSettingsResponse misc;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform.GetUserManagementSettings(&users));
    EXPECT_FALSE(instrument.GetMiscSettings(&misc));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("14: "), std::string::npos) << errors;  // UNAVAILABLE
    EXPECT_FALSE(platform.UpdateUserManagementSettings({}, nullptr));
    EXPECT_FALSE(instrument.CreateMiscSettings({}, nullptr));
}

TEST(SettingsClients, OnlyTheDateTimeReadGivesUpOnASlowServer) {
    korvane::grpcserver::GrpcHost host({"Slow settings"});
    host.addService(std::make_shared<SlowSettings>());
    ASSERT_TRUE(host.initialize());
    korvane::clients::ApplicationSettingsServiceClient client(host.address());
    app::DateTimeSettingsResponse dateTime;
    app::UserManagementSettingsResponse users;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(client.GetDateTimeSettings(&dateTime));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("4: "), std::string::npos) << errors;  // DEADLINE_EXCEEDED
    EXPECT_TRUE(client.GetUserManagementSettings(&users));
    EXPECT_TRUE(users.status().successfull());
    host.uninitialize();
}

}  // namespace
