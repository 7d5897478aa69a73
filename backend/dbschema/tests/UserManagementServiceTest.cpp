// The user management over a real loopback channel on a database built by the schema steps.
#include "UserManagementFixture.h"

#include <functional>
#include <regex>

#include "constants/NameLimits.h"
#include "dblayer/ApplicationSettingsManagement.h"
#include "dbschema/LookupIndexes.h"
#include "entities/UserManagement.h"
#include "orm/Dao.h"
#include "usermanagement/PasswordHash.h"
#include "usermanagement/StoredUserManagementSetting.h"
#include "utils/Sha2Hash.h"

using namespace korvane;
using namespace korvane::usermanagement;
using namespace korvane::usermanagement::test;
using RequestStatus = proto::korvane::ds::status::RequestStatus;

namespace {

// The password most tests give their users. It passes the default password rules, as createUser
// with it is expected to work, while "abc" is refused further down. Its text also appears
// literally in the log-in table, so a change here has to be made there too, or the rows that
// expect the right password would send a wrong one.
const std::string PASSWORD = "Secret-1";

// Wraps an identifier without looking at it, so tests can pass braced ids, the unbraced constants,
// or text that is no UUID at all and leave the judgement to the code under test.
common::UniqueID idOf(const std::string& uuid) {
    common::UniqueID id;
    id.set_uuid(uuid);
    return id;
}

// Adds short forms of the calls these tests repeat. The reading helpers send a request over the
// channel, unpack the Any in the reply and hand back the plain message or number. They check the
// unpacking with EXPECT, so after a failed read the test goes on with a default message, and a
// count of 0 or an empty list may then be the echo of that failure. The writing helpers return the
// status code alone; a test that needs the text or the new ids makes the call itself.
class UserManagement : public UserManagementDb {
protected:
    // Reads the current version of a role, permissions included. UnpackTo is false when the Any
    // holds another message type, which makes it the check that the reply carried a role at all.
    um::Role role(const std::string& itemId) {
        const auto reply = call<common::UniqueID, common::GenericResponse>(&Stub::GetASpecificRole, idOf(itemId));
        um::Role stored;
        EXPECT_TRUE(reply.data().UnpackTo(&stored));
        return stored;
    }
    // Asks the service which permissions a user ends up with through its role, so a change to the
    // role or to the user's link to it shows here. It expects a successful read; the cases where
    // the read fails make the call themselves.
    std::vector<std::string> permissionNamesOf(const std::string& userId) {
        const auto reply =
            call<common::UniqueID, common::GenericResponse>(&Stub::GetAllPermisionsOfASpecificUser, idOf(userId));
        um::PermissionList list;
        EXPECT_TRUE(reply.data().UnpackTo(&list));
        std::vector<std::string> names;
        for (const auto& p : list.permissions()) names.push_back(p.name());
        return names;
    }
    // Returns the service's own count of failed log-ins. The count is not a plain total: a success
    // or an administrator's unblock brings it back to 0, and it stops at 10.
    int failedAttempts(const std::string& userId) {
        const auto reply = call<common::UniqueID, common::GenericResponse>(&Stub::GetFailedAttempts, idOf(userId));
        um::LoginFailedAttempts attempts;
        EXPECT_TRUE(reply.data().UnpackTo(&attempts));
        return attempts.failed_attempts();
    }
    // Reads the stored rules, changes two fields and sends the whole policy back. Starting from
    // the stored message keeps its header, whose ids tell the service which policy is updated; a
    // message built from nothing would lack them. The policy's type has to match the message
    // packed into it, as the service and the layer refuse a mismatch.
    StatusCode setRegistrationRules(const std::string& max, const std::string& after) {
        const auto reply = call<google::protobuf::Empty, common::GenericResponse>(&Stub::GetRegistrationRulesPolicy,
                                                                                  google::protobuf::Empty());
        um::RegistrationRulesPolicy rules;
        EXPECT_TRUE(reply.data().UnpackTo(&rules));
        rules.set_max_failed_login_attempts(max);
        rules.set_after_max_failed_login_attempts(after);
        um::Policy policy;
        policy.set_type(um::kRegistrationRulesPolicy);
        policy.mutable_policy()->PackFrom(rules);
        return codeOf(call<um::Policy, common::CreateUpateResponse>(&Stub::UpdatePolicy, policy).status());
    }
    // Sends the new credentials inside a GenericRequest, because the request has to name two
    // people: the user whose password changes, by login in the packed data, and the acting user,
    // by id beside it. Passing the same person for both is how a test lets a user change its own
    // password.
    StatusCode changePassword(const std::string& name, const std::string& password, const std::string& actingUser) {
        passwords.insert(password);
        um::UserCredentials credentials;
        credentials.set_username(name);
        credentials.set_password_plantext(password);
        common::GenericRequest request;
        request.set_user_uuid(actingUser);
        request.mutable_data()->PackFrom(credentials);
        return codeOf(call<common::GenericRequest, RequestStatus>(&Stub::ChangePassword, request));
    }
    // Creates a role on behalf of actingUser, who travels in the header's edited-by field. The
    // permissions are id and name pairs sent as given, so a test can pair a stored name with an
    // unknown id and see which of the two the service goes by.
    StatusCode createRole(const std::string& name, const std::string& actingUser,
                          const std::vector<std::pair<std::string, std::string>>& permissions = {}) {
        um::Role role;
        role.mutable_header()->set_name(name);
        role.mutable_header()->set_editedbyuseruuid(actingUser);
        for (const auto& [id, permissionName] : permissions) {
            auto& p = *role.add_permissions();
            p.set_uuid(id);
            p.set_name(permissionName);
        }
        return codeOf(call<um::Role, common::CreateUpateResponse>(&Stub::CreateRole, role).status());
    }
};

TEST_F(UserManagement, FreshDatabaseHoldsTheDefaultsAfterThePermissionSteps) {
    // The number of permissions per predefined role once all schema steps have run. The
    // administrator holds all 14 stored permissions, which the count on t_permission below
    // confirms, and the guest none. A step that adds a permission has to move these numbers and
    // that count together.
    const struct {
        const std::string& id;
        int permissions;
    } roles[] = {{constants::ROLE_ADMIN_ID, 14},        {constants::ROLE_LAB_MANAGER_ID, 11},
                 {constants::ROLE_LAB_TECHNICIAN_ID, 5}, {constants::ROLE_AUDIT_TRAIL_ID, 1},
                 {constants::ROLE_GUEST_ID, 0}};
    for (const auto& r : roles) EXPECT_EQ(role(r.id).permissions_size(), r.permissions) << r.id;
    const um::Role labManager = role(constants::ROLE_LAB_MANAGER_ID);
    // The count of 11 alone would not show which permissions the lab manager lacks, so this one is
    // looked for by name.
    for (const auto& p : labManager.permissions()) {
        EXPECT_NE(p.name(), constants::PERMISSION_SENSOR_MANAGER_API_NAME);
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM t_permission"), "14");
    // Five versions for five roles: the steps that changed permissions left no second version of a
    // role behind.
    EXPECT_EQ(scalar("SELECT count(*) FROM t_role_version"), "5");

    const um::User defaultUser = user(constants::DEFAULT_USER_ID);
    // The built-in user exists but cannot log in, being both blocked and locked.
    EXPECT_TRUE(defaultUser.is_predefined() && defaultUser.is_blocked() && defaultUser.is_locked());
    EXPECT_FALSE(defaultUser.has_password_hash());
    // The stored form is algorithm, iteration count and hash, parted by dollar signs, which the
    // pattern escapes because a bare $ means the end of the text. 128 hex digits are the 64 bytes
    // of a SHA-512 result. The query needs no WHERE, since a fresh database has a single user
    // version.
    EXPECT_TRUE(std::regex_match(scalar("SELECT password_hash FROM t_user_version"),
                                 std::regex("pbkdf2-sha512\\$210000\\$[0-9a-f]{128}")));
    // 32 hex digits make a salt of 16 bytes.
    EXPECT_TRUE(std::regex_match(scalar("SELECT password_salt FROM t_user_version"), std::regex("[0-9a-f]{32}")));

    const auto hierarchy = call<google::protobuf::Empty, common::GenericResponse>(&Stub::GetPermissionHierarchy,
                                                                                  google::protobuf::Empty());
    um::PermissionGroupList groups;
    ASSERT_TRUE(hierarchy.data().UnpackTo(&groups));
    EXPECT_EQ(groups.permission_groups_size(), 4);
}

TEST_F(UserManagement, RecordsRoundTripWithBracedIdentifiers) {
    // Writes through the ORM and reads the raw column, to pin the stored form of an id: QUuid's
    // text with braces, 38 characters. The tests compare ids as text in SQL, so an id stored
    // without braces would simply not be found by them.
    const QUuid id = QUuid::createUuid();
    Permission permission(id);
    permission.setname("Round trip");
    ASSERT_FALSE(orm::insert(permission, &db).isValid());
    EXPECT_EQ(scalar("SELECT Permission_id FROM t_permission WHERE name = 'Round trip'"), id.toString().toStdString());
    Permission back(id);
    ASSERT_FALSE(orm::fetch_by_id(back, &db).isValid());
    EXPECT_EQ(back.getname(), "Round trip");

    const std::string userId = createUser("roundtrip", PASSWORD);
    // Parsing an id and printing it again gives QUuid's standard form, so equality shows that the
    // service already answered in that form.
    EXPECT_EQ(userId, QUuid::fromString(QString::fromStdString(userId)).toString().toStdString());
    // Position 1 and length 36 cut the braces off the 38 characters.
    const um::User stored = user(userId.substr(1, 36));  // unbraced form is accepted
    EXPECT_EQ(stored.header().name(), "roundtrip");
    EXPECT_EQ(stored.header().version(), "1");
    // The constants hold the ids without braces while replies carry them with braces, hence the
    // added ones. The user was created with a role item, and the reply names that item together
    // with the role version it was linked to.
    EXPECT_EQ(stored.role_uuid().itemuuid(), "{" + constants::ROLE_ADMIN_ID + "}");
    EXPECT_EQ(stored.role_uuid().versionuuid(), "{" + constants::ROLE_ADMIN_VERSION_ID + "}");
    EXPECT_TRUE(stored.is_active());
}

TEST_F(UserManagement, LogInChecksInOrderAndRecordsEachOutcome) {
    // The rows show the order of the checks. All but the last two send a state or a password that
    // is refused, and where several grounds hold the first one is reported: "blockedlocked" is
    // both blocked and locked and answers blocked.
    const struct {
        const char* name;
        bool active, blocked, locked;
        const char* password;
        StatusCode code;
        const char* recorded;  // newest event, empty for none
    } cases[] = {
        {"inactive", false, false, false, "Secret-1", um::kUserIsNotActive, "LoginFailure:UserIsNotActive"},
        {"blockedlocked", true, true, true, "Secret-1", um::kUserBlocked, "LoginFailure:UserBlocked"},
        {"locked", true, false, true, "Secret-1", um::kUserLocked, "LoginFailure:UserLocked"},
        {"wrong", true, false, false, "Secret-9", um::kInvalidCredentials, "LoginFailure:PasswordIncorrect"},
        {"right", true, false, false, "Secret-1", um::kOk, "LoginSuccess:"},
        {"emptypassword", true, false, false, "", um::kErrorDb, "PasswordChange:"},
    };
    // Each row has its own user, so failures of one row do not count against the next. The event
    // text is the type, a colon and the details. In the last row the newest event is still the
    // password change written when the user was created, which shows that this log-in left no
    // event.
    for (const auto& c : cases) {
        const std::string id = createUser(c.name, PASSWORD);
        um::User changed = user(id);
        changed.set_is_active(c.active);
        changed.set_is_blocked(c.blocked);
        changed.set_is_locked(c.locked);
        ASSERT_EQ(update(changed), um::kOk);
        EXPECT_EQ(login(c.name, c.password), c.code) << c.name;
        EXPECT_EQ(eventDetails(id).front(), c.recorded) << c.name;
    }
    EXPECT_EQ(login("nobody", PASSWORD), um::kNotFound) << "an unknown user, as one an import removed";
    EXPECT_EQ(scalar("SELECT count(*) FROM t_user_auth_logs WHERE event_type LIKE 'Login%' AND details = ''"), "1");

    um::UserCredentials credentials;
    credentials.set_username("blockedlocked");
    credentials.set_password_plantext(PASSWORD);
    // AuthenticateUser is a separate call from the log-in that writes events, and it has to give
    // the same answers for the same user state.
    EXPECT_EQ(codeOf((call<um::UserCredentials, RequestStatus>(&Stub::AuthenticateUser, credentials))), um::kUserBlocked);
    credentials.set_username("right");
    EXPECT_EQ(codeOf((call<um::UserCredentials, RequestStatus>(&Stub::AuthenticateUser, credentials))), um::kOk);
    // A newly created user has exactly one event, from setting its first password. Other tests
    // rely on this when they take a log of size 1 to mean that nothing was added.
    EXPECT_EQ(eventDetails(createUser("authonly", PASSWORD)).size(), 1u);
}

TEST_F(UserManagement, ALogInWhoseEventCannotBeStoredAnswersErrorDb) {
    createUser("unrecorded", PASSWORD);
    QSqlQuery q(db);
    // The savepoint lets the test undo the trigger and go on. In PostgreSQL creating functions and
    // triggers is transactional, so rolling back to it removes both, and it also clears the
    // aborted state that a failed statement leaves in a transaction.
    ASSERT_TRUE(q.exec("SAVEPOINT unrecorded"));
    ASSERT_TRUE(q.exec("CREATE FUNCTION refuse_log() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                       "LANGUAGE plpgsql"));
    // The trigger makes the insert of the event fail while the checks before it work as usual, so
    // the password is right and the missing record is the sole ground for the refusal.
    ASSERT_TRUE(q.exec("CREATE TRIGGER refuse_log BEFORE INSERT ON t_user_auth_logs FOR EACH ROW "
                       "EXECUTE FUNCTION refuse_log()"));
    EXPECT_EQ(login("unrecorded", PASSWORD), um::kErrorDb);
    ASSERT_TRUE(q.exec("ROLLBACK TO SAVEPOINT unrecorded"));
    // The same credentials work once the trigger is gone, so the refusal came from the failed
    // record. A log-in that cannot be recorded must not be answered as a success.
    EXPECT_EQ(login("unrecorded", PASSWORD), um::kOk);
}

// The pause runs from the failed password that reached the limit: log-ins refused while locked
// are recorded but neither count as failed passwords nor move the end of the pause.
TEST_F(UserManagement, SixtySecondLockOutRunsFromTheThirdWrongPasswordDespiteAttemptsWhileLocked) {
    const std::string id = createUser("pauser", PASSWORD);
    // The three failures fall at 0, 10 and 20 seconds. Spacing them out tells a pause that starts
    // at the third failure from one that starts at the first: the latter would end 40 seconds
    // after the third, inside the loop below.
    for (int i = 0; i < 3; ++i) {
        if (i > 0) now += std::chrono::seconds(10);
        EXPECT_EQ(login("pauser", "Wrong-1"), um::kInvalidCredentials);
    }
    EXPECT_EQ(failedAttempts(id), 3);
    const auto thirdFailure = now;
    // Tries at 10, 20, 30, 40 and 50 seconds into the pause. Those at 20 and 40 use the right
    // password and the others a wrong one, and all get the same answer, so the lock is decided
    // before the password is looked at and a locked-out caller does not learn whether it was
    // right.
    for (int second = 10; second < 60; second += 10) {
        now = thirdFailure + std::chrono::seconds(second);
        EXPECT_EQ(login("pauser", second % 20 == 0 ? PASSWORD : "Wrong-1"), um::kUserLocked) << second;
        EXPECT_EQ(eventDetails(id).front(), "LoginFailure:UserLocked") << second;
        EXPECT_EQ(failedAttempts(id), 3) << second;
    }
    // More refusals while locked than the ten newest events hold.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(login("pauser", PASSWORD), um::kUserLocked);
    // With the five tries above, 15 refusals now follow the third failure, more than ten. A count
    // taken from the ten newest events of any type would have lost the three failures and ended
    // the pause early; 3 shows that the refusals do not push them out.
    EXPECT_EQ(failedAttempts(id), 3);
    // The end is inclusive: at exactly 60 seconds the right password works again, and the success
    // brings the count back to 0.
    now = thirdFailure + std::chrono::seconds(60);
    EXPECT_EQ(login("pauser", PASSWORD), um::kOk);
    EXPECT_EQ(failedAttempts(id), 0);

    // A wrong password once the pause is over counts again and locks at once.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(login("pauser", "Wrong-1"), um::kInvalidCredentials);
    // At 59 seconds the lock still holds and at 60 it is over, which pins the border from both
    // sides. The wrong password at 60 is therefore checked again and answers invalid credentials.
    // No success came in between, so the earlier three failures still stand and the next try meets
    // a new lock.
    now += std::chrono::seconds(59);
    EXPECT_EQ(login("pauser", PASSWORD), um::kUserLocked);
    now += std::chrono::seconds(1);
    EXPECT_EQ(login("pauser", "Wrong-1"), um::kInvalidCredentials);
    EXPECT_EQ(login("pauser", PASSWORD), um::kUserLocked);
}

// The pause runs on real time and failures count in the order made, whatever the wall clock
// does: set back or forward during a pause, set back after a success, or a backend restarted
// during a pause (which may place the failure from its stored time, but never further back
// than the pause, nor ahead of now).
TEST_F(UserManagement, APauseLastsItsRealSecondsAndFailuresCountInTheOrderMadeWhateverTheClockDoes) {
    using std::chrono::hours;
    using std::chrono::seconds;
    // Three failures reach the limit of the default rules, and of the block rule set near the end
    // of this test.
    const auto pausedAfterThreeFailures = [&](const std::string& name) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(login(name, "Wrong-1"), um::kInvalidCredentials) << name;
    };
    // Makes a log-in with the right password and reads the remaining seconds from the extended
    // status of the refusal. This is no neutral look: once the pause is over the call succeeds,
    // returns 0 and clears the failures, so a test cannot ask a second time and expect the same
    // state.
    const auto pauseLeft = [&](const std::string& name) -> std::int64_t {
        um::UserCredentials credentials;
        credentials.set_username(name);
        credentials.set_password_plantext(PASSWORD);
        const auto reply = call<um::UserCredentials, RequestStatus>(&Stub::AuthenticateUserAndLoginAuthLogs, credentials);
        if (codeOf(reply) == um::kOk) return 0;
        EXPECT_EQ(codeOf(reply), um::kUserLocked) << name;
        um::ExtendedStatus extended;
        EXPECT_TRUE(reply.extended_status().UnpackTo(&extended));
        return extended.pause_seconds_left();
    };
    // Replaces the manager, host and stub but keeps the layer, the setting and the test's clocks.
    // What the old manager held in memory is gone, so the new one has to work from the database.
    // The order matters: the old host is stopped before its replacement is assigned, and the stub
    // is made last because it needs the address of the initialized host. The lambdas read the
    // clocks at each call, so later changes of now reach the new manager.
    const auto restartBackend = [&] {
        manager = std::make_shared<UsermanagementManager>(
            layer, std::make_shared<tessaro::projectconfig::UserManagementConfig>(), setting, [this] { return now; },
            [this] { return steadyNow(); });
        host->uninitialize();
        host = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"User management test"});
        host->addService(std::make_shared<gRPC::UsermanagementServiceImpl>(manager, true));
        ASSERT_TRUE(host->initialize());
        stub = ::grpc::korvane::usermanagement::UserManagementService::NewStub(
            utils::grpc::makeClientChannel(host->address()));
    };
    // One thing that happens to the clock or the backend during a pause, with the seconds that
    // must then be left.
    struct Case {
        const char* name;
        std::function<void()> during;  // 12 s into the pause
        std::int64_t left;             // the pause's seconds left then
    };
    // Without a restart 60 - 12 = 48 seconds are left whatever the wall clock shows. After a
    // restart the failure is placed from its stored wall time. With the clock set back an hour
    // that time lies in the future, so it is taken as now and the whole 60 seconds run again. With
    // the clock set forward the failure looks more than an hour old, so the pause is over and 0
    // are left.
    const std::vector<Case> cases{
        {"steady", [] {}, 48},
        {"back", [&] { setClock(-hours(1)); }, 48},
        {"forward", [&] { setClock(hours(1)); }, 48},
        {"restart", [&] { restartBackend(); }, 48},
        {"back-restart", [&] { setClock(-hours(1)); restartBackend(); }, 60},  // at most the whole pause
        {"forward-restart", [&] { setClock(hours(1)); restartBackend(); }, 0},
    };
    for (const auto& c : cases) {
        createUser(c.name, PASSWORD);
        pausedAfterThreeFailures(c.name);
        now += seconds(12);
        c.during();
        EXPECT_EQ(pauseLeft(c.name), c.left) << c.name;
        // With 0 left the call above has already logged the user in, so there is no end of the
        // pause to look for.
        if (c.left == 0) continue;
        // Goes to one second before the expected end and then to the end. For 48 that is 47 more
        // seconds with 1 left, then 0, which shows that the seconds told to the user are those
        // that really pass.
        now += seconds(c.left - 1);
        EXPECT_EQ(pauseLeft(c.name), 1) << c.name;
        now += seconds(1);
        EXPECT_EQ(pauseLeft(c.name), 0) << c.name;
    }

    // Failures made after a success, with the clock set back before them, still count: the
    // pause and the block come from the failures in the order made.
    createUser("after-success", PASSWORD);
    EXPECT_EQ(login("after-success", PASSWORD), um::kOk);
    // The failures made after this carry earlier wall times than the success before them. Sorted
    // by stored time, the success would come last and clear them, and neither the pause nor the
    // block would follow.
    setClock(-hours(1));
    pausedAfterThreeFailures("after-success");
    // The clock has not moved since the third failure, so the whole pause is left.
    EXPECT_EQ(pauseLeft("after-success"), 60);
    // Changes the outcome of the third failure from a pause to a block. The order of events has to
    // decide for both rules, so the same sequence is run again for another user.
    ASSERT_EQ(setRegistrationRules("3", "USER_BLOCKED"), um::kOk);
    const std::string blocked = createUser("blocked-after-success", PASSWORD);
    EXPECT_EQ(login("blocked-after-success", PASSWORD), um::kOk);
    setClock(-hours(1));
    pausedAfterThreeFailures("blocked-after-success");
    EXPECT_TRUE(user(blocked).is_blocked());
    EXPECT_EQ(login("blocked-after-success", PASSWORD), um::kUserBlocked);
}

// An approver must be in good standing, off a temporary password and hold one of the asked
// permissions, whether user management is on or off; a wrong password counts as at log-in.
TEST_F(UserManagement, ApproversAreCheckedAndTheirWrongPasswordsLockThemOut) {
    // Asks for an approval and returns its code. It also checks on each call that the success flag
    // agrees with the code, so a refusal can never pass as an approval for a caller who looks at
    // the flag alone.
    const auto approve = [&](const std::string& name, const std::string& password,
                             std::vector<std::string> permissions) {
        passwords.insert(password);
        um::ApproverCredentials request;
        request.mutable_credentials()->set_username(name);
        request.mutable_credentials()->set_password_plantext(password);
        for (const auto& p : permissions) request.add_permission_names(p);
        const auto reply = call<um::ApproverCredentials, RequestStatus>(&Stub::AuthenticateApprover, request);
        EXPECT_EQ(reply.successfull(), codeOf(reply) == um::kOk);
        return codeOf(reply);
    };
    const std::string admin = createUser("approver", PASSWORD);
    createUser("guest", PASSWORD, constants::ROLE_GUEST_ID);
    const std::string tech = createUser("tech", PASSWORD, constants::ROLE_LAB_TECHNICIAN_ID);
    // The two users get their state through an update, since createUser makes them in good
    // standing. A locked user and one with a temporary password each have their own answer below.
    const std::string locked = createUser("locked", PASSWORD);
    const std::string temporary = createUser("temporary", PASSWORD);
    um::User changed = user(locked);
    changed.set_is_locked(true);
    ASSERT_EQ(update(changed), um::kOk);
    changed = user(temporary);
    changed.set_has_to_change_password(true);
    ASSERT_EQ(update(changed), um::kOk);
    const std::vector<std::string> reset{constants::PERMISSION_SERVICE_RESET_NAME};
    const std::vector<std::string> import{constants::PERMISSION_DATA_SYSTEM_IMPORT_NAME};
    // The table must hold for both values of the setting. Switching user management off frees
    // ordinary calls from the permission check, but an approver still has to prove identity and
    // permission.
    for (const bool on : {false, true}) {
        setting->value = on;
        EXPECT_EQ(approve("approver", PASSWORD, reset), um::kOk);
        EXPECT_EQ(approve("approver", PASSWORD, import), um::kOk);
        EXPECT_EQ(approve("guest", PASSWORD, reset), um::kInvalidPermission);
        // The lab technician has five permissions but not this one, so holding some permission is
        // not enough. The guest above has none.
        EXPECT_EQ(approve("tech", PASSWORD, import), um::kInvalidPermission);
        EXPECT_EQ(approve("locked", PASSWORD, reset), um::kUserLocked);
        EXPECT_EQ(approve("temporary", PASSWORD, reset), um::KUserHasToChangePassword);
        EXPECT_EQ(approve("nobody", PASSWORD, reset), um::kNotFound);
        EXPECT_EQ(approve("approver", "", reset), um::kInvalidInput);
    }
    // The log still holds just the event from the creation of the user: neither the granted
    // approvals of the administrator nor the refused ones of the technician added to it.
    EXPECT_EQ(eventDetails(tech).size(), 1u);  // approvals record no log-in
    EXPECT_EQ(eventDetails(admin).size(), 1u);

    // Failures made while approving go into the same count as failed log-ins. Three of them lock
    // both ways in, as the next lines show; otherwise the approval call would allow guessing past
    // the limit.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(approve("approver", "Wrong-1", reset), um::kInvalidCredentials);
    EXPECT_EQ(failedAttempts(admin), 3);
    EXPECT_EQ(approve("approver", PASSWORD, reset), um::kUserLocked);
    EXPECT_EQ(login("approver", PASSWORD), um::kUserLocked);
}

// A NUL would cut the driver's statement; it is refused before the database, and the reply names
// the field instead of carrying SQL.
TEST_F(UserManagement, TextsWithANulAreRefusedWithoutSqlInTheReply) {
    // The length has to be given. Built from the literal alone, the string would end at the NUL
    // and hold just "a", and the test would prove nothing.
    const std::string nul("a\0b", 3);
    const std::string usersBefore = scalar("SELECT count(*) FROM t_user");
    for (const char* field : {"header.name", "email", "fullname"}) {
        passwords.insert(PASSWORD);
        um::User request;
        // When another field is the one under test the user gets an ordinary name made from that
        // field, such as "nulemail", so the request has one fault and the reply can name just that
        // field.
        request.mutable_header()->set_name(std::string(field) == "header.name" ? nul : "nul" + std::string(field));
        if (std::string(field) == "email") request.set_email(nul);
        if (std::string(field) == "fullname") request.set_fullname(nul);
        request.mutable_role_uuid()->set_itemuuid(constants::ROLE_ADMIN_ID);
        request.set_password_plantext(PASSWORD);
        const auto reply = call<um::User, common::CreateUpateResponse>(&Stub::CreateUser, request);
        EXPECT_FALSE(reply.status().successfull()) << field;
        EXPECT_EQ(reply.status().error().text(), "Text field \"" + std::string(field) + "\" holds a NUL character");
        // Searches the printed form of the whole reply and not the error text alone, so SQL
        // carried in the debug info or in any other field is found as well.
        const std::string wire = reply.DebugString();
        for (const char* sql : {"EXECUTE", "qpsqlpstmt", "INSERT", "SELECT"}) {
            EXPECT_EQ(wire.find(sql), std::string::npos) << field << ": " << wire;
        }
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM t_user"), usersBefore);
    um::UserCredentials credentials;
    credentials.set_username(nul);
    credentials.set_password_plantext(PASSWORD);
    // The log-in takes its user name from the caller too, so it has to refuse the NUL as the
    // creation does.
    EXPECT_FALSE((call<um::UserCredentials, RequestStatus>(&Stub::AuthenticateUserAndLoginAuthLogs, credentials)).successfull());
}

TEST_F(UserManagement, UserBlockedRuleBlocksAndAnAdministratorsUnblockLetsTheRightPasswordIn) {
    const std::string admin = createUser("admin", PASSWORD);
    const std::string id = createUser("blockme", "Other-2");
    ASSERT_EQ(setRegistrationRules("2", "USER_BLOCKED"), um::kOk);
    EXPECT_EQ(login("blockme", "Wrong-1"), um::kInvalidCredentials);
    EXPECT_FALSE(user(id).is_blocked());
    // The second failure reaches the limit of 2 and blocks the user, yet the answer is still
    // invalid credentials. The block is reported from the next try on, even with the right
    // password.
    EXPECT_EQ(login("blockme", "Wrong-1"), um::kInvalidCredentials);
    EXPECT_TRUE(user(id).is_blocked());
    EXPECT_EQ(login("blockme", "Other-2"), um::kUserBlocked);

    // Acting users are checked when the setting is on, so it is switched on before the two updates
    // that differ in nothing but who sends them.
    setting->value = true;
    // One prepared request serves both updates: the refused one stores nothing, so the version it
    // was read from is still current for the administrator's.
    um::User unblocked = user(id);
    unblocked.set_is_blocked(false);
    EXPECT_EQ(update(unblocked, id), um::kInvalidUser);  // a blocked user cannot unblock itself
    EXPECT_EQ(update(unblocked, admin), um::kOk);
    // The failed log-ins that blocked the user count no more: one wrong password does not block
    // it again.
    EXPECT_EQ(failedAttempts(id), 0);
    EXPECT_EQ(login("blockme", "Wrong-1"), um::kInvalidCredentials);
    EXPECT_FALSE(user(id).is_blocked());
    // One failure after the unblock counts as 1 of 2. Had the old two stayed in the count, this
    // would be the third and the user would be blocked again.
    EXPECT_EQ(failedAttempts(id), 1);
    EXPECT_EQ(login("blockme", "Other-2"), um::kOk);
}

// A user's login and a role's name are the ones they were created with: a request renaming
// either is refused with its reason and changes nothing.
TEST_F(UserManagement, RenamesOfAUserOrARoleAreRefusedWithTheirReason) {
    const std::string id = createUser("keepname", PASSWORD);
    um::User renamed = user(id);
    renamed.mutable_header()->set_name("othername");
    // The request also changes a field that may be changed. The full name must stay as it was,
    // which shows that the update is refused as a whole and not stored without the new name.
    renamed.set_fullname("Changed");
    common::CreateUpateResponse reply = call<um::User, common::CreateUpateResponse>(&Stub::UpdateUser, renamed);
    EXPECT_EQ(codeOf(reply.status()), um::kInvalidInput);
    EXPECT_EQ(reply.status().error().text(), "User name cannot be changed");
    EXPECT_EQ(user(id).header().name(), "keepname");
    EXPECT_NE(user(id).fullname(), "Changed");
    EXPECT_EQ(login("keepname", PASSWORD), um::kOk);

    ASSERT_EQ(createRole("Keep role", ""), um::kOk);
    const auto roles = call<google::protobuf::Empty, common::UniqueIDListResponse>(&Stub::GetAllRoles,
                                                                                   google::protobuf::Empty());
    // createRole returns just a code, so the id is found by reading the listed roles and comparing
    // names. The assertion after the loop stops the test here if the role is not listed, instead
    // of sending an update for a role that does not exist.
    std::string roleId;
    for (const auto& r : roles.uuids())
        if (role(r).header().name() == "Keep role") roleId = r;
    ASSERT_FALSE(roleId.empty());
    um::Role renamedRole = role(roleId);
    renamedRole.mutable_header()->set_name("Other role");
    reply = call<um::Role, common::CreateUpateResponse>(&Stub::UpdateRole, renamedRole);
    EXPECT_EQ(codeOf(reply.status()), um::kInvalidInput);
    EXPECT_EQ(reply.status().error().text(), "Role name cannot be changed");
    EXPECT_EQ(role(roleId).header().name(), "Keep role");
    // Still version 1: the refused update did not store a new version with the old name.
    EXPECT_EQ(role(roleId).header().version(), "1");
}

TEST_F(UserManagement, AnOlderHashIsUpgradedAtTheNextLogIn) {
    const std::string id = createUser("legacy", PASSWORD);
    const std::string version = user(id).header().itemversionuuid();
    // Puts the user back to the older form, a SHA-2 hash of password and salt joined, by writing
    // to the current version row. The service offers no way to store that form, so the row is
    // changed by SQL.
    QSqlQuery q(db);
    q.prepare("UPDATE t_user_version SET password_hash = ?, password_salt = ? WHERE User_version_id = ?");
    q.addBindValue(QString::fromStdString(utils::computeSha2Hex(PASSWORD + "nonce-salt")));
    q.addBindValue("nonce-salt");
    q.addBindValue(QString::fromStdString(version));
    ASSERT_TRUE(q.exec());
    // A wrong password must not trigger the upgrade. The plain password is needed to compute the
    // new hash, and a failed try would store the hash of the wrong one; the unchanged salt shows
    // that nothing was written.
    EXPECT_EQ(login("legacy", "Wrong-1"), um::kInvalidCredentials);
    EXPECT_EQ(scalar("SELECT password_salt FROM t_user_version WHERE User_version_id = ?", {QString::fromStdString(version)}),
              "nonce-salt");
    EXPECT_EQ(login("legacy", PASSWORD), um::kOk);
    const std::string hash =
        scalar("SELECT password_hash FROM t_user_version WHERE User_version_id = ?", {QString::fromStdString(version)});
    // rfind with position 0 can match at the start alone, so a result of 0 means that the hash
    // begins with the current algorithm and 210000 iterations.
    EXPECT_EQ(hash.rfind(PASSWORD_HASH_PREFIX + "210000$", 0), 0u);
    // This log-in is checked against the new hash and salt, so it shows that the two were stored
    // as a matching pair.
    EXPECT_EQ(login("legacy", PASSWORD), um::kOk);
}

TEST_F(UserManagement, ActingUserDecisionTable) {
    const std::string allowed = createUser("allowed", PASSWORD);
    const std::string guest = createUser("guest", PASSWORD, constants::ROLE_GUEST_ID);
    // Eight kinds of acting user, keyed by the words used in the table of expected answers.
    // whileOn.at throws for a key it lacks, so a new actor needs a row there too.
    std::map<std::string, std::string> actors{{"missing", QUuid::createUuid().toString().toStdString()},
                                              {"without permission", guest},
                                              {"with permission", allowed}};
    // Gives each user one fault and leaves the other three flags in good order, so a refusal can
    // come from that fault alone.
    for (const char* flag : {"inactive", "locked", "blocked", "temporary"}) {
        const std::string id = createUser(flag, PASSWORD);
        um::User changed = user(id);
        changed.set_is_active(std::string(flag) != "inactive");
        changed.set_is_locked(std::string(flag) == "locked");
        changed.set_is_blocked(std::string(flag) == "blocked");
        changed.set_has_to_change_password(std::string(flag) == "temporary");
        ASSERT_EQ(update(changed), um::kOk);
        actors[flag] = id;
    }
    // Locked out by three wrong passwords (the default rules: then a pause of 60 s).
    actors["locked out"] = createUser("lockedout", PASSWORD);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(login("lockedout", "Wrong-11"), um::kInvalidCredentials);
    EXPECT_EQ(login("lockedout", PASSWORD), um::kUserLocked);
    // A person who cannot stand as an acting user is answered invalid user, before permissions
    // matter. Invalid permission is left for a user in good standing who lacks the right.
    const std::map<std::string, StatusCode> whileOn{{"missing", um::kInvalidUser},
                                                    {"inactive", um::kInvalidUser},
                                                    {"locked", um::kInvalidUser},
                                                    {"blocked", um::kInvalidUser},
                                                    {"temporary", um::kInvalidUser},
                                                    {"locked out", um::kInvalidUser},
                                                    {"without permission", um::kInvalidPermission},
                                                    {"with permission", um::kOk}};
    int n = 0;
    // Three states of the setting: off, on and unreadable. With eight actors this makes 24 rounds.
    for (const std::optional<bool> value : {std::optional<bool>(false), std::optional<bool>(true), std::optional<bool>()}) {
        setting->value = value;
        for (const auto& [state, actor] : actors) {
            // Comparing an empty optional with false gives false, so the unreadable setting falls
            // to the strict table like the setting that is on. Testing the optional for truth
            // instead would turn this round and treat unreadable as off.
            const StatusCode expected = value == false ? um::kOk : whileOn.at(state);
            // Created roles stay in the database and an active role's name is taken, so the
            // counter gives each round a name of its own. Without it a second successful round
            // would fail on the name and not on the acting user.
            EXPECT_EQ(createRole("Role " + std::to_string(++n), actor), expected) << state;
            // Asks the same check directly for another permission, to show that the answer comes
            // from the acting user's state and not from the creation of roles.
            EXPECT_EQ(manager->actingUserCheck().check(actor, constants::PERMISSION_COMMUNICATION_NAME), expected);
        }
    }
    setting->value = true;
    // The guest role has no permission at all, yet a user may change its own password. The next
    // line tries the same on another user and is refused.
    EXPECT_EQ(changePassword("guest", "Guest-22", guest), um::kOk);  // the user itself
    EXPECT_EQ(changePassword("allowed", "Guest-22", guest), um::kInvalidPermission);
    // A temporary password is there to be changed by its user, who then stands again; the
    // lock-out ends with its pause.
    EXPECT_EQ(changePassword("temporary", "Temp-2345", actors["temporary"]), um::kOk);
    EXPECT_EQ(manager->actingUserCheck().check(actors["temporary"], constants::PERMISSION_COMMUNICATION_NAME), um::kOk);
    // The lock-out also bars the change of the user's own password, or a caller could use that
    // call to get round the pause. This differs from the temporary password above.
    EXPECT_EQ(changePassword("lockedout", "Lock-2345", actors["locked out"]), um::kInvalidUser);
    // One second past the 60 of the pause. The clock has stood still since the three failures, so
    // the pause held during the whole table.
    now += std::chrono::seconds(61);
    EXPECT_EQ(manager->actingUserCheck().check(actors["locked out"], constants::PERMISSION_COMMUNICATION_NAME), um::kOk);
}

TEST_F(UserManagement, RolesLinkStoredPermissionsOnlyAndNeverRenameThem) {
    // The name belongs to a stored permission but the id to none. The service goes by the id, so a
    // known name does not help.
    EXPECT_EQ(createRole("Stray", "", {{QUuid::createUuid().toString().toStdString(), "Start Cal"}}),
              um::kInvalidPermission);
    EXPECT_EQ(createRole("Stray", "", {{"not an id", "Start Cal"}}), um::kInvalidPermission);
    // Both refusals come before the role's row is stored, or leave none behind.
    EXPECT_EQ(scalar("SELECT count(*) FROM t_role WHERE role_name = 'Stray'"), "0");

    um::Role guest = role(constants::ROLE_GUEST_ID);
    auto& renamed = *guest.add_permissions();
    // This id is that of the stored permission "History", sent with another name. The link is made
    // by id and the name in the request is ignored, so a role update cannot rename a permission
    // that other roles share.
    renamed.set_uuid("{a6f2ee05-da43-456f-bc17-248ebcecbc3d}");
    renamed.set_name("Renamed History");
    EXPECT_EQ(codeOf((call<um::Role, common::CreateUpateResponse>(&Stub::UpdateRole, guest).status())), um::kOk);
    EXPECT_EQ(scalar("SELECT name FROM t_permission WHERE Permission_id = '{a6f2ee05-da43-456f-bc17-248ebcecbc3d}'"),
              "History");
    // Still 14, so the permission under its other name was not stored as a new one either.
    EXPECT_EQ(scalar("SELECT count(*) FROM t_permission"), "14");
    EXPECT_EQ(role(constants::ROLE_GUEST_ID).permissions(0).name(), "History");
    // The guest role had no permissions before, so the linked one is at index 0, and the update
    // shows as version 2.
    EXPECT_EQ(role(constants::ROLE_GUEST_ID).header().version(), "2");
}

TEST_F(UserManagement, ADeactivatedRoleGrantsNothing) {
    const std::string id = createUser("technician", PASSWORD, constants::ROLE_LAB_TECHNICIAN_ID);
    EXPECT_EQ(permissionNamesOf(id).size(), 5u);
    um::Role technician = role(constants::ROLE_LAB_TECHNICIAN_ID);
    // The user is left as it is and still linked to the role. The permissions vanish because the
    // role no longer counts, so deactivating a role takes effect for all its users without
    // touching them.
    EXPECT_TRUE((call<um::Role, RequestStatus>(&Stub::DeactivateRole, technician)).successfull());
    EXPECT_TRUE(permissionNamesOf(id).empty());
    setting->value = true;
    // The answer is invalid permission and not invalid user: the user itself is still in good
    // standing.
    EXPECT_EQ(manager->actingUserCheck().check(id, constants::PERMISSION_COMMUNICATION_NAME), um::kInvalidPermission);
}

// The user is read first: an identifier that names no user, or none at all, is a failed read;
// a user whose current version has no role holds no permission.
TEST_F(UserManagement, PermissionsOfAUserNeedTheUser) {
    const std::string roleless = createUser("roleless", PASSWORD);
    // Makes sure the user had permissions through its role, so the empty list after the link is
    // cut is the result of the cut.
    ASSERT_FALSE(permissionNamesOf(roleless).empty());
    QSqlQuery q(db);
    // Cuts the link in the stored version by SQL, as the role link is otherwise set when a user is
    // stored.
    ASSERT_TRUE(q.exec("UPDATE t_user_version SET relationship_with_role = NULL WHERE User_id = '" +
                       QString::fromStdString(roleless) + "'"));
    const struct {
        const char* what;
        std::string id;
        bool found;
    } cases[] = {
        {"unknown", QUuid::createUuid().toString().toStdString(), false},
        {"not a UUID", "not-a-uuid", false},
        {"empty", "", false},
        {"without a role", roleless, true},
    };
    for (const auto& c : cases) {
        const auto reply =
            call<common::UniqueID, common::GenericResponse>(&Stub::GetAllPermisionsOfASpecificUser, idOf(c.id));
        EXPECT_EQ(reply.status().successfull(), c.found) << c.what;
        um::PermissionList list;
        if (c.found) {
            ASSERT_TRUE(reply.data().UnpackTo(&list)) << c.what;
            EXPECT_EQ(list.permissions_size(), 0) << c.what;
            continue;
        }
        // An unknown id must not look like a user without permissions: it gives an error and no
        // data, while the user without a role gives a successful, empty list.
        EXPECT_EQ(reply.status().error().code(), 500) << c.what;
        EXPECT_EQ(reply.status().error().text(), "Db: Unknown Error. ") << c.what;
        EXPECT_FALSE(reply.has_data()) << c.what;
    }
}

// A user whose authentication log refers to it stays, and the refusal is told in the system's
// own words, not in the server's.
TEST_F(UserManagement, ARefusedDeleteKeepsTheUserAndSaysWhy) {
    const std::string id = createUser("logged", PASSWORD);
    ASSERT_EQ(login("logged", PASSWORD), um::kOk);
    // Counted before the deletion, because the user's versions are part of what it removes. The
    // same count afterwards shows that the rollback put back whatever had gone before the refusal.
    const std::string versions = scalar("SELECT count(*) FROM t_user_version");
    const auto refused = call<common::UniqueID, RequestStatus>(&Stub::DeleteUser, idOf(id));
    EXPECT_FALSE(refused.successfull());
    EXPECT_EQ(codeOf(refused), um::kErrorDb);
    EXPECT_EQ(refused.error().code(), 500);
    EXPECT_EQ(refused.error().text(), "Db: Statement Error. (Transaction failed: Rollback.)");
    // The debug info names the reason in general words. The server's own message would name tables
    // and constraints.
    EXPECT_EQ(refused.error().debuginfo(), "The user is referred to by its authentication log or audit trail.");
    // That this read works also shows that the transaction around the test is usable again, since
    // PostgreSQL refuses further statements after a failed one until it is rolled back to an
    // earlier point.
    EXPECT_EQ(user(id).header().name(), "logged");
    EXPECT_EQ(scalar("SELECT count(*) FROM t_user_version"), versions);
}

TEST_F(UserManagement, AWriteFailingAfterItsItemRowLeavesNothing) {
    // Starts from a stored user so that all other fields are valid, then gets new ids and a name
    // of its own. What remains wrong is the role version, which the version row refers to; the
    // item row goes in first and has to be taken back.
    um::User orphan = user(createUser("template", PASSWORD));
    const std::string itemId = QUuid::createUuid().toString().toStdString();
    orphan.mutable_header()->set_itemuuid(itemId);
    orphan.mutable_header()->set_itemversionuuid(QUuid::createUuid().toString().toStdString());
    orphan.mutable_header()->set_name("orphan");
    orphan.mutable_role_uuid()->set_versionuuid(QUuid::createUuid().toString().toStdString());  // no such role version
    common::CreateUpateResponse reply;
    // Calls the layer directly, because the service resolves the role itself and would not pass on
    // a role version that does not exist.
    layer->CreateUser(orphan, &reply);
    EXPECT_FALSE(reply.status().successfull());
    EXPECT_EQ(scalar("SELECT count(*) FROM t_user WHERE User_id = ?", {QString::fromStdString(itemId)}), "0");

    um::Role stray = role(constants::ROLE_GUEST_ID);
    stray.mutable_header()->set_itemuuid(QUuid::createUuid().toString().toStdString());
    stray.mutable_header()->set_itemversionuuid(QUuid::createUuid().toString().toStdString());
    // Here the last step fails: the role and its version are acceptable, and the link to a
    // permission that is not stored is not. Both counts must stay at 5.
    stray.add_permissions()->set_uuid(QUuid::createUuid().toString().toStdString());
    common::CreateUpateResponse roleReply;
    layer->CreateRole(stray, &roleReply);
    EXPECT_FALSE(roleReply.status().successfull());
    EXPECT_EQ(scalar("SELECT count(*) FROM t_role"), "5");
    EXPECT_EQ(scalar("SELECT count(*) FROM t_role_version"), "5");
}

TEST_F(UserManagement, UsersMovedToANewRoleVersionStillLogIn) {
    const std::string id = createUser("mover", PASSWORD, constants::ROLE_LAB_TECHNICIAN_ID);
    um::Role technician = role(constants::ROLE_LAB_TECHNICIAN_ID);
    // Takes the technician from five permissions to four, which the update stores as a new role
    // version.
    technician.mutable_permissions()->RemoveLast();
    const auto reply = call<um::Role, common::CreateUpateResponse>(&Stub::UpdateRole, technician);
    ASSERT_TRUE(reply.status().successfull());
    const um::User moved = user(id);
    // Users are linked to a version of a role, not to the role itself, so updating the role has to
    // give its users a new version as well. Otherwise they would keep the old five permissions.
    EXPECT_EQ(moved.role_uuid().versionuuid(), reply.itemversionuuidpair().versionuuid());
    EXPECT_EQ(moved.header().version(), "2");
    EXPECT_EQ(permissionNamesOf(id).size(), 4u);
    // The user's new version must carry the password hash and salt over, or everyone with the role
    // would be shut out by a change of permissions.
    EXPECT_EQ(login("mover", PASSWORD), um::kOk);
}

TEST_F(UserManagement, NewPasswordsMeetTheRulesAndAreNotRepeated) {
    const std::string id = createUser("changer", PASSWORD);
    // The request is built by hand because createUser is meant for users that can be stored. It
    // names a valid role, so the password is the one thing to refuse.
    um::User shortPassword;
    shortPassword.mutable_header()->set_name("short");
    shortPassword.mutable_role_uuid()->set_itemuuid(constants::ROLE_ADMIN_ID);
    shortPassword.set_password_plantext("abc");
    EXPECT_EQ(codeOf((call<um::User, common::CreateUpateResponse>(&Stub::CreateUser, shortPassword).status())),
              um::kPasswordIsNotValid);
    shortPassword.set_password_plantext("");
    EXPECT_EQ(codeOf((call<um::User, common::CreateUpateResponse>(&Stub::CreateUser, shortPassword).status())),
              um::kInvalidInput);

    setting->value = true;
    EXPECT_EQ(changePassword("changer", "abc", id), um::kPasswordIsNotValid);
    EXPECT_EQ(changePassword("changer", "", id), um::kInvalidInput);
    EXPECT_EQ(changePassword("nobody", "Secret-2", id), um::kNotFound);
    EXPECT_EQ(changePassword("changer", "Secret-2", id), um::kOk);
    EXPECT_FALSE(user(id).has_to_change_password());
    // The current password is refused and so is the one before it, so the comparison reaches back
    // past the current version.
    EXPECT_EQ(changePassword("changer", "Secret-2", id), um::kPasswordNotUnique);
    EXPECT_EQ(changePassword("changer", PASSWORD, id), um::kPasswordNotUnique);
    EXPECT_EQ(login("changer", "Secret-2"), um::kOk);

    // The reset takes a user id packed into a GenericRequest whose other field names the acting
    // user. Here both are the same administrator.
    common::GenericRequest reset;
    reset.set_user_uuid(id);
    reset.mutable_data()->PackFrom(idOf(id));
    EXPECT_TRUE((call<common::GenericRequest, RequestStatus>(&Stub::ResetUserPassword, reset)).successfull());
    // After the reset the user has to change the password, but the password itself still works, as
    // the log-in after it shows. The flag does not bar a log-in; it bars the user from acting, as
    // the decision table has it.
    EXPECT_TRUE(user(id).has_to_change_password());
    EXPECT_EQ(login("changer", "Secret-2"), um::kOk);
}

TEST_F(UserManagement, PredefinedUsersAndPoliciesAreGuarded) {
    // The service refuses to delete the built-in user before the database is asked. The layer has
    // no such guard: a test further down deletes this user through it.
    EXPECT_EQ(codeOf((call<common::UniqueID, RequestStatus>(&Stub::DeleteUser, idOf(constants::DEFAULT_USER_ID)))),
              um::kInvalidInput);
    EXPECT_EQ(scalar("SELECT count(*) FROM t_user"), "1");

    const auto reply = call<google::protobuf::Empty, common::GenericResponse>(&Stub::GetLocalPasswordRules,
                                                                              google::protobuf::Empty());
    um::LocalPasswordRulesPolicy rules;
    ASSERT_TRUE(reply.data().UnpackTo(&rules));
    // Type and packed message agree here, but the header names the policy with the password rules.
    // Without the check against the stored kind, registration rules would be written over them.
    um::Policy wrongKind;
    wrongKind.set_type(um::kRegistrationRulesPolicy);
    um::RegistrationRulesPolicy registration;
    *registration.mutable_header() = rules.header();
    wrongKind.mutable_policy()->PackFrom(registration);
    EXPECT_EQ(codeOf((call<um::Policy, common::CreateUpateResponse>(&Stub::UpdatePolicy, wrongKind).status())),
              um::kInvalidInput);

    // Breaks the stored JSON by SQL, since an update through the service would write a valid text.
    // Reading it has to end in an error reply and not in default rules, which would quietly relax
    // or tighten the checks.
    QSqlQuery(db).exec("UPDATE t_policy_version SET policy_data = '{not json' WHERE Policy_id = '{" +
                       QString::fromStdString(constants::LOCAL_PASSWORD_RULES_POLICY_ID) + "}'");
    const auto broken = call<common::UniqueID, common::GenericResponse>(
        &Stub::GetASpeceficPolicy, idOf(constants::LOCAL_PASSWORD_RULES_POLICY_ID));
    EXPECT_EQ(codeOf(broken.status()), um::kErrorDb);
}

TEST_F(UserManagement, TheLogIsNewestFirstByInstantAndFailuresAreCounted) {
    const std::string id = createUser("logged", PASSWORD);
    const std::string version = user(id).header().itemversionuuid();
    common::ItemVersionUuidPair pair;
    pair.set_itemuuid(id);
    pair.set_versionuuid(version);
    // 14:00 at +0200 is 12:00 UTC and thus an hour before 13:00 at +0000, although "14" sorts
    // after "13" as text. The third entry repeats the second, to show that two events of the same
    // instant are both kept.
    for (const char* ts : {"2020-05-06T14:00:00+0200", "2020-05-06T13:00:00+0000", "2020-05-06T13:00:00+0000"}) {
        um::AuthEvent event;
        event.set_type(um::kPasswordChange);
        event.set_ts(ts);
        event.set_details(ts);
        RequestStatus status;
        layer->AddAuthEvent(pair, event, &status);
        ASSERT_TRUE(status.successfull());
    }
    common::GenericResponse history;
    layer->GetPasswordChangeEvents(idOf(id), &history);
    um::AuthHistory events;
    ASSERT_TRUE(history.data().UnpackTo(&events));
    // Three events added here and the one from the creation of the user, which is the newest and
    // stands at index 0. The two of 13:00 follow at 1 and 2 and the earlier instant is last at 3.
    ASSERT_EQ(events.events_size(), 4);
    EXPECT_EQ(events.events(1).ts(), "2020-05-06T13:00:00+0000");  // the later instant, though its text sorts first
    EXPECT_EQ(events.events(3).ts(), "2020-05-06T14:00:00+0200");
    EXPECT_EQ(eventDetails(id)[1], "PasswordChange:2020-05-06T13:00:00+0000");
    EXPECT_EQ(eventDetails(id)[2], "PasswordChange:2020-05-06T13:00:00+0000");

    // With the limit off, wrong passwords go on being answered as such and never lead to a pause.
    // That makes room for more failures than the count holds.
    ASSERT_EQ(setRegistrationRules("OFF", "60_SEC"), um::kOk);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(login("logged", "Wrong-1"), um::kInvalidCredentials);
    // Twelve failures were made but the count stops at 10.
    EXPECT_EQ(failedAttempts(id), 10);
    EXPECT_EQ(login("logged", PASSWORD), um::kOk);
    EXPECT_EQ(failedAttempts(id), 0);
    um::UserCredentials logout;
    // A log-out needs the name alone; no password is set.
    logout.set_username("logged");
    EXPECT_TRUE((call<um::UserCredentials, RequestStatus>(&Stub::AuthenticateUserAndLogoutAuthLogs, logout)).successfull());
    logout.set_username("nobody");
    EXPECT_EQ(codeOf((call<um::UserCredentials, RequestStatus>(&Stub::AuthenticateUserAndLogoutAuthLogs, logout))),
              um::kNotFound);
}

TEST_F(UserManagement, TheStoredSettingDecidesTheCheckAndUnreadableCountsAsOn) {
    // The store gets a copy of the QSqlDatabase, and copies share one connection. It therefore
    // sees the changes made inside the test's open transaction, the renamed table included.
    auto store = std::make_shared<dblayer::ApplicationSettingsManagement>(std::make_unique<QSqlDatabase>(db));
    auto stored = std::make_shared<StoredUserManagementSetting>(store);
    const ActingUserCheck check(layer, stored);
    // An id that belongs to no user tells the two states apart: when the setting is off nobody
    // looks the user up and the check passes, and when it is on the missing user is refused.
    const std::string nobody = QUuid::createUuid().toString().toStdString();
    EXPECT_EQ(stored->isUserManagementEnabled(), std::optional<bool>(false));  // the factory default
    EXPECT_EQ(check.check(nobody, constants::PERMISSION_USER_MANAGEMENT_NAME), um::kOk);

    // Reads the settings, turns one field and writes the message back, so the other fields keep
    // their stored values.
    proto::korvane::ds::appsettings::UserManagementSettingsResponse current;
    store->GetUserManagementSettings(&current);
    auto enabled = current.usermanagementsettings();
    enabled.set_enabled(true);
    RequestStatus status;
    store->UpdateUserManagementSettings(enabled, &status);
    ASSERT_TRUE(status.successfull()) << status.error().text();
    EXPECT_EQ(stored->isUserManagementEnabled(), std::optional<bool>(true));
    EXPECT_EQ(check.check(nobody, constants::PERMISSION_USER_MANAGEMENT_NAME), um::kInvalidUser);

    QSqlQuery q(db);
    // The renamed table makes reading the setting fail. Rolling back to the savepoint restores the
    // name and ends the aborted state the failed query leaves.
    ASSERT_TRUE(q.exec("SAVEPOINT unreadable"));
    ASSERT_TRUE(q.exec("ALTER TABLE t_ApplicationSettings RENAME TO t_gone"));
    // An empty optional stands for unreadable, apart from off. The check treats it as on, so a
    // fault in the database cannot open the system to everybody.
    EXPECT_EQ(stored->isUserManagementEnabled(), std::nullopt);
    EXPECT_EQ(check.check(nobody, constants::PERMISSION_USER_MANAGEMENT_NAME), um::kInvalidUser);
    ASSERT_TRUE(q.exec("ROLLBACK TO SAVEPOINT unreadable"));
}

// Pairs an item with a version without checking that they belong together, which lets a test ask
// for the version of another item. Braced and unbraced ids are both passed.
common::ItemVersionUuidPair pairOf(const std::string& item, const std::string& version) {
    common::ItemVersionUuidPair pair;
    pair.set_itemuuid(item);
    pair.set_versionuuid(version);
    return pair;
}

TEST_F(UserManagement, TheLayerNamesForeignVersionsAndItemsItCannotFetch) {
    const std::string first = createUser("first", PASSWORD);
    const std::string second = createUser("second", PASSWORD);
    const std::string secondVersion = user(second).header().itemversionuuid();
    const std::string unknown = QUuid::createUuid().toString().toStdString();
    const std::string prefix = "Db: Unknown Error. ";
    const std::string foreign = "Error: Current Version of ";
    // Valid in all but its ids: the rest is the stored first user, so the update can fail on
    // nothing but the item that is not found.
    um::User stranger = user(first);
    stranger.mutable_header()->set_itemuuid(unknown);
    stranger.mutable_header()->set_itemversionuuid(QUuid::createUuid().toString().toStdString());
    um::Role strangeRole = role(constants::ROLE_GUEST_ID);
    strangeRole.mutable_header()->set_itemuuid(unknown);
    um::LocalPasswordRulesPolicy rules;
    rules.mutable_header()->set_itemuuid(unknown);
    rules.mutable_header()->set_itemversionuuid(QUuid::createUuid().toString().toStdString());
    um::Policy strangePolicy;
    strangePolicy.set_type(um::kLocalPasswordRulesPolicy);
    strangePolicy.mutable_policy()->PackFrom(rules);

    // Each row makes one call on the layer, below the service and its checks, and returns the
    // status. Replies differ in type between the calls, so every lambda keeps its own and hands
    // out the part they share. The lambdas capture the messages above by reference and run inside
    // this test.
    const struct {
        const char* what;
        std::function<RequestStatus()> run;
        std::string text;
    } cases[] = {
        {"user version of another user",
         [&] {
             common::GenericResponse r;
             layer->GetASpecificVersionOfASpecificUser(pairOf(first, secondVersion), &r);
             return r.status();
         },
         prefix + foreign + "User does not belongs to User in db"},
        {"role version of another role",
         [&] {
             common::GenericResponse r;
             layer->GetASpecificVersionOfASpecificRole(
                 pairOf(constants::ROLE_ADMIN_ID, constants::ROLE_GUEST_VERSION_ID), &r);
             return r.status();
         },
         prefix + foreign + "Role does not belongs to Role in db"},
        {"policy version of another policy",
         [&] {
             common::GenericResponse r;
             layer->GetASpecificVersionOfASpecificPolicy(
                 pairOf(constants::REGISTRATION_RULES_POLICY_ID, constants::LOCAL_PASSWORD_RULES_POLICY_VERSION_ID), &r);
             return r.status();
         },
         prefix + foreign + "Policy does not belongs to Policy in db"},
        {"update of an unknown user",
         [&] {
             common::CreateUpateResponse r;
             layer->UpdateUser(stranger, &r);
             return r.status();
         },
         prefix + "(Error while fetching user.)"},
        {"update of an unknown role",
         [&] {
             common::CreateUpateResponse r;
             layer->UpdateRole(strangeRole, &r);
             return r.status();
         },
         prefix + "(Error while fetching role.)"},
        {"update of an unknown policy",
         [&] {
             common::CreateUpateResponse r;
             layer->UpdatePolicy(strangePolicy, &r);
             return r.status();
         },
         prefix + "(Error while fetching policy.)"},
        {"delete of an unknown user",
         [&] {
             RequestStatus r;
             layer->DeleteUser(idOf(unknown), &r);
             return r;
         },
         prefix},
        {"insert of a stored permission",
         [&] {
             // The id is already stored, so the insert fails in the database. This is the one row
             // with a statement error instead of an unknown one, and its debug info carries
             // PostgreSQL's words about the duplicate key.
             common::CreateUpateResponse r;
             layer->InsertPermission(um::Permission(), &r,
                                     QUuid::fromString(QString::fromStdString(constants::PERMISSION_API_LOG_EXPORT_ID)));
             EXPECT_NE(r.status().error().debuginfo().find("duplicate key"), std::string::npos);
             return r.status();
         },
         "Db: Statement Error. "},
        {"history of an unknown user",
         [&] {
             common::GenericResponse r;
             layer->GetAuthHistoryOfASpecificUser(idOf(unknown), &r);
             return r.status();
         },
         prefix},
    };
    // One sum over the three version tables is enough, as the rows try to add to them or delete
    // from them but none may succeed.
    const std::string rows = scalar("SELECT (SELECT count(*) FROM t_user_version) + (SELECT count(*) FROM t_role_version) "
                                    "+ (SELECT count(*) FROM t_policy_version)");
    for (const auto& c : cases) {
        const RequestStatus status = c.run();
        EXPECT_FALSE(status.successfull()) << c.what;
        EXPECT_EQ(status.error().text(), c.text) << c.what;
        EXPECT_EQ(status.error().code(), 500) << c.what;
    }
    EXPECT_EQ(scalar("SELECT (SELECT count(*) FROM t_user_version) + (SELECT count(*) FROM t_role_version) "
                     "+ (SELECT count(*) FROM t_policy_version)"),
              rows);

    RequestStatus held;
    layer->DeleteRole(idOf(constants::ROLE_ADMIN_ID), &held);  // its version is linked and held
    EXPECT_FALSE(held.successfull());
    EXPECT_NE(held.error().text().find("(Transaction failed: Rollback.)"), std::string::npos) << held.error().text();
    EXPECT_EQ(role(constants::ROLE_ADMIN_ID).permissions_size(), 14);

    // Starts with a text no lookup returns, so the comparison shows that the output is written
    // even when the item is unknown. It becomes the null id, and a caller who ignores the false
    // result does not go on with the id of an earlier lookup.
    std::string version = "unchanged";
    EXPECT_FALSE(layer->GetCurrentVersionIdOfPolicy(unknown, version));
    EXPECT_EQ(version, QUuid().toString().toStdString());
    EXPECT_TRUE(layer->GetCurrentVersionIdOfPolicy(constants::REGISTRATION_RULES_POLICY_ID, version));
    EXPECT_EQ(version, "{" + constants::REGISTRATION_RULES_POLICY_VERSION_ID + "}");

    // A user's current version comes back braced, and as the null id when its column holds none.
    version = "unchanged";
    EXPECT_FALSE(layer->GetCurrentVersionIdOfUser(unknown, version));
    EXPECT_EQ(version, QUuid().toString().toStdString());
    // Writes the column as given, to test forms the layer itself does not store. It returns
    // nothing because an ASSERT leaves its function by a plain return, which a lambda with a
    // result would not allow.
    const auto storeCurrent = [&](const std::string& text) {
        QSqlQuery q(db);
        q.prepare("UPDATE t_user SET current_version_id = ? WHERE User_id = ?");
        q.addBindValue(QString::fromStdString(text));
        q.addBindValue(QString::fromStdString(second));
        ASSERT_TRUE(q.exec());
    };
    // Stored without braces, the id still comes back in the braced form, so callers can compare it
    // as text with ids from other replies.
    storeCurrent(secondVersion.substr(1, 36));
    EXPECT_TRUE(layer->GetCurrentVersionIdOfUser(second, version));
    EXPECT_EQ(version, secondVersion);
    storeCurrent("");
    EXPECT_TRUE(layer->GetCurrentVersionIdOfUser(second, version));
    EXPECT_EQ(version, QUuid().toString().toStdString());
}

// A session lost inside a deletion: the rollback fails as well and the reply says so. The lost
// session takes the trigger and the fixture's transaction with it.
TEST_F(UserManagement, ADeleteWhoseRollbackFailsToo) {
    // The trigger sits on the version table in both rows, so it fires in the middle of the
    // deletion and not before it has begun.
    const struct {
        const char* table;
        std::function<RequestStatus()> remove;
    } cases[] = {
        {"t_role_version",
         [&] {
             RequestStatus r;
             layer->DeleteRole(idOf(constants::ROLE_GUEST_ID), &r);
             return r;
         }},
        {"t_user_version",
         [&] {
             RequestStatus r;
             layer->DeleteUser(idOf(constants::DEFAULT_USER_ID), &r);
             return r;
         }},
    };
    for (const auto& c : cases) {
        QSqlQuery q(db);
        // The function ends the very session that runs the deletion. The connection is then gone,
        // so the rollback that should follow has nothing left to run on and fails too. Function
        // and trigger are created in the open transaction and disappear with it, which is why each
        // round creates them anew; a leftover function would make the second CREATE FUNCTION fail.
        ASSERT_TRUE(q.exec("CREATE FUNCTION end_session() RETURNS trigger AS $$ BEGIN "
                           "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN OLD; END $$ LANGUAGE plpgsql"))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QString("CREATE TRIGGER end_session BEFORE DELETE ON %1 FOR EACH ROW EXECUTE FUNCTION "
                                   "end_session()").arg(c.table)))
            << q.lastError().text().toStdString();
        const RequestStatus status = c.remove();
        EXPECT_FALSE(status.successfull()) << c.table;
        EXPECT_NE(status.error().text().find("(Transaction failed and Rollback also failed.)"), std::string::npos)
            << c.table << ": " << status.error().text();
        // A new session, in a transaction again as the fixture's was.
        orm::releaseStatements(db);
        db.close();
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec("BEGIN"));
        // Confirms that the trigger went with the lost transaction. If it had stayed, later
        // deletions from the table would end their sessions as well.
        EXPECT_EQ(scalar("SELECT count(*) FROM pg_trigger WHERE tgname = 'end_session'"), "0") << c.table;
    }
}

