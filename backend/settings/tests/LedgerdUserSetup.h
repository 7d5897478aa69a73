#pragma once
// Users and the user-management switch set up over a running korvane-ledgerd's gRPC channel.
#include "korvane_applicationsettings_service.grpc.pb.h"
#include "korvane_usermanagement_service.grpc.pb.h"

#include <google/protobuf/empty.pb.h>
#include <grpcpp/channel.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace korvane::testsupport {

// A user of the role with the password "Secret-1", created while user management is still off;
// its item id.
inline std::string createLedgerdUser(const std::shared_ptr<::grpc::Channel>& channel, const std::string& name,
                                     const std::string& roleId) {
    auto users = ::grpc::korvane::usermanagement::UserManagementService::NewStub(channel);
    proto::korvane::ds::usermanagement::User user;
    user.mutable_header()->set_name(name);
    user.set_fullname(name);
    user.mutable_role_uuid()->set_itemuuid(roleId);
    user.set_password_plantext("Secret-1");
    ::grpc::ClientContext context;
    proto::korvane::ds::common::CreateUpateResponse reply;
    EXPECT_TRUE(users->CreateUser(&context, user, &reply).ok());
    EXPECT_TRUE(reply.status().successfull()) << reply.ShortDebugString();
    return reply.itemversionuuidpair().itemuuid();
}

// Turns user management on, as the user with that id.
inline void enableLedgerdUserManagement(const std::shared_ptr<::grpc::Channel>& channel, const std::string& by) {
    auto settings = ::grpc::korvane::applicationsettings::ApplicationSettingsManagement::NewStub(channel);
    ::grpc::ClientContext getContext;
    proto::korvane::ds::appsettings::UserManagementSettingsResponse current;
    ASSERT_TRUE(settings->GetUserManagementSettings(&getContext, google::protobuf::Empty(), &current).ok());
    auto update = current.usermanagementsettings();
    update.set_enabled(true);
    update.mutable_header()->set_createdbyuseruuid(by);
    ::grpc::ClientContext setContext;
    proto::korvane::ds::status::RequestStatus set;
    ASSERT_TRUE(settings->UpdateUserManagementSettings(&setContext, update, &set).ok());
    ASSERT_TRUE(set.successfull()) << set.ShortDebugString();
}

}  // namespace korvane::testsupport
