// The user-management controller's user and role lists read from korvane-ledgerd on a test
// database, over the interface's own client.
#include <gtest/gtest.h>

#include "BackendProcess.h"
#include "clients/UsermanagementServiceClient.h"
#include "constants/NameLimits.h"
#include "constants/UserManagementDefaults.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"

#include <chrono>

namespace um = proto::korvane::ds::usermanagement;
namespace common = proto::korvane::ds::common;
namespace at = proto::korvane::ds::audittrail;

class UserListsLedgerd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.startAlone()) << backend.output();
        client = std::make_shared<korvane::gRPC::UsermanagementServiceClient>(backend.target());
    }

    void createUser(const std::string& name, const std::string& fullName) {
        um::User user;
        user.mutable_header()->set_name(name);
        user.set_fullname(fullName);
        user.mutable_role_uuid()->set_itemuuid(korvane::constants::ROLE_ADMIN_ID);
        user.set_password_plantext("Secret-1");
        common::CreateUpateResponse reply;
        ASSERT_TRUE(client->CreateUser(user, &reply)) << client->GetLastStatus().error_message();
        ASSERT_TRUE(reply.status().successfull()) << reply.status().ShortDebugString();
    }

    void createRole(const std::string& name) {
        um::Role role;
        role.mutable_header()->set_name(name);
        common::CreateUpateResponse reply;
        ASSERT_TRUE(client->CreateRole(role, &reply)) << client->GetLastStatus().error_message();
        ASSERT_TRUE(reply.status().successfull()) << reply.status().ShortDebugString();
    }

    korvane::testsupport::BackendProcess backend{KORVANE_LEDGERD_PATH, "ui_user_lists"};
    std::shared_ptr<korvane::gRPC::UsermanagementServiceClient> client;
};

// A full name and a role name of the longest length the backend stores are listed whole beside
// the ordinary records: no administrator or role is left out of the screen's lists.
TEST_F(UserListsLedgerd, UsersAndRolesWithTheLongestNamesAreListedWhole) {
    const std::string huge(korvane::constants::MAX_NAME_BYTES, 'x');
    ASSERT_NO_FATAL_FAILURE(createUser("plain", "Plain User"));
    ASSERT_NO_FATAL_FAILURE(createUser("bigname", huge));
    ASSERT_NO_FATAL_FAILURE(createUser("after", "After User"));
    ASSERT_NO_FATAL_FAILURE(createRole("Plain role"));
    ASSERT_NO_FATAL_FAILURE(createRole(huge));

    UserMangementController controller(nullptr, nullptr, client, nullptr);

    UserListModel& users = *controller.users();
    ASSERT_EQ(users.numberOfUsers(), 3) << backend.output();
    for (const char* name : {"plain", "bigname", "after"}) {
        SCOPED_TRACE(name);
        const auto row = users.adapterAt(users.getIndexOfUserName(name));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role().toStdString(), korvane::constants::ROLE_ADMIN_NAME);
    }
    EXPECT_EQ(users.adapterAt(users.getIndexOfUserName("bigname"))->userFullName().size(), huge.size());

    RoleListModel& roles = *controller.roles();
    const QString hugeName = QString::fromStdString(huge);
    for (const QString& name : {QString::fromStdString(korvane::constants::ROLE_ADMIN_NAME), QStringLiteral("Plain role"),
                                hugeName}) {
        SCOPED_TRACE(name.left(20).toStdString());
        EXPECT_GE(roles.getIndexOfRoleByName(name), 0);
    }
}

