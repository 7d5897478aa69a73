/*
 * Runs the user-management controller and its list models against fake service clients. A
 * controller test builds its own Backend, sets the fakes' fields to choose the answers, creates
 * the controller, acts on it, and then reads both the controller's state and what the fakes
 * recorded. The controller and the test share the fakes, so a test can also change an answer
 * midway, for example take the transport down. Tests with a _data partner run once for each row of
 * that table, with a fresh Backend each time. Audit entries are written only while the audit trail
 * is enabled, so the moment of setAuditTrailEnabled decides which steps leave an entry.
 */
#include "utils/DateTimeUtils.h"
#include "SessionTests.h"

#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/features/user_management/tests/FakeUserManagementClients.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace um = proto::korvane::ds::usermanagement;
namespace audit = proto::korvane::ds::audittrail;

namespace {

// A backend with an administrator and a technician, their roles, and the rules given.
struct Backend {
    // The order of the calls matters: admin1 becomes row 0 and tech1 row 1 of the controller's
    // user list, and many tests address them by these indexes. The ids follow from the names, such
    // as "u-tech1", "v-tech1" and "r-Admin", and the tests spell them out.
    Backend() {
        users = std::make_shared<fakes::UserManagementClient>();
        settings = std::make_shared<fakes::SettingsClient>();
        auditTrail = std::make_shared<fakes::AuditTrailClient>();
        settings->enabled = true;
        // These rules are the baseline that a test overrides before it creates the controller. The
        // limit of 3 failed log-ins is what the attemptsLeft checks count down from.
        users->passwordRules.set_password_validity("90_DAYS");
        users->passwordRules.set_repetition("OFF");
        users->registration.set_max_failed_login_attempts("3");
        users->registration.set_after_max_failed_login_attempts("60_SEC");
        adminRole = users->addRole("Admin", {{"p-um", "User management"}, {"p-cal", "Start Cal"}});
        techRole = users->addRole("Lab Technician", {{"p-cal", "Start Cal"}});
        users->addUser("admin1", "Admin#1", adminRole);
        users->addUser("tech1", "Tech#1", techRole);
        // The default user stands for "nobody logged in". It goes into the map directly because it
        // needs the controller's fixed uuid, and its version text lets actingUserPair recognise
        // it. It is part of the backend's order, so the list has to leave it out: three users
        // here, two rows there.
        um::User defaultUser;
        defaultUser.mutable_header()->set_itemuuid(UserMangementController::defaultUserUuid().toStdString());
        defaultUser.mutable_header()->set_itemversionuuid("default-version");
        users->users[defaultUser.header().itemuuid()] = defaultUser;
        users->order.push_back(defaultUser.header().itemuuid());
    }
    // The controller shares ownership of the fakes, so they can be steered and inspected while it
    // lives. Users added to the fake before this call are in the list it fetches; one added
    // afterwards is not, which loginOfUserNotListedBecomesEntry relies on.
    std::unique_ptr<UserMangementController> controller() {
        return std::make_unique<UserMangementController>(nullptr, auditTrail, users, settings);
    }
    std::shared_ptr<fakes::UserManagementClient> users;
    std::shared_ptr<fakes::SettingsClient> settings;
    std::shared_ptr<fakes::AuditTrailClient> auditTrail;
    std::string adminRole;
    std::string techRole;
};

// Flattened by the model, these groups give five rows: g1, a, b, g2, c, with the groups at 0 and
// 3. The second group has a single permission on purpose, because ticking that one row must tick
// its group as well.
um::PermissionGroupList twoGroups() {
    um::PermissionGroupList groups;
    const auto group = [&groups](const char* id, std::initializer_list<const char*> permissions) {
        auto* g = groups.add_permission_groups();
        g->set_uuid(id);
        g->set_name(std::string("Group ") + id);
        for (const char* p : permissions) {
            auto* entry = g->add_permissions()->mutable_permission();
            entry->set_uuid(p);
            entry->set_name(std::string("Name ") + p);
        }
    };
    group("g1", {"a", "b"});
    group("g2", {"c"});
    return groups;
}

}  // namespace