TEST_F(UserManagement, UserRepliesCarryEmailAlwaysAndTheRoleLinkOnlyWhereStored) {
    const std::string id = createUser("mailless", PASSWORD);
    const um::User current = user(id);
    EXPECT_TRUE(current.has_email());
    EXPECT_EQ(current.email(), "");
    // The stored hash and salt and the plain password must not leave the service with a user read
    // from it.
    EXPECT_FALSE(current.has_password_hash() || current.has_password_salt() || current.has_password_plantext());

    common::GenericResponse version;
    // Reads the same version by its pair of ids. This reply names the linked role version, while
    // the read of the current user also resolves the role item it belongs to.
    layer->GetASpecificVersionOfASpecificUser(pairOf(id, current.header().itemversionuuid()), &version);
    um::User versioned;
    ASSERT_TRUE(version.data().UnpackTo(&versioned));
    EXPECT_EQ(versioned.role_uuid().versionuuid(), "{" + constants::ROLE_ADMIN_VERSION_ID + "}");
    EXPECT_EQ(versioned.role_uuid().itemuuid(), "");

    QSqlQuery(db).exec("UPDATE t_user_version SET relationship_with_role = NULL WHERE User_id = '" +
                       QString::fromStdString(id) + "'");
    // Without a stored link the field is absent altogether, so a caller can tell no role from a
    // role with blank ids.
    EXPECT_FALSE(user(id).has_role_uuid());
}