// A user another client creates after the list was read is listed once the list is read again;
// the logged-in user's entry is its row of the new list.
TEST_F(UserListsLedgerd, UsersCreatedElsewhereAreListedOnTheNextRead) {
    ASSERT_NO_FATAL_FAILURE(createUser("first", "First User"));
    UserMangementController controller(nullptr, nullptr, client, nullptr);
    ASSERT_TRUE(controller.loginUser("first", "Secret-1").value("status").toBool()) << backend.output();
    UserListModel& users = *controller.users();
    ASSERT_EQ(users.numberOfUsers(), 1);

    ASSERT_NO_FATAL_FAILURE(createUser("second", "Second User"));
    EXPECT_EQ(users.numberOfUsers(), 1);
    controller.refreshUserList();
    ASSERT_EQ(users.numberOfUsers(), 2) << backend.output();
    EXPECT_GE(users.getIndexOfUserName("second"), 0);
    EXPECT_EQ(controller.currentUserAdapter(), users.adapterAt(users.getIndexOfUser(controller.currentUserUuid())));
    EXPECT_EQ(controller.getCurrentUserRoleName().toStdString(), korvane::constants::ROLE_ADMIN_NAME);
}

// With three log-ins allowed and a block after them, the screen's count says two and one
// attempts left, and the third failure, which the backend blocks at, says blocked. The
// administrator's unlock ends that block in the stored user: the right password logs in, and a
// wrong one counts from the full number again.
TEST_F(UserListsLedgerd, TheBlockingFailureSaysSoAndAnUnlockEndsTheBlock) {
    common::GenericResponse rulesReply;
    ASSERT_TRUE(client->GetRegistrationRulesPolicy(&rulesReply));
    um::RegistrationRulesPolicy rules;
    ASSERT_TRUE(rulesReply.data().UnpackTo(&rules));
    rules.set_max_failed_login_attempts("3");
    rules.set_after_max_failed_login_attempts("USER_BLOCKED");
    um::Policy policy;
    policy.set_type(um::kRegistrationRulesPolicy);
    policy.mutable_policy()->PackFrom(rules);
    common::CreateUpateResponse policyReply;
    ASSERT_TRUE(client->UpdatePolicy(policy, &policyReply));
    ASSERT_TRUE(policyReply.status().successfull()) << policyReply.status().ShortDebugString();
    ASSERT_NO_FATAL_FAILURE(createUser("guest1", "Guest One"));

    UserMangementController controller(nullptr, nullptr, client, nullptr);
    UserManagementPolicies& policies = *controller.policies();
    const auto wrongLogin = [&] {
        const QVariantMap result = controller.loginUser("guest1", "Wrong-9");
        EXPECT_FALSE(result.value("status").toBool());
        EXPECT_EQ(result.value("extendedStatus").toInt(), um::kInvalidCredentials);
        controller.checkUserFailedAttempts("guest1");
        return policies.checkNumberOfFailedAttempts();
    };
    QVariantMap state = wrongLogin();
    EXPECT_FALSE(state.value("block").toBool());
    EXPECT_EQ(state.value("attemptsLeft").toInt(), 2);
    state = wrongLogin();
    EXPECT_FALSE(state.value("block").toBool());
    EXPECT_EQ(state.value("attemptsLeft").toInt(), 1);
    state = wrongLogin();
    EXPECT_TRUE(state.value("block").toBool()) << backend.output();
    EXPECT_EQ(state.value("attemptsLeft").toInt(), 0);
    EXPECT_EQ(controller.loginUser("guest1", "Secret-1").value("extendedStatus").toInt(), um::kUserBlocked);

    UserListModel& users = *controller.users();
    const QString id = users.getIdOfUserName("guest1");
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(controller.unlockUser(id).value("status").toBool()) << backend.output();
    common::UniqueID uuid;
    uuid.set_uuid(id.toStdString());
    common::GenericResponse userReply;
    ASSERT_TRUE(client->GetASpecificUser(uuid, &userReply));
    um::User stored;
    ASSERT_TRUE(userReply.data().UnpackTo(&stored));
    EXPECT_FALSE(stored.is_blocked());
    EXPECT_FALSE(stored.is_locked());

    state = wrongLogin();
    EXPECT_FALSE(state.value("block").toBool());
    EXPECT_EQ(state.value("attemptsLeft").toInt(), 2);
    EXPECT_TRUE(controller.loginUser("guest1", "Secret-1").value("status").toBool()) << backend.output();
}