// validityCalls tells how often the backend may be asked whether the password is still valid, so a
// row checks the path taken and not just the answer.
void SessionTests::loginForcedChange_data() {
    QTest::addColumn<bool>("hasToChange");
    QTest::addColumn<QString>("validity");
    QTest::addColumn<int>("validityStatus");
    QTest::addColumn<bool>("isNewUser");
    QTest::addColumn<int>("validityCalls");
    // The flag on the user decides by itself: the result is already "new user", so the validity is
    // not asked, 0 calls.
    QTest::newRow("temporary password") << true << "90_DAYS" << 0 << true << 0;
    // Here the flag is off and the backend's non-zero validity status alone forces the change,
    // after one call.
    QTest::newRow("expired password") << false << "90_DAYS" << 22 << true << 1;
    QTest::newRow("valid password") << false << "90_DAYS" << 0 << false << 1;
    // The status of 22 would force a change if it were read. With the validity "OFF" the question
    // is not put, so the user logs in normally.
    QTest::newRow("validity off") << false << "OFF" << 22 << false << 0;
}

// Both reasons for a forced change leave the log-in itself successful: status is true in each row,
// and isNewUser alone tells the page to ask for a new password.
void SessionTests::loginForcedChange() {
    QFETCH(bool, hasToChange);
    QFETCH(QString, validity);
    QFETCH(int, validityStatus);
    QFETCH(bool, isNewUser);
    QFETCH(int, validityCalls);
    Backend backend;
    backend.users->userNamed("tech1")->set_has_to_change_password(hasToChange);
    backend.users->passwordRules.set_password_validity(validity.toStdString());
    backend.users->passwordValidity = validityStatus;
    // The last log-in is kept apart from the user record in the fake; the check on row 1 below
    // proves that the controller brings the two together.
    backend.users->lastLogins["u-tech1"] = "2026-12-01T10:00:00Z";
    auto controller = backend.controller();
    // Must come before the log-in. Without it no entry is written and there would be no last entry
    // to look at below.
    controller->setAuditTrailEnabled(true);
    const QVariantMap result = controller->loginUser("tech1", "Tech#1");
    QCOMPARE(result.value("status").toBool(), true);
    QCOMPARE(result.value("isNewUser").toBool(), isNewUser);
    QCOMPARE(backend.users->count("IsPasswordStillValid"), validityCalls);
    QCOMPARE(controller->currentUser(), QString("tech1"));
    QCOMPARE(controller->currentUserUuid(), QString("u-tech1"));
    QCOMPARE(controller->getCurrentUserRoleName(), QString("Lab Technician"));
    QCOMPARE(controller->users()->data(controller->users()->index(1), UserListModel::UserLastLogin).toString(),
             QString("2026-12-01T10:00:00Z"));
    const auto& entry = backend.auditTrail->entries.back();
    QCOMPARE(entry.event(), audit::kUserLogin);
    QCOMPARE(entry.item(), std::string("User Management"));
    // The status is checked by its position: it is the first pair of a successful log-in's
    // details.
    QCOMPARE(entry.detailslist().detailskeyvaluelist(0).value(), std::string("successful"));
    QCOMPARE(entry.useruuidpair().itemuuid(), std::string("u-tech1"));
}

// A refused log-in is written as the user's, with the typed name, where a user holds it; a name no
// user holds (a password typed into the name's field) is not written, but told as an unknown user
// name by nobody. The password never reaches the trail. The backend's refusal gives the reason, as
// an approval's entry has it; a database fault gives none.
void SessionTests::aFailedLoginNamesWhatWasTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("actor");   // the entry's user, empty for none
    QTest::addColumn<QString>("userId");  // its "User ID" detail
    QTest::addColumn<QString>("reason");  // its "Reason" detail, empty for none
    // The test logs in with a password that fits none of these users, so the first four rows
    // differ only in the state of the user, and the reason must follow that state.
    QTest::newRow("a user, wrong password") << "tech1" << "u-tech1" << "tech1" << "wrong user name or password";
    QTest::newRow("a locked user") << "locked1" << "u-locked1" << "locked1" << "the user is locked";
    QTest::newRow("a blocked user") << "blocked1" << "u-blocked1" << "blocked1" << "the user is blocked";
    QTest::newRow("a user in the pause") << "paused1" << "u-paused1" << "paused1"
                                         << "the user waits out the pause after failed log-ins";
    // From here on the typed name belongs to no user. The entry has neither a user nor a reason,
    // and its "User ID" is the fixed text instead of what was typed.
    QTest::newRow("no user of that name, a database fault") << "hbraeuer" << "" << "unknown user name" << "";
    QTest::newRow("a password as the name") << "Tr0ub4dor.and.3" << "" << "unknown user name" << "";
    // 3 * 1024 * 1024 is 3,145,728 characters. An entry must still be written for such a name, and
    // without the name in it.
    QTest::newRow("a name of 3 MiB") << QString(3 * 1024 * 1024, 'n') << "" << "unknown user name" << "";
}

