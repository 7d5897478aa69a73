/*
 * Runs the gateway's user management adapter over real gRPC calls against two in-process services
 * whose answers depend only on the secret or user name sent. The fixture starts both services on
 * one loopback port and points one adapter at it and a second at a port where it starts no server.
 * Table-driven tests then compare each field of the adapter's results, so a refusal, a missing
 * user id and a failed backend stay distinct outcomes. A last test needs no server and checks what
 * the client interface answers by default.
 */
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include "gateway/UserManagementClient.h"
#include "korvane_apiaccess_service.grpc.pb.h"
#include "korvane_usermanagement_service.grpc.pb.h"

using namespace korvane;
namespace aa = proto::korvane::ds::apiaccess;
namespace common = proto::korvane::ds::common;
namespace um = proto::korvane::ds::usermanagement;
namespace status = proto::korvane::ds::status;

namespace {

// Secrets: "good" (owner u-1, two permissions), "ownerless", "flagged" (error status, still valid),
// "unjudged" (error status, not valid: the backend's database failed).
class ApiAccessStandIn final : public ::grpc::korvane::apiaccess::ApiAccessService::Service {
    ::grpc::Status ValidateApiAccess(::grpc::ServerContext*, const aa::ValidateApiAccessRequest* request,
                                     aa::ValidateApiAccessResponse* reply) override {
        const std::string& secret = request->secret();
        // A secret not listed above gets a successful status with valid unset: it was judged and
        // refused, unlike "unjudged".
        reply->mutable_status()->set_successfull(secret != "flagged" && secret != "unjudged");
        // Error text and no validity together mark a failed backend; "flagged" has neither, so its
        // error status alone must not refuse it.
        if (secret == "unjudged") reply->mutable_status()->mutable_error()->set_text("kErrorDb: could not read accesses.");
        reply->set_valid(secret == "good" || secret == "ownerless" || secret == "flagged");
        // The other secrets leave the user id empty, which the adapter has to report as
        // userUuidKnown false.
        if (secret == "good") {
            reply->set_user_uuid("u-1");
            reply->add_permissions("Measure");
            reply->add_permissions("Export");
        }
        return ::grpc::Status::OK;
    }
};

// Users: "anna" (id u-2, permission "Measure"), "ghost" (accepted, no id), "blocked", "locked", "wrong".
class UserStandIn final : public ::grpc::korvane::usermanagement::UserManagementService::Service {
    ::grpc::Status AuthenticateUser(::grpc::ServerContext*, const um::UserCredentials* request,
                                    status::RequestStatus* reply) override {
        const std::string& name = request->username();
        // Only these two names with the password "pw" are accepted; "wrong" is refused with
        // neither error text nor extended status, so its expected error is empty.
        reply->set_successfull((name == "anna" || name == "ghost") && request->password_plantext() == "pw");
        um::ExtendedStatus extended;
        if (name == "blocked") extended.set_status(um::kUserBlocked);
        if (name == "locked") extended.set_status(um::kUserLocked);
        // Both refusals carry the same text, so the expected "user_blocked" and "user_locked" can
        // only come from the packed extended status.
        if (name == "blocked" || name == "locked") {
            reply->mutable_extended_status()->PackFrom(extended);
            reply->mutable_error()->set_text("wrong credentials");
        }
        return ::grpc::Status::OK;
    }
    ::grpc::Status GetIdsOfSpecificUserByUserName(::grpc::ServerContext*, const um::UserCredentials* request,
                                                  common::GenericResponse* reply) override {
        // The lookup ignores the password and knows refused users too: "blocked" gets "u-blocked".
        // For "ghost" the data stays unset, so there is nothing to unpack.
        const bool known = request->username() != "ghost";
        reply->mutable_status()->set_successfull(known);
        common::ItemVersionUuidPair pair;
        pair.set_itemuuid(request->username() == "anna" ? "u-2" : "u-" + request->username());
        if (known) reply->mutable_data()->PackFrom(pair);
        return ::grpc::Status::OK;
    }
    ::grpc::Status GetAllPermisionsOfASpecificUser(::grpc::ServerContext*, const common::UniqueID*,
                                                   common::GenericResponse* reply) override {
        // Whatever id is asked for gets this list, so the empty roles expected for "ghost" and the
        // refused users show that the adapter reports no permissions for them.
        um::PermissionList list;
        list.add_permissions()->set_name("Measure");
        reply->mutable_status()->set_successfull(true);
        reply->mutable_data()->PackFrom(list);
        return ::grpc::Status::OK;
    }
};

// Starts a fresh server for each test. The services are declared before the server because it
// keeps plain pointers to them: members are destroyed in reverse order, so the services outlive
// it.
class Adapter : public ::testing::Test {
protected:
    void SetUp() override {
        ::grpc::ServerBuilder builder;
        // Port 0 lets the system pick a free port, so parallel runs do not collide. The number is
        // written here by BuildAndStart and must not be read before it.
        int port = 0;
        builder.AddListeningPort("127.0.0.1:0", ::grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(&apiAccess);
        builder.RegisterService(&users);
        server = builder.BuildAndStart();
        ASSERT_TRUE(server);
        adapter = std::make_unique<gateway::UserManagementClientAdapter>("127.0.0.1:" + std::to_string(port));
    }
    void TearDown() override { server->Shutdown(); }

    ApiAccessStandIn apiAccess;
    UserStandIn users;
    std::unique_ptr<::grpc::Server> server;
    std::unique_ptr<gateway::UserManagementClientAdapter> adapter;
    gateway::UserManagementClientAdapter absent{"127.0.0.1:1"};
};

// The valid flag decides whether a secret is accepted; the status only tells a refused secret from
// one the backend could not judge.
TEST_F(Adapter, SecretsAreJudgedByValidAlone) {
    struct Case {
        const char* secret;
        bool ok;
        std::string uuid;
        bool known;
        std::vector<std::string> roles;
        std::string error;
        bool backendFailed = false;
    };
    // "unknown" and "unjudged" are both refused, but only the second sets backendFailed and passes
    // on the backend's own text; the first gets the fixed "invalid_token".
    const std::vector<Case> cases = {
        {"good", true, "u-1", true, {"Measure", "Export"}, ""},
        {"ownerless", true, "", false, {}, ""},
        {"flagged", true, "", false, {}, ""},
        {"unknown", false, "", false, {}, "invalid_token"},
        {"unjudged", false, "", false, {}, "kErrorDb: could not read accesses.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secret);
        const auto result = adapter->validateApiAccess(c.secret);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.userUuid, c.uuid);
        EXPECT_EQ(result.userUuidKnown, c.known);
        EXPECT_EQ(result.roles, c.roles);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.backendFailed, c.backendFailed);
    }
    const auto unreached = absent.validateApiAccess("good");
    EXPECT_EQ(unreached.error, "apiaccess_service_unavailable");
    EXPECT_TRUE(unreached.backendFailed);  // not judged: no wrong secret
}

// The id and the verdict are independent: a refused user can have a known id, and an accepted one
// may have none. For "ghost" the user name stands in as userUuid, with userUuidKnown false to tell
// it from a real id.
TEST_F(Adapter, PasswordsAndTheUsersTheyBelongTo) {
    struct Case {
        const char* user;
        bool ok;
        std::string uuid;
        bool known;
        std::vector<std::string> roles;
        std::string error;
        bool blocked, locked;
    };
    const std::vector<Case> cases = {
        {"anna", true, "u-2", true, {"Measure"}, "", false, false},
        {"ghost", true, "ghost", false, {}, "", false, false},
        {"blocked", false, "u-blocked", true, {}, "user_blocked", true, false},
        {"locked", false, "u-locked", true, {}, "user_locked", false, true},
        {"wrong", false, "u-wrong", true, {}, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        const auto result = adapter->authenticateUser(c.user, "pw");
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.userUuid, c.uuid);
        EXPECT_EQ(result.userUuidKnown, c.known);
        EXPECT_EQ(result.roles, c.roles);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.userBlocked, c.blocked);
        EXPECT_EQ(result.userLocked, c.locked);
    }
    // An unreachable service must look like a refusal with a reason, unlike "wrong", whose error
    // is empty; the wording is left open.
    const auto down = absent.authenticateUser("anna", "pw");
    EXPECT_FALSE(down.ok);
    EXPECT_FALSE(down.error.empty());
    EXPECT_EQ(adapter->getUserPermissionNames("u-2"), std::vector<std::string>{"Measure"});
}

// Only the password methods are overridden, so the call reaches the interface's own
// validateApiAccess, which has to refuse: an implementation that forgets it then lets no secret
// through.
TEST(UserManagementClient, ABareImplementationValidatesNoSecret) {
    struct PasswordsOnly final : gateway::UserManagementClient {
        gateway::AuthResult authenticateUser(const std::string&, const std::string&) override { return {}; }
        std::vector<std::string> getUserPermissionNames(const std::string&) override { return {}; }
    } bare;
    const auto result = bare.validateApiAccess("good");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "API access validation not implemented");
}

}  // namespace
