#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include "clients/ApiAccessServiceClient.h"

using namespace korvane;
namespace aa = proto::korvane::ds::apiaccess;

namespace {

// Knows one secret.
class OneSecret final : public ::grpc::korvane::apiaccess::ApiAccessService::Service {
    ::grpc::Status ValidateApiAccess(::grpc::ServerContext*, const aa::ValidateApiAccessRequest* request,
                                     aa::ValidateApiAccessResponse* reply) override {
        reply->mutable_status()->set_successfull(true);
        reply->set_valid(request->secret() == "good");
        if (reply->valid()) reply->set_user_uuid("u-1");
        return ::grpc::Status::OK;
    }
};

TEST(ApiAccessServiceClient, TheVerdictComesInTheReplyAndATransportFailureIsFalse) {
    OneSecret service;
    ::grpc::ServerBuilder builder;
    int port = 0;
    builder.AddListeningPort("127.0.0.1:0", ::grpc::InsecureServerCredentials(), &port);
    builder.RegisterService(&service);
    const auto server = builder.BuildAndStart();
    ASSERT_TRUE(server);
    clients::ApiAccessServiceClient client("127.0.0.1:" + std::to_string(port));

    aa::ValidateApiAccessRequest request;
    aa::ValidateApiAccessResponse reply;
    request.set_secret("good");
    ASSERT_TRUE(client.ValidateApiAccess(request, &reply));
    EXPECT_TRUE(reply.valid());
    EXPECT_EQ(reply.user_uuid(), "u-1");
    request.set_secret("revoked");
    ASSERT_TRUE(client.ValidateApiAccess(request, &reply));
    EXPECT_FALSE(reply.valid());
    EXPECT_FALSE(client.ValidateApiAccess(request, nullptr));

    clients::ApiAccessServiceClient absent("127.0.0.1:1");
    EXPECT_FALSE(absent.ValidateApiAccess(request, &reply));
    server->Shutdown();
}

}  // namespace