void SessionTests::aFailedLoginNamesWhatWasTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, actor);
    QFETCH(QString, userId);
    QFETCH(QString, reason);
    Backend backend;
    // addUser returns the new user's uuid, which is also the key of the fake's user map, so the
    // flag is set on the user just added. This happens before the controller exists and fetches
    // its list.
    backend.users->users[backend.users->addUser("locked1", "Locked#1")].set_is_locked(true);
    backend.users->users[backend.users->addUser("blocked1", "Blocked#1")].set_is_blocked(true);
    backend.users->addUser("paused1", "Paused#1");
    // The refusal is planted for this row alone, so that the other rows get the answer the fake
    // derives from the user's own state.
    if (typed == "paused1") {
        um::ExtendedStatus paused;
        // The status says only that the user is locked. The seconds left are what turns the reason
        // into the pause, and they come back to the caller as pauseSeconds, here 287.
        paused.set_status(um::kUserLocked);
        paused.set_pause_seconds_left(287);
        backend.users->loginRefusal = fakes::statusOf(false);
        backend.users->loginRefusal->mutable_extended_status()->PackFrom(paused);
    }
    auto controller = backend.controller();
    controller->setAuditTrailEnabled(true);
    const QVariantMap result = controller->loginUser(typed, "Geheim#42");
    QVERIFY(!result.value("status").toBool());
    // Without a pause the key may be absent: value() then gives an invalid QVariant, which
    // converts to 0.
    QCOMPARE(result.value("pauseSeconds").toLongLong(), typed == "paused1" ? 287 : 0);
    // One refused log-in makes exactly one entry, for unknown names too.
    QCOMPARE(backend.auditTrail->entries.size(), size_t(1));
    const auto& entry = backend.auditTrail->entries.back();
    QCOMPARE(entry.event(), audit::kUserLogin);
    QCOMPARE(QString::fromStdString(entry.useruuidpair().itemuuid()), actor);
    std::map<std::string, std::string> details;
    // Collecting the pairs in a map frees the checks from their order. The size is compared first
    // because operator[] adds a missing key with an empty text; that is also how a row without a
    // reason passes the last comparison.
    for (const auto& pair : entry.detailslist().detailskeyvaluelist()) details[pair.key()] = pair.value();
    QCOMPARE(details.size(), size_t(reason.isEmpty() ? 2 : 3));
    QCOMPARE(details["Status"], std::string("failed"));
    QCOMPARE(QString::fromStdString(details["User ID"]), userId);
    QCOMPARE(QString::fromStdString(details["Reason"]), reason);
    QVERIFY(entry.DebugString().find("Geheim#42") == std::string::npos);
    // Only the first 64 characters are searched for. A search for the whole text would miss a name
    // that had been cut before it was written.
    if (actor.isEmpty()) QVERIFY(entry.DebugString().find(typed.left(64).toStdString()) == std::string::npos);
}

