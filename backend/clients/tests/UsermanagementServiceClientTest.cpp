/*
 * Checks the user management client against real gRPC servers on local ports. The fixture starts a
 * server with settable permission replies for each test, while a second server that refuses all
 * calls and echoes their path shows which procedure a wrapper reached. Tests write the reply
 * fields between blocking calls and then compare the wrapper's result with the last status the
 * client kept. The permission name tests follow the two calls behind that lookup: the user's list,
 * then the hierarchy. The last test needs no server and covers how the backend address is built
 * from the environment.
 */
#include <gtest/gtest.h>

#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/grpcpp.h>

#include <cstdlib>
#include <functional>

#include "utils/grpc/ClientChannel.h"
#include "clients/UsermanagementServiceClient.h"

using namespace korvane;
namespace common = proto::korvane::ds::common;
namespace status = proto::korvane::ds::status;
namespace um = proto::korvane::ds::usermanagement;
using Client = gRPC::UsermanagementServiceClient;

namespace {

// Followed by a procedure name this is the full gRPC path, for example
// "/grpc.korvane.usermanagement.UserManagementService/GetAllUsers".
const std::string SERVICE = "/grpc.korvane.usermanagement.UserManagementService/";

// Answers every procedure it does not implement with FAILED_PRECONDITION and the called path as
// the message, so a test sees which procedure a wrapper reached.
class EchoingRefusals final : public ::grpc::CallbackGenericService {
    ::grpc::ServerGenericBidiReactor* CreateReactor(::grpc::GenericCallbackServerContext* context) override {
        // A reactor that ends the call at once, without reading the request, so the same one fits
        // whatever message type the wrapper sends.
        struct Refusal final : ::grpc::ServerGenericBidiReactor {
            explicit Refusal(const std::string& method) {
                // Finishing inside the constructor is allowed: gRPC holds the operation back until
                // the returned reactor is bound to the call.
                Finish(::grpc::Status(::grpc::StatusCode::FAILED_PRECONDITION, method));
            }
            // OnDone is the last callback gRPC makes on a reactor, so the object can free itself
            // here; nothing else owns it.
            void OnDone() override { delete this; }
        };
        return new Refusal(context->method());
    }
};

// A null name leaves the field unset, while a pointer to an empty string sets it to empty. The
// cases below use both, and both must count as having no name.
um::Permission permission(const std::string& uuid, const std::string* name = nullptr) {
    um::Permission p;
    p.set_uuid(uuid);
    if (name) p.set_name(*name);
    return p;
}

// The two permission procedures with replies the test sets.
class PermissionService final : public ::grpc::korvane::usermanagement::UserManagementService::Service {
public:
    // The handlers read these fields on gRPC threads, so a test must change them only while no
    // call is running.
    um::PermissionList granted;
    // False puts the refusal into the reply while the gRPC call itself still ends with OK.
    bool grantedOk = true;
    std::vector<um::PermissionGroupList> hierarchy;  // empty: the hierarchy call fails
    // Counts the two permission procedures together; AuthenticateUser does not add to it.
    int calls = 0;