TEST_F(UserManagement, PoliciesOfNoKnownKindAnswerUnsuccessfulWithoutAnErrorAndTheLastNamesakeWins) {
    // Two ways for a policy to be of no use: the type names one kind and the packed message is
    // another, or type and message agree but the message has no header and so no ids.
    um::Policy wrongPacking;
    wrongPacking.set_type(um::kRegistrationRulesPolicy);
    um::LocalPasswordRulesPolicy packed;
    packed.mutable_header()->set_itemuuid(QUuid::createUuid().toString().toStdString());
    wrongPacking.mutable_policy()->PackFrom(packed);
    um::Policy noHeader;
    noHeader.set_type(um::kLocalPasswordRulesPolicy);
    noHeader.mutable_policy()->PackFrom(um::LocalPasswordRulesPolicy());
    for (const um::Policy& policy : {wrongPacking, noHeader}) {
        common::CreateUpateResponse created;
        layer->CreatePolicy(policy, &created);
        common::CreateUpateResponse updated;
        layer->UpdatePolicy(policy, &updated);
        // Both calls leave the reply as unsuccessful and carry no error, so a caller who looks at
        // has_error alone would take this for a success. The success flag is the one to test.
        for (const auto* reply : {&created, &updated}) {
            EXPECT_FALSE(reply->status().successfull());
            EXPECT_FALSE(reply->status().has_error());
            EXPECT_FALSE(reply->has_itemversionuuidpair());
        }
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM t_policy"), "2");

    um::LocalPasswordRulesPolicy later;
    auto& header = *later.mutable_header();
    header.set_itemuuid(QUuid::createUuid().toString().toStdString());
    header.set_itemversionuuid(QUuid::createUuid().toString().toStdString());
    // A second policy under the name of the stored one. The rules are looked up by name, so two
    // now fit, and the minimum length of 9 marks the one that was read.
    header.set_name(constants::POLICY_NAME_LOCAL_PASSWORD_RULES);
    header.set_version("1");
    later.set_min_length(9);
    um::Policy namesake;
    namesake.set_type(um::kLocalPasswordRulesPolicy);
    namesake.mutable_policy()->PackFrom(later);
    common::CreateUpateResponse created;
    layer->CreatePolicy(namesake, &created);
    ASSERT_TRUE(created.status().successfull()) << created.status().error().text();
    common::GenericResponse rules;
    layer->GetLocalPasswordRules(&rules);
    um::LocalPasswordRulesPolicy read;
    ASSERT_TRUE(rules.data().UnpackTo(&read));
    EXPECT_EQ(read.min_length(), 9);

    // The kind of a stored policy follows from its name. Under a name that is no known kind it can
    // be read neither by its id nor as the registration rules.
    QSqlQuery(db).exec("UPDATE t_policy SET policy_name = 'Other' WHERE Policy_id = '{" +
                       QString::fromStdString(constants::REGISTRATION_RULES_POLICY_ID) + "}'");
    common::GenericResponse other;
    layer->GetASpeceficPolicy(idOf(constants::REGISTRATION_RULES_POLICY_ID), &other);
    common::GenericResponse registration;
    layer->GetRegistrationRulesPolicy(&registration);
    for (const auto* reply : {&other, &registration}) {
        EXPECT_FALSE(reply->status().successfull());
        EXPECT_FALSE(reply->status().has_error());
        EXPECT_FALSE(reply->has_data());
    }
}

TEST_F(UserManagement, ARoleUpdateKeepsTheStoredName) {
    um::Role guest = role(constants::ROLE_GUEST_ID);
    // At the layer a new name in an update is dropped without an error and the stored one kept.
    // The refusal with a reason, tested earlier, comes from the service above it.
    guest.mutable_header()->set_name("Renamed");
    // An update stores a new version and the layer takes its id from the caller, so the id has to
    // be a new one.
    guest.mutable_header()->set_itemversionuuid(QUuid::createUuid().toString().toStdString());
    common::CreateUpateResponse reply;
    layer->UpdateRole(guest, &reply);
    ASSERT_TRUE(reply.status().successfull()) << reply.status().error().text();
    EXPECT_EQ(role(constants::ROLE_GUEST_ID).header().name(), constants::ROLE_GUEST_NAME);
}

TEST_F(UserManagement, ARoleVersionLoadsItsPermissionsInLinkOrderAndItsUsersByKey) {
    // Only the key is set. The two getters load what belongs to it through the given connection
    // and report trouble in error, which has to be looked at because a failed load need not differ
    // from an empty result.
    Role_version admin(QUuid::fromString(QString::fromStdString(constants::ROLE_ADMIN_VERSION_ID)));
    QSqlError error;
    const auto permissions = admin.getrelationship_with_permission(true, QString(), &db, &error);
    EXPECT_FALSE(error.isValid()) << error.text().toStdString();
    ASSERT_EQ(permissions.size(), 14u);
    // The order is that of the links, so the first linked permission has to come first. Code that
    // shows or compares permissions by position depends on it.
    EXPECT_EQ(permissions.front()->getname(), constants::PERMISSION_START_CAL_NAME);
    const auto users = admin.getlist_of_User_version(true, QString(), &db, &error);
    EXPECT_FALSE(error.isValid()) << error.text().toStdString();
    EXPECT_TRUE(users.exist(QUuid::fromString(QString::fromStdString(constants::DEFAULT_USER_VERSION_ID))));
}

TEST_F(UserManagement, ItemListsNameEveryVersionAndCanLeaveInactiveItemsOut) {
    const std::string id = createUser("lister", PASSWORD);
    um::User inactive = user(id);
    inactive.set_is_active(false);
    ASSERT_EQ(update(inactive), um::kOk);
    // Returns a pointer into the list it is given, so it is valid as long as that list is neither
    // changed nor destroyed. The cast gives the null result the same type as the other return,
    // which a lambda with a deduced result needs.
    const auto named = [&](const auto& entries) {
        for (const auto& entry : entries) {
            if (entry.item().name() == "lister") return &entry;
        }
        return static_cast<const common::ItemCompactWithVersions*>(nullptr);
    };
    std::vector<common::ItemCompactWithVersions> all;
    ASSERT_TRUE(layer->GetUserItemsWithVersions(all, false));
    const auto* lister = named(all);
    ASSERT_NE(lister, nullptr);
    EXPECT_FALSE(lister->item().current_version().is_active());
    // Two versions, the oldest first: the active one from the creation and the inactive one from
    // the update, which is also the current one.
    ASSERT_EQ(lister->item_version_size(), 2);
    EXPECT_TRUE(lister->item_version(0).is_active());
    EXPECT_EQ(lister->item_version(1).item_version_uuid(), lister->item().current_version().item_version_uuid());
    std::vector<common::ItemCompactWithVersions> active;
    ASSERT_TRUE(layer->GetUserItemsWithVersions(active, true));
    EXPECT_EQ(named(active), nullptr);
    // Exactly one entry fewer, so the filter drops the inactive user and no other. Whether an item
    // is listed follows from its current version, not from the older active one.
    EXPECT_EQ(active.size() + 1, all.size());

    std::vector<common::ItemCompact> roles;
    ASSERT_TRUE(layer->GetRoleItems(roles));
    ASSERT_EQ(roles.size(), 5u);
    EXPECT_EQ(roles.front().name(), constants::ROLE_ADMIN_NAME);
    EXPECT_EQ(roles.front().current_version().item_version_uuid(), "{" + constants::ROLE_ADMIN_VERSION_ID + "}");
    EXPECT_TRUE(roles.front().current_version().is_active());
}

// Names over the system's channel: a user name, a full name and a role name past the one cap
// (one byte past it, and eight megabytes) are refused before the database on creation and on
// update, by a text of the system's own that names the field and without the database's words;
// names of exactly the cap are stored and read back whole.
TEST_F(UserManagement, NamesPastTheCapAreRefusedBeforeTheDatabaseAndTheCapIsStored) {
    // The index is what makes the cap necessary: a PostgreSQL B-tree refuses an entry larger than
    // about a third of a page. Without the index a long name would be stored and the test would
    // not show that the check comes first.
    ASSERT_TRUE(tessaro::dblayer::ensureLookupIndexes(db));  // the user name's index, as korvane-ledgerd makes it
    passwords.insert(PASSWORD);
    um::User base;
    base.mutable_header()->set_name("capped");
    base.set_fullname("Capped User");
    base.mutable_role_uuid()->set_itemuuid(constants::ROLE_ADMIN_ID);
    base.set_password_plantext(PASSWORD);
    const auto created = call<um::User, common::CreateUpateResponse>(&Stub::CreateUser, base);
    ASSERT_TRUE(created.status().successfull()) << codeOf(created.status());
    const std::string userId = created.itemversionuuidpair().itemuuid();
    const std::string roleId = role(constants::ROLE_GUEST_ID).header().itemuuid();

    const std::string usersBefore = scalar("SELECT count(*) FROM t_user_version");
    const std::string rolesBefore = scalar("SELECT count(*) FROM t_role_version");
    // 8 << 20 is 8388608 bytes. That is above the 4 MB a gRPC receiver accepts by default, so the
    // refusal can come from the service only if the channel is set up for larger messages.
    const std::string huge(8 << 20, 'x');
    for (const std::size_t size : {constants::MAX_NAME_BYTES + 1, huge.size()}) {
        SCOPED_TRACE(size);
        const std::string overlong(size, 'n');
        // One field at a time is made too long in a copy of a valid request, so the text of the
        // reply has to name that field.
        const struct {
            const char* field;
            std::function<void(um::User&)> set;
        } userCases[] = {{"header.name", [&](um::User& u) { u.mutable_header()->set_name(overlong); }},
                         {"fullname", [&](um::User& u) { u.set_fullname(overlong); }}};
        for (const auto& c : userCases) {
            SCOPED_TRACE(c.field);
            um::User request = base;
            c.set(request);
            // The limit is written out here, not taken from MAX_NAME_BYTES, so a change of the
            // constant shows up as a changed message.
            const std::string expected = std::string("Text field \"") + c.field + "\" is longer than 2000 bytes";
            // In the row for the full name the request still carries the name "capped", which an
            // active user holds. The answer is about the length all the same, so the length is
            // checked before the name is looked up.
            const auto refused = call<um::User, common::CreateUpateResponse>(&Stub::CreateUser, request);
            EXPECT_EQ(codeOf(refused.status()), um::kInvalidInput);
            EXPECT_EQ(refused.status().error().text(), expected);
            // "index row" is how PostgreSQL's own message about an oversized entry speaks, so
            // finding it would mean that the name had reached the database.
            EXPECT_EQ(refused.DebugString().find("index row"), std::string::npos);
            // With the id set the same request becomes an update. In the row for the name it is
            // also a rename, and the answer about the length shows again which check comes first.
            request.mutable_header()->set_itemuuid(userId);
            const auto updated = call<um::User, common::CreateUpateResponse>(&Stub::UpdateUser, request);
            EXPECT_EQ(codeOf(updated.status()), um::kInvalidInput);
            EXPECT_EQ(updated.status().error().text(), expected);
        }
        um::Role overlongRole;
        overlongRole.mutable_header()->set_name(overlong);
        const auto refusedRole = call<um::Role, common::CreateUpateResponse>(&Stub::CreateRole, overlongRole);
        EXPECT_EQ(codeOf(refusedRole.status()), um::kInvalidInput);
        EXPECT_EQ(refusedRole.status().error().text(), "Text field \"header.name\" is longer than 2000 bytes");
        overlongRole.mutable_header()->set_itemuuid(roleId);
        EXPECT_EQ(codeOf(call<um::Role, common::CreateUpateResponse>(&Stub::UpdateRole, overlongRole).status()),
                  um::kInvalidInput);
    }
    // Versions are counted and not items, so an update that slipped through would be seen as well
    // as a creation.
    EXPECT_EQ(scalar("SELECT count(*) FROM t_user_version"), usersBefore);
    EXPECT_EQ(scalar("SELECT count(*) FROM t_role_version"), rolesBefore);
    EXPECT_EQ(user(userId).header().name(), "capped");
    EXPECT_EQ(role(roleId).header().name(), constants::ROLE_GUEST_NAME);

    // Names of exactly the cap are taken, indexed and read back whole.
    const std::string longest(constants::MAX_NAME_BYTES, 'n');
    // Both names have exactly the allowed length, so a check that refuses at the cap instead of
    // past it fails here, and so does an index that cannot hold the longest allowed name.
    um::User atCap = base;
    atCap.mutable_header()->set_name(longest);
    atCap.set_fullname(std::string(constants::MAX_NAME_BYTES, 'f'));
    const auto stored = call<um::User, common::CreateUpateResponse>(&Stub::CreateUser, atCap);
    ASSERT_TRUE(stored.status().successfull()) << codeOf(stored.status());
    const um::User back = user(stored.itemversionuuidpair().itemuuid());
    EXPECT_EQ(back.header().name(), longest);
    EXPECT_EQ(back.fullname(), atCap.fullname());
    EXPECT_EQ(createRole(longest, ""), um::kOk);
}

// A name whose user or role is active is taken (the role of the request is resolved first); the
// name in other letter case is free; the name of an inactive user or role gives it a new active
// version, a revived role keeping its stored permissions.
TEST_F(UserManagement, ATakenNameIsRefusedAndAnInactiveNamesakeTakesANewVersion) {
    const std::string id = createUser("taken", PASSWORD);
    const std::string createdAt = user(id).header().createdatts();
    // Unlike the first password, so the log-in at the end shows that the revived user has the
    // password of the new request and not that of its old version.
    const std::string otherPassword = "Other-22";
    passwords.insert(otherPassword);
    // Returns the whole reply, since the cases below need its code, its text and the id of the
    // item that was used.
    const auto create = [&](const std::string& name, const std::string& roleId) {
        um::User request;
        request.mutable_header()->set_name(name);
        request.mutable_role_uuid()->set_itemuuid(roleId);
        request.set_password_plantext(otherPassword);
        return call<um::User, common::CreateUpateResponse>(&Stub::CreateUser, request);
    };
    const struct {
        const char* what;
        std::string roleId;
        StatusCode code;
        const char* text;
    } refused[] = {
        {"an active user's name", constants::ROLE_ADMIN_ID, um::kUsernameAlreadyExists, "User name already exists"},
        {"a taken name with a role that cannot be resolved", QUuid::createUuid().toString().toStdString(),
         um::kErrorDb, ""},
    };
    for (const auto& c : refused) {
        const auto reply = create("taken", c.roleId);
        EXPECT_EQ(codeOf(reply.status()), c.code) << c.what;
        EXPECT_EQ(reply.status().error().text(), c.text) << c.what;
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM t_user_version WHERE User_id = ?", {QString::fromStdString(id)}), "1");

    const auto otherCase = create("Taken", constants::ROLE_ADMIN_ID);
    ASSERT_TRUE(otherCase.status().successfull()) << codeOf(otherCase.status());
    EXPECT_NE(otherCase.itemversionuuidpair().itemuuid(), id);

    um::User inactive = user(id);
    inactive.set_is_active(false);
    ASSERT_EQ(update(inactive), um::kOk);
    // Moves the clock so that the time of the edit differs from that of the creation; at the same
    // instant the comparison below could not tell them apart.
    now += std::chrono::hours(1);
    const auto revived = create("taken", constants::ROLE_ADMIN_ID);
    ASSERT_TRUE(revived.status().successfull()) << codeOf(revived.status());
    EXPECT_EQ(revived.itemversionuuidpair().itemuuid(), id);
    const um::User current = user(id);
    // Creation made version 1, the deactivation version 2 and the new request version 3 of the
    // same item. The item keeps its first creation time, so its history is not broken by the
    // return of the name.
    EXPECT_EQ(current.header().version(), "3");
    EXPECT_EQ(current.header().createdatts(), createdAt);
    EXPECT_NE(current.header().editedatts(), createdAt);
    EXPECT_TRUE(current.is_active());
    EXPECT_EQ(login("taken", otherPassword), um::kOk);

    um::Role guestAgain;
    guestAgain.mutable_header()->set_name(constants::ROLE_GUEST_NAME);
    const auto takenRole = call<um::Role, common::CreateUpateResponse>(&Stub::CreateRole, guestAgain);
    EXPECT_EQ(codeOf(takenRole.status()), um::kRoleNameAlreadyExists);
    EXPECT_EQ(takenRole.status().error().text(), "Role name already exists");
    // Read before the deactivation, to have the five permissions to compare with afterwards.
    const um::Role technician = role(constants::ROLE_LAB_TECHNICIAN_ID);
    ASSERT_TRUE((call<um::Role, RequestStatus>(&Stub::DeactivateRole, technician)).successfull());
    um::Role again;
    again.mutable_header()->set_name(constants::ROLE_LAB_TECHNICIAN_NAME);
    // Asks for a single permission, fewer than the role had. The revived role has to come back
    // with all of its stored ones, so the list in the request does not count for a name that
    // exists.
    auto& asked = *again.add_permissions();
    asked.set_uuid("{4d58e433-510f-49e2-b450-a3baeee87c07}");
    asked.set_name(constants::PERMISSION_START_CAL_NAME);
    const auto recreated = call<um::Role, common::CreateUpateResponse>(&Stub::CreateRole, again);
    ASSERT_TRUE(recreated.status().successfull()) << codeOf(recreated.status());
    EXPECT_EQ(recreated.itemversionuuidpair().itemuuid(), "{" + constants::ROLE_LAB_TECHNICIAN_ID + "}");
    const um::Role revivedRole = role(constants::ROLE_LAB_TECHNICIAN_ID);
    EXPECT_TRUE(revivedRole.is_active());
    ASSERT_EQ(revivedRole.permissions_size(), technician.permissions_size());
    // Compared by position, so the order of the links has to survive as well as their number. The
    // size is asserted first, which keeps the index inside both lists.
    for (int i = 0; i < technician.permissions_size(); ++i) {
        EXPECT_EQ(revivedRole.permissions(i).uuid(), technician.permissions(i).uuid());
    }
}

// A layer whose role list throws, which no failure of the real layer does.
struct ThrowingRoleList : dblayer::DbUserManagement {
    using DbUserManagement::DbUserManagement;
    // Every other call goes to the real layer, so the same manager has one call that throws and
    // others that work. The exception leaves from inside the call that the manager passes on.
    void GetAllRoles(common::UniqueIDListResponse*) override { throw std::runtime_error("role list failed"); }
};

// The service catches nothing: an exception that leaves the manager ends the call with the
// library's UNKNOWN, and the service answers the next call as before.
TEST_F(UserManagement, AnExceptionLeavingTheManagerEndsTheCallWithUnknown) {
    auto throwing = std::make_shared<ThrowingRoleList>(std::make_unique<QSqlDatabase>(db));
    // A manager and host of their own, so the fixture's stay as they are. The layer shares the
    // test's connection and sees the same users.
    auto throwingManager = std::make_shared<UsermanagementManager>(
        throwing, std::make_shared<tessaro::projectconfig::UserManagementConfig>(), setting, [this] { return now; });
    grpcserver::GrpcHost throwingHost(grpcserver::GrpcHostSettings{"User management with a throwing layer"});
    throwingHost.addService(std::make_shared<gRPC::UsermanagementServiceImpl>(throwingManager, true));
    ASSERT_TRUE(throwingHost.initialize());
    Stub throwingStub(utils::grpc::makeClientChannel(throwingHost.address()));
    {
        ::grpc::ClientContext context;
        common::UniqueIDListResponse reply;
        // Called on the stub directly, since the point is the status of the call itself and not a
        // reply, which an aborted call does not deliver.
        const ::grpc::Status status = throwingStub.GetAllRoles(&context, google::protobuf::Empty(), &reply);
        EXPECT_EQ(status.error_code(), ::grpc::StatusCode::UNKNOWN);
        EXPECT_EQ(status.error_message(), "Unexpected error in RPC handling");
    }
    {
        ::grpc::ClientContext context;
        // A ClientContext serves one call, hence the separate block with a new one. The call goes
        // to the same host and manager and succeeds in both senses: the transport status and the
        // status inside the reply.
        common::UniqueIDListResponse reply;
        EXPECT_TRUE(throwingStub.GetAllUsers(&context, google::protobuf::Empty(), &reply).ok());
        EXPECT_TRUE(reply.status().successfull());
    }
    throwingHost.uninitialize();
}

}  // namespace