// Follows one controller through a refused log-in, a log-in and a log-out, and checks that the
// log-out leaves nothing of the former user behind.
void SessionTests::loginFailureAndLogout() {
    Backend backend;
    auto controller = backend.controller();
    QVERIFY(controller->enabled());
    QCOMPARE(controller->users()->rowCount(), 2);  // the default user is never listed
    QVariantMap result = controller->loginUser("tech1", "wrong");
    // The whole map is compared, so an extra key such as pauseSeconds would fail the test when
    // there is no pause.
    QCOMPARE(result, (QVariantMap{{"status", false}, {"extendedStatus", 4}, {"reason", "Wrong user name or password."}}));
    QCOMPARE(controller->currentUser(), QString());
    QVERIFY(backend.auditTrail->entries.empty());  // audit trail inactive

    QVERIFY(controller->loginUser("admin1", "Admin#1").value("status").toBool());
    // Two is the number of permissions Backend gives the "Admin" role.
    QCOMPARE(controller->getCurrentUserPermissionsList().size(), 2);
    // Enabled after the log-in, so the last entry examined below can only come from the log-out.
    controller->setAuditTrailEnabled(true);
    // Created after the log-in as well, so that its count covers the log-out alone: one signal,
    // not two.
    QSignalSpy user(controller.get(), &UserMangementController::currentUserChanged);
    // The argument marks a log-out that the user did not ask for; it shows as "auto" in the first
    // detail of the entry.
    result = controller->logoutUser(true);
    QVERIFY(result.value("status").toBool());
    // The call to the backend need not have happened when logoutUser returns, so the check runs
    // the event loop until it has. The backend is given the user name, while the trail holds the
    // uuid.
    QTRY_COMPARE(backend.users->loggedOut(), (std::vector<std::string>{"admin1"}));
    QCOMPARE(backend.auditTrail->entries.back().detailslist().detailskeyvaluelist(0).value(), std::string("auto"));
    QCOMPARE(backend.auditTrail->entries.back().useruuidpair().itemuuid(), std::string("u-admin1"));
    // Nobody is logged in any more: no name, the default user, no rights.
    QCOMPARE(user.count(), 1);
    QCOMPARE(controller->currentUser(), QString());
    QCOMPARE(controller->currentUserUuid(), UserMangementController::defaultUserUuid());
    QVERIFY(!controller->currentUserAdapter());
    QCOMPARE(controller->getCurrentUserRoleName(), QString());
    QVERIFY(controller->getCurrentUserPermissionsList().isEmpty());
    QVERIFY(!controller->logoutUser().value("status").toBool());  // nobody to log out
    QCOMPARE(controller->passwordPoliciesMaxlength(), 56);
    QCOMPARE(controller->passwordHint(""), (QVariantMap{{"status", true}}));
}

// The screen's session ends while the backend is down; the log-out reaches it once it is back,
// and the trail's entry keeps the time of the log-out.
void SessionTests::logoutWithTheBackendDownEndsTheSessionAtOnce() {
    Backend backend;
    auto controller = backend.controller();
    QVERIFY(controller->loginUser("admin1", "Admin#1").value("status").toBool());
    controller->setAuditTrailEnabled(true);
    // Taken down only after the log-in, which needs the backend. From here the log-out has to
    // succeed on the screen without an answer.
    backend.users->transportUp = false;
    // The second of slack covers a stamp stored without fractions: a log-out at 10:00:00.700
    // written as 10:00:00 would otherwise count as earlier than the moment noted here.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    QVERIFY(controller->logoutUser().value("status").toBool());
    QCOMPARE(controller->currentUser(), QString());
    QCOMPARE(controller->currentUserUuid(), UserMangementController::defaultUserUuid());
    const auto& entry = backend.auditTrail->entries.back();
    QCOMPARE(entry.event(), proto::korvane::ds::audittrail::kUserLogout);
    QCOMPARE(entry.useruuidpair().itemuuid(), std::string("u-admin1"));
    QVERIFY(korvane::utils::storedTimeInstant(QString::fromStdString(entry.ts_at())) >= before);
    // The fake records an attempt even when its transport is down, so a non-empty list means
    // tried, not delivered.
    QTRY_VERIFY(!backend.users->loggedOut().empty());  // tried, not reached
    backend.users->transportUp = true;
    // The first attempt was made while the transport was down, so a second one proves the retry.
    // The longer timeout leaves room for the wait between attempts.
    QTRY_VERIFY_WITH_TIMEOUT(backend.users->loggedOut().size() >= 2, 10000);
    // A copy, so that attempts arriving during the wait below show as a difference in size.
    const auto tries = backend.users->loggedOut();
    QCOMPARE(tries.back(), std::string("admin1"));
    // Two retry periods and a margin: a repeat that was still scheduled would have run by the end
    // of this wait.
    QTest::qWait(2 * UserMangementController::kAccessRetryMs + 200);
    QCOMPARE(backend.users->loggedOut().size(), tries.size());  // answered: not sent again
}