    ::grpc::Status GetAllPermisionsOfASpecificUser(::grpc::ServerContext*, const common::UniqueID*,
                                                   common::GenericResponse* reply) override {
        ++calls;
        reply->mutable_status()->set_successfull(grantedOk);
        // The list travels packed in the generic reply, so the client has to unpack it as a
        // PermissionList. It is packed even when grantedOk is false.
        reply->mutable_data()->PackFrom(granted);
        return ::grpc::Status::OK;
    }
    ::grpc::Status GetPermissionHierarchy(::grpc::ServerContext*, const google::protobuf::Empty*,
                                          common::GenericResponse* reply) override {
        ++calls;
        if (hierarchy.empty()) return ::grpc::Status(::grpc::StatusCode::UNAVAILABLE, "hierarchy down");
        reply->mutable_status()->set_successfull(true);
        reply->mutable_data()->PackFrom(hierarchy.front());
        return ::grpc::Status::OK;
    }
    ::grpc::Status AuthenticateUser(::grpc::ServerContext*, const um::UserCredentials*,
                                    status::RequestStatus* reply) override {
        // The verdict is negative but the call ends with OK, which separates a refusal by the
        // service from a failed call.
        reply->set_successfull(false);
        return ::grpc::Status::OK;
    }
};

class UsermanagementClient : public ::testing::Test {
protected:
    void SetUp() override {
        ::grpc::ServerBuilder builder;
        int port = 0;
        // The port variable is filled in when the server starts, so the target can be put together
        // only after BuildAndStart.
        builder.AddListeningPort("127.0.0.1:0", ::grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(&service);
        server = builder.BuildAndStart();
        ASSERT_TRUE(server);
        target = "127.0.0.1:" + std::to_string(port);
        client = std::make_unique<Client>(target);
    }
    // A server that knows no procedure of its own: every call reaches the refusals.
    std::unique_ptr<::grpc::Server> startRefusingServer(std::string& address) {
        ::grpc::ServerBuilder builder;
        int port = 0;
        builder.AddListeningPort("127.0.0.1:0", ::grpc::InsecureServerCredentials(), &port);
        // A generic service receives the calls that no registered service claims. None is
        // registered on this builder, so all calls end up there.
        builder.RegisterCallbackGenericService(&refusals);
        auto started = builder.BuildAndStart();
        // The address is set even if the start failed, so the caller must check the returned
        // pointer before using it.
        address = "127.0.0.1:" + std::to_string(port);
        return started;
    }
    void TearDown() override {
        client.reset();
        server->Shutdown();
    }
    // Each call appends one group, and the order of calls is the order of the groups. That order
    // matters, since a later group overrides an earlier one for the same id.
    void addGroup(um::PermissionGroupList& list, std::vector<um::Permission> permissions) {
        auto* group = list.add_permission_groups();
        for (auto& p : permissions) *group->add_permissions()->mutable_permission() = p;
    }

    // The server keeps plain pointers to the services. Members are destroyed in reverse order, so
    // both services must stay declared before the server to outlive it.
    PermissionService service;
    EchoingRefusals refusals;
    std::unique_ptr<::grpc::Server> server;
    std::string target;
    std::unique_ptr<Client> client;
};

TEST_F(UsermanagementClient, EveryWrapperCallsItsOwnProcedureAndKeepsTheFailingStatus) {
    common::UniqueID id;
    common::ItemVersionUuidPair pair;
    um::User user;
    um::Role role;
    um::Policy policy;
    um::UserCredentials credentials;
    um::UserCredentialsMatchRequest match;
    common::GenericRequest generic;
    common::GenericResponse g;
    common::UniqueIDListResponse l;
    common::CreateUpateResponse c;
    status::RequestStatus s;
    // Pairs each expected procedure name with a call of the wrapper. The requests are mostly left
    // empty and the replies are shared between entries, because the refusing server looks at
    // nothing but the path. A new wrapper needs its own entry here to be covered.
    const std::vector<std::pair<std::string, std::function<bool(Client&)>>> wrappers = {
        {"GetAllUsers", [&](Client& x) { return x.GetAllUsers(&l); }},
        {"GetASpecificUser", [&](Client& x) { return x.GetASpecificUser(id, &g); }},
        {"GetIdsOfSpecificUserByUserName", [&](Client& x) { return x.GetIdsOfSpecificUserByUserName(credentials, &g); }},
        {"GetAllVersionsOfASpecificUser", [&](Client& x) { return x.GetAllVersionsOfASpecificUser(id, &l); }},
        {"GetASpecificVersionOfASpecificUser", [&](Client& x) { return x.GetASpecificVersionOfASpecificUser(pair, &g); }},
        {"CreateUser", [&](Client& x) { return x.CreateUser(user, &c); }},
        {"UpdateUser", [&](Client& x) { return x.UpdateUser(user, &c); }},
        {"DeleteUser", [&](Client& x) { return x.DeleteUser(id, &s); }},
        {"GetAllRoles", [&](Client& x) { return x.GetAllRoles(&l); }},
        {"GetASpecificRole", [&](Client& x) { return x.GetASpecificRole(id, &g); }},
        {"GetAllVersionsOfASpecificRole", [&](Client& x) { return x.GetAllVersionsOfASpecificRole(id, &l); }},
        {"GetASpecificVersionOfASpecificRole", [&](Client& x) { return x.GetASpecificVersionOfASpecificRole(pair, &g); }},
        {"CreateRole", [&](Client& x) { return x.CreateRole(role, &c); }},
        {"UpdateRole", [&](Client& x) { return x.UpdateRole(role, &c); }},
        {"DeactivateRole", [&](Client& x) { return x.DeactivateRole(role, &s); }},
        {"GetAllPolicies", [&](Client& x) { return x.GetAllPolicies(&l); }},
        {"GetASpeceficPolicy", [&](Client& x) { return x.GetASpeceficPolicy(id, &g); }},
        {"GetAllVersionsOfASpecificPolicy", [&](Client& x) { return x.GetAllVersionsOfASpecificPolicy(id, &l); }},
        {"GetASpecificVersionOfASpecificPolicy", [&](Client& x) { return x.GetASpecificVersionOfASpecificPolicy(pair, &g); }},
        {"UpdatePolicy", [&](Client& x) { return x.UpdatePolicy(policy, &c); }},
        {"GetRegistrationRulesPolicy", [&](Client& x) { return x.GetRegistrationRulesPolicy(&g); }},
        {"GetLocalPasswordRules", [&](Client& x) { return x.GetLocalPasswordRules(&g); }},
        {"GetAllPermissions", [&](Client& x) { return x.GetAllPermissions(&g); }},
        {"GetPermissionHierarchy", [&](Client& x) { return x.GetPermissionHierarchy(&g); }},
        {"GetAllPermisionsOfASpecificUser", [&](Client& x) { return x.GetAllPermisionsOfASpecificUser(id, &g); }},
        {"GetAuthHistoryOfASpecificUser", [&](Client& x) { return x.GetAuthHistoryOfASpecificUser(id, &g); }},
        {"IsPasswordStillValid", [&](Client& x) { return x.IsPasswordStillValid(id, &s); }},
        {"IsPasswordUniqueInPasswordChangeHistoryLogs",
         [&](Client& x) { return x.IsPasswordUniqueInPasswordChangeHistoryLogs(match, &s); }},
        {"GetLastSuccessfulLoginTimeOfUser", [&](Client& x) { return x.GetLastSuccessfulLoginTimeOfUser(id, &g); }},
        {"GetFailedAttempts", [&](Client& x) { return x.GetFailedAttempts(id, &g); }},
        {"AuthenticateUser", [&](Client& x) { return x.AuthenticateUser(credentials, &s); }},
        {"AuthenticateUserAndLoginAuthLogs", [&](Client& x) { return x.AuthenticateUserAndLoginAuthLogs(credentials, &s); }},
        {"AuthenticateApprover", [&](Client& x) { return x.AuthenticateApprover(um::ApproverCredentials(), &s); }},
        {"AuthenticateUserAndLogoutAuthLogs",
         [&](Client& x) { return x.AuthenticateUserAndLogoutAuthLogs(credentials, &s); }},
        {"ChangePassword", [&](Client& x) { return x.ChangePassword(generic, &s); }},
        {"ResetUserPassword", [&](Client& x) { return x.ResetUserPassword(generic, &s); }},
    };
    std::string address;
    const auto refusing = startRefusingServer(address);
    ASSERT_TRUE(refusing);
    // One client serves the whole table. A wrapper that failed to store its status would leave the
    // path of the previous entry behind, and the message check would catch it.
    Client refused(address);
    for (const auto& [name, wrapper] : wrappers) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(wrapper(refused));
        const auto last = refused.GetLastStatus();
        EXPECT_EQ(last.error_code(), ::grpc::StatusCode::FAILED_PRECONDITION);
        // The echoed path proves that the wrapper reached the procedure of its own name; a
        // copy-and-paste slip to a neighbouring procedure would show up here.
        EXPECT_EQ(last.error_message(), SERVICE + name);
    }
    refusing->Shutdown();
}

TEST_F(UsermanagementClient, ARefusalInTheReplyIsASuccessfulCallAndClearsTheLastFailure) {
    common::UniqueIDListResponse users;
    // The test service does not override GetAllUsers, so the generated base class answers
    // UNIMPLEMENTED. This leaves a failure for the next call to clear.
    ASSERT_FALSE(client->GetAllUsers(&users));
    status::RequestStatus verdict;
    // Preset to true, so the false seen afterwards must have come from the server's reply.
    verdict.set_successfull(true);
    EXPECT_TRUE(client->AuthenticateUser({}, &verdict));
    EXPECT_FALSE(verdict.successfull());
    EXPECT_TRUE(client->GetLastStatus().ok());
    // The message is checked as well as the code, so no text of the earlier failure may linger.
    EXPECT_EQ(client->GetLastStatus().error_message(), "");
}

TEST_F(UsermanagementClient, ASharedChannelAndAnAbsentServer) {
    // This constructor takes a ready channel in place of an address, and the wrappers must behave
    // the same on it.
    Client shared(::grpc::CreateChannel(target, ::grpc::InsecureChannelCredentials()));
    status::RequestStatus verdict;
    EXPECT_TRUE(shared.AuthenticateUser({}, &verdict));
    // The server is up and has just answered, so this failure is due to the null reply alone.
    EXPECT_FALSE(shared.AuthenticateUser({}, nullptr));

    Client absent("127.0.0.1:1");
    // Before its first call a client reports OK, even though its server cannot be reached;
    // building it does not count as a failure.
    EXPECT_TRUE(absent.GetLastStatus().ok());
    EXPECT_FALSE(absent.AuthenticateUser({}, &verdict));
    EXPECT_EQ(absent.GetLastStatus().error_code(), ::grpc::StatusCode::UNAVAILABLE);
}

// For each granted permission the first name that is not empty wins, and the result keeps the
// order of the granted list. A failed hierarchy call costs only the first of the three sources and
// does not empty the result.
TEST_F(UsermanagementClient, PermissionNamesComeFromTheHierarchyThenTheirOwnNameThenTheirId) {
    const std::string read = "Read", write = "Write", empty;
    struct Case {
        const char* what;
        std::vector<um::Permission> granted;
        std::vector<std::vector<um::Permission>> groups;  // none: the hierarchy call fails
        std::vector<std::string> expected;
    };
    // In "hierarchy names win", b carries its own name Write, but the hierarchy calls it Read, so
    // Read is expected. In "hierarchy down", a has a name of its own and gives Write, while b has
    // none and c an empty one, so both give their ids.
    const std::vector<Case> cases = {
        {"empty list", {}, {{permission("a", &read)}}, {}},
        {"hierarchy names win",
         {permission("a", &empty), permission("b", &write)},
         {{permission("a", &read), permission("b", &read)}},
         {"Read", "Read"}},
        {"later group wins", {permission("a")}, {{permission("a", &read)}, {permission("a", &write)}}, {"Write"}},
        {"unknown and nameless gives its id", {permission("x"), permission("y", &empty)}, {{permission("a", &read)}},
         {"x", "y"}},
        {"empty hierarchy name falls back", {permission("a", &write)}, {{permission("a", &empty)}}, {"Write"}},
        {"hierarchy down", {permission("a", &write), permission("b"), permission("c", &empty)}, {}, {"Write", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The service lives through all cases, so the granted list and the hierarchy of the
        // previous case have to be removed first.
        service.granted.Clear();
        for (const auto& p : c.granted) *service.granted.add_permissions() = p;
        service.hierarchy.clear();
        // With no groups the vector stays empty, which makes the handler answer UNAVAILABLE
        // instead of sending an empty list.
        if (!c.groups.empty()) {
            um::PermissionGroupList list;
            for (const auto& group : c.groups) addGroup(list, group);
            service.hierarchy.push_back(list);
        }
        EXPECT_EQ(client->GetUserPermissionNames("u-1"), c.expected);
    }
}

TEST_F(UsermanagementClient, NoPermissionNamesWhenTheUsersListCannotBeHad) {
    const std::string read = "Read";
    // The refused reply still carries a named permission, so an empty result shows that the status
    // was honoured and not just that the list was empty.
    service.granted.add_permissions()->CopyFrom(permission("a", &read));
    service.grantedOk = false;
    EXPECT_TRUE(client->GetUserPermissionNames("u-1").empty());
    EXPECT_EQ(service.calls, 1);  // the hierarchy is not asked

    Client absent("127.0.0.1:1");
    EXPECT_TRUE(absent.GetUserPermissionNames("u-1").empty());
}

}  // namespace

// The default port 50051 is kept when the variable is unset, is not a number, is 0, which names no
// fixed port, or exceeds 65535, the highest TCP port, as 70000 does.
TEST(BackendTarget, FollowsTheLedgerdPortVariableWhenItNamesAFixedPort) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {nullptr, "localhost:50051"}, {"50123", "localhost:50123"}, {"0", "localhost:50051"},
        {"port", "localhost:50051"},  {"70000", "localhost:50051"},
    };
    for (const auto& [value, expected] : cases) {
        // The last argument makes setenv replace the value left by the previous case.
        if (value) ::setenv("KORVANE_LEDGERD_GRPC_PORT", value, 1);
        else ::unsetenv("KORVANE_LEDGERD_GRPC_PORT");
        EXPECT_EQ(utils::grpc::backendTarget(), expected) << (value ? value : "unset");
    }
}