// A role another client creates after the lists were read is listed once the role page reads
// them again, and a user and a role made elsewhere are there at the next log-in.
TEST_F(UserListsLedgerd, RolesAndUsersMadeElsewhereAreListedOnTheNextReadAndLogIn) {
    ASSERT_NO_FATAL_FAILURE(createUser("first", "First User"));
    UserMangementController controller(nullptr, nullptr, client, nullptr);
    RoleListModel& roles = *controller.roles();
    ASSERT_NO_FATAL_FAILURE(createRole("Made elsewhere"));
    EXPECT_LT(roles.getIndexOfRoleByName("Made elsewhere"), 0);
    controller.refreshRoleList();
    EXPECT_GE(roles.getIndexOfRoleByName("Made elsewhere"), 0) << backend.output();

    ASSERT_NO_FATAL_FAILURE(createRole("Made later"));
    ASSERT_NO_FATAL_FAILURE(createUser("second", "Second User"));
    ASSERT_TRUE(controller.loginUser("first", "Secret-1").value("status").toBool()) << backend.output();
    EXPECT_GE(roles.getIndexOfRoleByName("Made later"), 0);
    EXPECT_GE(controller.users()->getIndexOfUserName("second"), 0);
    EXPECT_EQ(controller.currentUserAdapter(),
              controller.users()->adapterAt(controller.users()->getIndexOfUser(controller.currentUserUuid())));
}

// A refused log-in is written into the backend's trail as the user's where a user holds the typed
// name; a name no user holds (a password typed into the name's field, a name of 3 MiB) is written
// as an unknown user name, in an entry the trail lists and reads back.
TEST_F(UserListsLedgerd, ARefusedLogInKeepsNoNameNoUserHolds) {
    ASSERT_NO_FATAL_FAILURE(createUser("tech1", "Tom Tech"));
    auto trail = std::make_shared<AuditTrailManagementServiceClient>(backend.target());
    UserMangementController controller(nullptr, trail, client, nullptr);
    controller.setAuditTrailEnabled(true);
    const QString huge(3 * 1024 * 1024, 'n');
    const struct {
        QString typed;
        bool held;
    } cases[] = {{"tech1", true}, {"Tr0ub4dor.and.3", false}, {huge, false}};
    for (const auto& c : cases) EXPECT_FALSE(controller.loginUser(c.typed, "Geheim#42").value("status").toBool());

    at::AuditTrailFilters all;
    all.set_datato("2999-01-01T00:00:00+0000");
    at::UniqueAuditTrailListResponse listed;
    ASSERT_TRUE(trail->GetFilterAuditTrails(all, &listed));
    ASSERT_EQ(listed.uniqueaudittrail_size(), 3) << backend.output();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        common::UniqueID id;
        id.set_uuid(listed.uniqueaudittrail(i).uuid());
        at::AuditTrailResponse read;
        ASSERT_TRUE(trail->GetASpecificAuditTrail(id, &read)) << "every entry reads back in one reply";
        ASSERT_TRUE(read.status().successfull());
        const at::AuditTrail& entry = read.audittrail();
        std::map<std::string, std::string> details;
        for (const auto& pair : entry.detailslist().detailskeyvaluelist()) details[pair.key()] = pair.value();
        EXPECT_EQ(details["Status"], "failed");
        EXPECT_EQ(details["User ID"], cases[i].held ? "tech1" : "unknown user name");
        EXPECT_EQ(entry.user_name(), cases[i].held ? "Tom Tech" : "");
        const std::string text = entry.ShortDebugString();
        EXPECT_EQ(text.find("Geheim#42"), std::string::npos);
        if (!cases[i].held) EXPECT_EQ(text.find(cases[i].typed.left(64).toStdString()), std::string::npos);
    }
}