// A log-in can succeed for a user the fetched list does not hold. The user is then added as a
// third row and gets a role name from the roles already loaded. Without that row there would be no
// adapter for the current user.
void SessionTests::loginOfUserNotListedBecomesEntry() {
    Backend backend;
    auto controller = backend.controller();
    QVERIFY(controller->loginUser("admin1", "Admin#1").value("status").toBool());
    backend.users->addUser("newbie", "New#1", backend.techRole);  // created after the fetch
    QVERIFY(controller->loginUser("newbie", "New#1").value("status").toBool());
    QCOMPARE(controller->users()->rowCount(), 3);
    QVERIFY(controller->currentUserAdapter());
    QCOMPARE(controller->currentUserAdapter()->userName(), QString("newbie"));
    QCOMPARE(controller->getCurrentUserRoleName(), QString("Lab Technician"));
}

// Collects three signals in one list, because separate spies would give their counts but not their
// order among each other.
void SessionTests::switchOffEmitsInOrder() {
    Backend backend;
    auto controller = backend.controller();
    QVERIFY(controller->loginUser("admin1", "Admin#1").value("status").toBool());
    QStringList order;
    // Connected after the log-in, whose own signals would otherwise stand in the list.
    connect(controller.get(), &UserMangementController::currentUserChanged, this, [&] { order << "user"; });
    connect(controller.get(), &UserMangementController::currentUserUuidChanged, this, [&] { order << "uuid"; });
    connect(controller.get(), &UserMangementController::enabledChanged, this, [&] { order << "enabled"; });
    controller->setEnabled(true);
    QCOMPARE(backend.settings->updates, 0);  // same value: no call
    // A refused update must leave the controller as it was: no signal, still enabled, and the user
    // still logged in.
    backend.settings->updateAccepted = false;
    controller->setEnabled(false);
    QVERIFY(order.isEmpty());
    QVERIFY(controller->enabled());
    backend.settings->updateAccepted = true;
    controller->setEnabled(false);
    // The session ends before enabledChanged is sent, so whoever listens to that signal already
    // finds the default user.
    QCOMPARE(order, (QStringList{"user", "uuid", "enabled"}));
    QVERIFY(!controller->enabled());
    QCOMPARE(controller->currentUserUuid(), UserMangementController::defaultUserUuid());
    // The update still names admin1 although the session is over by now, so the acting user has to
    // be put into the request before the user is cleared.
    QCOMPARE(backend.settings->lastUpdate.header().createdbyuseruuid(), std::string("u-admin1"));
}

// currentUserUuidPair answers two things: the return value tells whether an entry may be written
// for a logged-in user, and the pair is filled either way, with the default user's ids when it may
// not.
void SessionTests::actingUserPair() {
    Backend backend;
    auto controller = backend.controller();
    proto::korvane::ds::common::ItemVersionUuidPair pair;
    QVERIFY(controller->loginUser("tech1", "Tech#1").value("status").toBool());
    // tech1 is logged in here; the disabled audit trail alone makes the answer false.
    QVERIFY(!controller->currentUserUuidPair(pair));
    QCOMPARE(pair.itemuuid(), UserMangementController::defaultUserUuid().toStdString());
    QCOMPARE(pair.versionuuid(), std::string("default-version"));
    controller->setAuditTrailEnabled(true);
    // Emptied so that the ids checked next cannot be left over from the call before.
    pair.Clear();
    QVERIFY(controller->currentUserUuidPair(pair));
    QCOMPARE(pair.itemuuid(), std::string("u-tech1"));
    QCOMPARE(pair.versionuuid(), std::string("v-tech1"));
    // The same ids from the record the interface holds, with the backend not answering.
    backend.users->transportUp = false;
    proto::korvane::ds::common::ItemVersionUuidPair held;
    QVERIFY(controller->loggedInUserUuidPair(held));
    QCOMPARE(held.itemuuid(), std::string("u-tech1"));
    QCOMPARE(held.versionuuid(), std::string("v-tech1"));
    controller->setAuditTrailEnabled(false);
    // held still contains tech1's ids at this point, so the check below proves that the default
    // user's ids overwrite them.
    QVERIFY(!controller->loggedInUserUuidPair(held));
    QCOMPARE(held.itemuuid(), UserMangementController::defaultUserUuid().toStdString());
    controller->setAuditTrailEnabled(true);
    backend.users->transportUp = true;
    // The rules' entry is written before the change, whatever its outcome.
    backend.users->updatePolicyAccepted = false;
    // The backend refuses this change, and yet the last entry must be that of the rules.
    controller->updateRegistrationRules("u-tech1", false, "OFF", "3", "60_SEC");
    QCOMPARE(backend.auditTrail->entries.back().event(), audit::kRegistrationRulesUpdated);
    QVERIFY(!backend.auditTrail->entries.back().has_description());
}

// historyChecks is the number of times the backend may be asked whether the password was used
// before.
void SessionTests::passwordChangeHistory_data() {
    QTest::addColumn<QString>("repetition");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<int>("historyChecks");
    QTest::addColumn<QVariantMap>("result");
    const QVariantMap ok{{"status", true}, {"extendedStatus", 0}};
    // In this row and the next two, unique is false, so asking the history would refuse the
    // password. The change succeeds only because these settings mean that the history is not
    // asked.
    QTest::newRow("OFF") << "OFF" << false << 0 << ok;
    QTest::newRow("0") << "0" << false << 0 << ok;
    QTest::newRow("not a number") << "many" << false << 0 << ok;
    QTest::newRow("3, new password") << "3" << true << 1 << ok;
    // The same setting as the row above; the backend's answer alone turns success into a refusal.
    QTest::newRow("3, reused password") << "3" << false << 1 << QVariantMap{{"status", false}, {"extendedStatus", 14}, {"reason", "The password was used before."}};
}

void SessionTests::passwordChangeHistory() {
    QFETCH(QString, repetition);
    QFETCH(bool, unique);
    QFETCH(int, historyChecks);
    QFETCH(QVariantMap, result);
    Backend backend;
    backend.users->passwordRules.set_repetition(repetition.toStdString());
    backend.users->passwordUnique = unique;
    auto controller = backend.controller();
    controller->setAuditTrailEnabled(true);
    QVERIFY(controller->loginUser("tech1", "Tech#1").value("status").toBool());
    // Taken after the log-in, which wrote an entry of its own, so the later comparison counts the
    // password change alone.
    const size_t entriesBefore = backend.auditTrail->entries.size();
    // The wrong old password is refused before the history is asked. The counts below cover both
    // calls, so with a repetition of "3" one check is expected, not two.
    QCOMPARE(controller->updatePassword("tech1", "wrong", "New#2"), (QVariantMap{{"status", false}, {"extendedStatus", 4}, {"reason", "Wrong user name or password."}}));
    QCOMPARE(controller->updatePassword("tech1", "Tech#1", "New#2"), result);
    QCOMPARE(backend.users->count("IsPasswordUniqueInPasswordChangeHistoryLogs"), historyChecks);
    // The text "3" of the rule must arrive as the number of old passwords to compare with.
    if (historyChecks) QCOMPARE(backend.users->historyChecks.back().change_history_depth(), 3u);
    QCOMPARE(backend.users->count("ChangePassword"), result.value("status").toBool() ? 1 : 0);
    if (result.value("status").toBool()) {
        QCOMPARE(backend.users->passwordChanges.back().user_uuid(), std::string("u-tech1"));
        QCOMPARE(backend.users->passwords["tech1"], std::string("New#2"));
    }
    // A changed password is written as a change of the user, by the user; a refused one is not.
    QCOMPARE(backend.auditTrail->entries.size(), entriesBefore + (result.value("status").toBool() ? 1 : 0));
    // After a refusal the last entry is still the log-in's, so the checks below would look at the
    // wrong one.
    if (!result.value("status").toBool()) return;
    const auto& entry = backend.auditTrail->entries.back();
    QCOMPARE(entry.event(), audit::kUserUpdate);
    QCOMPARE(entry.useruuidpair().itemuuid(), std::string("u-tech1"));
    std::map<std::string, std::string> details;
    for (const auto& pair : entry.detailslist().detailskeyvaluelist()) details[pair.key()] = pair.value();
    QCOMPARE(details["Status"], std::string("password changed"));
    QCOMPARE(details["User ID"], std::string("tech1"));
    QCOMPARE(details["User UUID"], std::string("u-tech1"));
    QVERIFY(entry.DebugString().find("New#2") == std::string::npos);
}

// blockUser takes over the block the backend reports; it does not set one. The first call
// therefore succeeds and leaves tech1 unblocked, and the second shows the block that was set in
// the backend in between.
void SessionTests::blockUserFollowsBackend() {
    Backend backend;
    auto controller = backend.controller();
    UserListModel* users = controller->users();
    QVERIFY(controller->blockUser("tech1").value("status").toBool());
    QVERIFY(!users->data(users->index(1), UserListModel::UserIsBlocked).toBool());  // not blocked there
    QCOMPARE(backend.users->count("UpdateUser"), 0);  // writes nothing
    backend.users->userNamed("tech1")->set_is_blocked(true);
    controller->blockUser("tech1");
    QVERIFY(users->data(users->index(1), UserListModel::UserIsBlocked).toBool());

    // The failed-login bookkeeping: a blocked user answers a block, a locked one resets it,
    // another hands it over.
    backend.users->failedAttempts["u-admin1"].set_failed_attempts(2);
    backend.users->failedAttempts["u-admin1"].set_last_attempt_ts(
        QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString());
    controller->checkUserFailedAttempts("admin1");
    QCOMPARE(controller->policies()->checkNumberOfFailedAttempts().value("attemptsLeft").toInt(), 1);
    // tech1 is still blocked from the step above. The block outweighs the count: 0 attempts are
    // left, although 2 failures alone would leave 1.
    backend.users->failedAttempts["u-tech1"].set_failed_attempts(2);
    controller->checkUserFailedAttempts("tech1");
    QVariantMap state = controller->policies()->checkNumberOfFailedAttempts();
    QVERIFY(state.value("block").toBool());
    QCOMPARE(state.value("attemptsLeft").toInt(), 0);
    // Changed in the fake only. The next check has to pick the new flags up from there, as the
    // controller's list has not been told.
    backend.users->userNamed("tech1")->set_is_blocked(false);
    backend.users->userNamed("tech1")->set_is_locked(true);
    controller->checkUserFailedAttempts("tech1");
    state = controller->policies()->checkNumberOfFailedAttempts();
    QVERIFY(!state.value("block").toBool());
    // The reset discards the 2 recorded failures, so the full 3 attempts are left.
    QCOMPARE(state.value("attemptsLeft").toInt(), 3);
}

void SessionTests::userModelLockAndBlock() {
    Backend backend;
    auto controller = backend.controller();
    UserListModel* users = controller->users();
    // Watches the model during the whole test and fails it when a change signal does not fit the
    // model's rows.
    QAbstractItemModelTester tester(users, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The list is flat: a row has no children. The same is checked for the other two models.
    QCOMPARE(users->rowCount(users->index(0)), 0);
    const auto tech = users->adapterAt(1);
    // Both flags are set before the spies exist, so the unlock below has something to clear and
    // the spies count only its signals.
    tech->setIsBlocked(true);
    tech->setIsLocked(true);
    QSignalSpy blocked(tech.get(), &UserAdapter::isBlockedChanged);
    QSignalSpy locked(tech.get(), &UserAdapter::isLockedChanged);
    QSignalSpy rows(users, &QAbstractItemModel::rowsInserted);
    // Unlocking lifts the block too, with one signal for each flag.
    users->lockUnlockUser("u-tech1", false);
    QCOMPARE(blocked.count(), 1);
    QCOMPARE(locked.count(), 1);
    QVERIFY(!tech->isBlocked() && !tech->isLocked());
    tech->setIsBlocked(true);
    // Locking sets the lock and keeps a block that is already there.
    users->lockUnlockUser("u-tech1", true);
    QVERIFY(tech->isBlocked() && tech->isLocked());
    // Each lockUnlockUser call that finds its user inserts a row once: two calls, two insertions.
    // The adapter held in tech still shows the new state, so it stays in use across them. The
    // unknown uuid below changes nothing.
    QCOMPARE(rows.count(), 2);
    users->lockUnlockUser("u-nobody", true);
    QCOMPARE(rows.count(), 2);
    QCOMPARE(users->getIdOfUserName("nobody"), QString());
    QCOMPARE(users->getIdOfUserName("admin1"), QString("u-admin1"));
    QCOMPARE(users->getIndexOfUserName("tech1"), 1);
    QCOMPARE(users->data(users->index(1), UserListModel::Role).toString(), QString("Lab Technician"));
    QCOMPARE(users->roleNames().value(UserListModel::UserIsBlocked), QByteArray("userIsBlocked"));
    // Pins the number itself, Qt::UserRole (256) + 7, so that a role inserted before this one is
    // noticed.
    QCOMPARE(int(UserListModel::Role), 263);

    QSignalSpy number(users, &UserListModel::numberOfUsersChanged);
    controller->fetchBackendData();
    QCOMPARE(number.count(), 0);  // a full reload does not announce the number
}

// The arguments of setCheckState are the row, the row of its group and the new state. A group
// shows checked exactly when its permissions are all checked by hand, which the steps below build
// up one after the other.
void SessionTests::permissionTreeRules() {
    PermissionListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setPermissionGroups(twoGroups());  // g1, a, b, g2, c
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.rowCount(model.index(0)), 0);
    // Gives the check marks as one digit for each row, in row order, so "01000" means that only
    // permission a is checked.
    const auto checked = [&model] {
        QString bits;
        for (const auto& row : model.permissionAdapters()) bits += row->checkState() ? '1' : '0';
        return bits;
    };
    // A group row is its own parent, a permission has the group above it, and a row beyond the end
    // gives -1.
    QCOMPARE(model.getIndexOfPermissionParent(0), 0);
    QCOMPARE(model.getIndexOfPermissionParent(2), 0);
    QCOMPARE(model.getIndexOfPermissionParent(4), 3);
    QCOMPARE(model.getIndexOfPermissionParent(9), -1);
    model.setParentCheckState(-1, true);
    QCOMPARE(checked(), QString("00000"));  // row 0 is a group row
    model.setCheckState(1, 0, true);
    QCOMPARE(checked(), QString("01000"));  // a sibling is unchecked
    // With b added to a, group g1 is complete and its own row is checked too.
    model.setCheckState(2, 0, true);
    QCOMPARE(checked(), QString("11100"));
    // Removing a unchecks the group but leaves b alone.
    model.setCheckState(1, 0, false);
    QCOMPARE(checked(), QString("00100"));
    model.setCheckState(4, 3, true);
    QCOMPARE(checked(), QString("00111"));  // the last group's only row
    // Checking a whole group takes two calls, one for its own row and one that carries the state
    // to its permissions. The -1 says that row 0 has no parent. Starting from "00111", both
    // together give "11111".
    model.setCheckState(0, -1, true);
    model.setParentCheckState(0, true);
    QCOMPARE(checked(), QString("11111"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setRolePermission({});
    QCOMPARE(checked(), QString("00000"));
    // Clearing five rows is announced once and not row by row.
    QCOMPARE(changed.count(), 1);
    // Stored roles hold permission rows only: a group whose rows are all held shows checked.
    model.setRolePermission({QVariantMap{{"uuid", "a"}}, QVariantMap{{"uuid", "b"}}, QVariantMap{{"name", "x"}}});
    QCOMPARE(checked(), QString("11100"));
    // The uuid of a group checks the group's own row and is not passed down to its permission c.
    model.setRolePermission({QVariantMap{{"uuid", "g2"}}});
    QCOMPARE(checked(), QString("00010"));
}

void SessionTests::roleModelLookups() {
    RoleListModel roles;
    QAbstractItemModelTester tester(&roles, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fakes::UserManagementClient backend;
    backend.addRole("Admin", {{"p1", "One"}});
    backend.addRole("Tech", {});
    // r-Admin is in the list twice, at 0 and 2, so that eraseRole can be seen to remove every
    // match: three rows become one.
    std::vector<um::Role> list{backend.roles["r-Admin"], backend.roles["r-Tech"], backend.roles["r-Admin"]};
    roles.setRoles(list);
    // The numbers start at Qt::UserRole + 1 = 257. A name the model does not know gives 0, as
    // "name" does below.
    QCOMPARE(roles.modelRoleNameStrToEnum("roleName"), 257);
    QCOMPARE(roles.modelRoleNameStrToEnum("uuid"), 260);
    QCOMPARE(roles.modelRoleNameStrToEnum("name"), 0);
    // The valid indexes are 0 to 2. One below and one above give an empty map.
    QVERIFY(roles.getRoleAdapterMap(-1).isEmpty());
    QVERIFY(roles.getRoleAdapterMap(3).isEmpty());
    QCOMPARE(roles.getRoleAdapterMap(0).value("permissions").toList().size(), 1);
    QCOMPARE(roles.getIndexOfRoleByName("Tech"), 1);
    roles.eraseRole("r-Admin");
    QCOMPARE(roles.rowCount(), 1);
    QCOMPARE(roles.rowCount(roles.index(0)), 0);
}
