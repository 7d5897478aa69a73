/*
 * Runs the approval of critical operations against a fake user management backend and checks what
 * the user is shown and what the backend is sent. approvers() sets up accounts that each stand for
 * one reason to accept or refuse, and a data table pairs them with the expected outcome. The
 * controller answers from a worker thread, so each test submits, lets the event loop run until
 * isProcessing drops, and only then looks at the signal spies. The remaining tests cover the
 * operation name sent, late answers, clearing the password and the notifications of reset().
 */
#include "SessionTests.h"

#include "frontend/core/features/user_management/tests/FakeUserManagementClients.h"
#include "frontend/core/services/ApproveCriticalOperationController.h"

#include <QSignalSpy>
#include <QtTest>

using korvane::frontend::ApproveCriticalOperationController;

namespace {

// The fake names a user's id after the login name, "u-admin1" for "admin1", which the exclusion
// lists and the comparisons below rely on.
std::shared_ptr<fakes::UserManagementClient> approvers() {
    auto users = std::make_shared<fakes::UserManagementClient>();
    // The permission and the next role share one name on purpose: Admin holds the permission,
    // while the role of that name holds none. Only a check of permissions, not of role names,
    // tells admin1 from admin2.
    const auto admin = users->addRole("Admin", {{"p-imp", "Data Im/Export System Import"}});
    const auto importer = users->addRole("Data Im/Export System Import", {});
    const auto tech = users->addRole("Lab Technician", {{"p-cal", "Start Cal"}});
    users->addUser("admin1", "a", admin, "Ada Admin");
    users->addUser("admin2", "b", importer, "Bea Importer");
    users->addUser("tech1", "t", tech, "Tom Tech");
    users->addUser("norole", "n");
    users->addUser("nameless", "x", tech);
    // This account has no full name and its record cannot be read from the fake, so an approval
    // has to fall back on the login name.
    users->unreadable.insert("u-nameless");
    users->addUser("locked", "l", admin);
    users->userNamed("locked")->set_is_locked(true);
    users->addUser("temporary", "p", admin);
    users->userNamed("temporary")->set_has_to_change_password(true);
    // These two refusals are keyed by login name, and no accounts are added for them: the fake
    // hands back the prepared status.
    fakes::um::ExtendedStatus refusal;
    refusal.set_status(fakes::um::kUserLocked);
    refusal.set_pause_seconds_left(287);
    users->approvalRefusals["paused"] = refusal;
    // The message is reused. Without clearing it, the 287 seconds of the first refusal would also
    // stand in the second, which has to say "blocked" and mention no pause.
    refusal.Clear();
    refusal.set_status(fakes::um::kInvalidCredentials);
    refusal.set_blocked_now(true);
    users->approvalRefusals["victim"] = refusal;
    return users;
}

}  // namespace

// Each row gives the login, the ids barred from approving and the permissions required. The
// expected text is a name for an approval and a message for a refusal; approvalOutcomes tells
// which by the signal that arrived.
void SessionTests::approvalOutcomes_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("excluded");
    QTest::addColumn<QStringList>("authorities");
    QTest::addColumn<QString>("outcome");  // the approver's name, or the error shown
    const QStringList none;
    // In lower case, while the role holds "Data Im/Export System Import": the required permission
    // has to be matched without regard to case.
    const QStringList import{"data im/export system import"};
    const QString denied = "You do not have the required permission to approve this operation.";
    const QString excludedText =
        "You cannot approve this operation. Whoever started or already approved it cannot approve it again.";
    QTest::newRow("no authority needed") << "tech1" << "t" << none << none << "Tom Tech";
    // Somebody else is excluded here, which shows that the list bars only the users on it.
    QTest::newRow("permission held") << "admin1" << "a" << QStringList{"u-tech1"} << import << "Ada Admin";
    // A role named like the permission grants nothing by its name.
    QTest::newRow("role named like the authority") << "admin2" << "b" << none << import << denied;
    QTest::newRow("locked") << "locked" << "l" << none << import << "This user is locked and cannot approve.";
    // The pause after failed log-ins is no lock; the wrong password that blocks says so.
    QTest::newRow("in the pause") << "paused" << "s" << none << import
                                  << "After failed log-ins this user can approve again in 287 seconds.";
    QTest::newRow("blocked by this wrong password")
        << "victim" << "w" << none << import << "Wrong password: this user is now blocked and cannot approve.";
    QTest::newRow("temporary password")
        << "temporary" << "p" << none << import << "This user has to change the temporary password before approving.";
    QTest::newRow("authority missing") << "tech1" << "t" << none << import << denied;
    QTest::newRow("no role") << "norole" << "n" << none << import << denied;
    // A wrong password without the blocked flag gives the general message, which does not say
    // whether the name or the password was wrong.
    QTest::newRow("wrong password") << "admin1" << "z" << none << none << "Invalid username or password";
    QTest::newRow("empty password") << "admin1" << "" << none << none << "Username and password are required";
    // The same id in three spellings: plain, with braces and blanks around it, and in capitals.
    // All must bar the user, so that the way an id is written elsewhere does not decide who may
    // approve.
    QTest::newRow("excluded") << "admin1" << "a" << QStringList{"u-admin1"} << none << excludedText;
    QTest::newRow("excluded with braces") << "admin1" << "a" << QStringList{" {u-admin1} "} << none << excludedText;
    QTest::newRow("excluded in capitals") << "admin1" << "a" << QStringList{"U-ADMIN1"} << none << excludedText;
    // Both reasons to refuse apply to tech1, and the missing permission is the one reported; this
    // fixes the order of the two checks.
    QTest::newRow("excluded without authority") << "tech1" << "t" << QStringList{"u-tech1"} << import << denied;
    QTest::newRow("no full name") << "nameless" << "x" << none << none << "nameless";
}

// Plays one row through the controller as the dialog would: configure, fill in both fields,
// submit.
void SessionTests::approvalOutcomes() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QStringList, excluded);
    QFETCH(QStringList, authorities);
    QFETCH(QString, outcome);
    ApproveCriticalOperationController controller(nullptr, approvers());
    // Level 2 and not 1, because a fresh controller already stands at 1; a level that was lost on
    // the way would otherwise go unnoticed.
    controller.configure("System database import", "", 2, excluded, authorities);
    // The spies must exist before the submission, since they record only what is emitted after
    // their construction.
    QSignalSpy validated(&controller, &ApproveCriticalOperationController::approvalValidated);
    QSignalSpy failed(&controller, &ApproveCriticalOperationController::approvalFailed);
    controller.setUsername(user);
    controller.setPassword(password);
    controller.submitApproval();
    QTRY_VERIFY(!controller.isProcessing());  // answered on a worker
    // Exactly one of the two signals, once. Neither silence nor both together would pass, and the
    // branch below relies on that.
    QCOMPARE(validated.count() + failed.count(), 1);
    QVERIFY(!controller.isProcessing());
    if (validated.count()) {
        // The arguments are, in order, the approver's id, the name to show, the level, the login
        // name and the password.
        QCOMPARE(validated.at(0).at(0).toString(), "u-" + user);
        QCOMPARE(validated.at(0).at(1).toString(), outcome);
        QCOMPARE(validated.at(0).at(2).toInt(), 2);
        QCOMPARE(validated.at(0).at(3).toString(), user);
        QCOMPARE(validated.at(0).at(4).toString(), password);
        QCOMPARE(controller.errorMessage(), QString());
    } else {
        QCOMPARE(failed.at(0).at(0).toString(), outcome);
        QCOMPARE(controller.errorMessage(), outcome);
        QCOMPARE(controller.username(), user);  // the context stays for another try
        QCOMPARE(controller.currentLevel(), 2);
    }
}

// The backend hears the operation by its English name whatever the page shows, and the users
// who may not approve it; its refusal of one of them reads as the controller's own.
void SessionTests::approvalTellsTheBackendItsOperation() {
    auto users = approvers();
    ApproveCriticalOperationController controller(nullptr, users);
    // The first two names go through translate() as a page would pass them, and the backend must
    // get the English text without its "btnbar#" prefix. The third has no such translation and
    // must arrive unchanged, umlaut included.
    const struct {
        QString shown;
        std::string stored;
    } cases[] = {
        {QCoreApplication::translate("SystemBackupImportExportView", "T_System_Database_Import",
                                     "btnbar#System database import"),
         "System database import"},
        {QCoreApplication::translate("DeviceReset", "T_Factory_Reset", "btnbar#Factory reset"), "Factory reset"},
        {"Benutzer löschen", "Benutzer löschen"},
    };
    // One controller serves all three cases, so each configure must fully replace the operation
    // name of the round before.
    for (const auto& c : cases) {
        controller.configure(c.shown, "", 2, {"u-admin1", "u-tech1"}, {});
        controller.setUsername("admin1");
        controller.setPassword("a");
        controller.submitApproval();
        QTRY_VERIFY(!controller.isProcessing());  // answered on a worker
        // The newest entry belongs to this round, as the fake keeps the credentials of earlier
        // ones in the list.
        const proto::korvane::ds::usermanagement::ApproverCredentials& sent = users->approvals.back();
        QCOMPARE(sent.operation(), c.stored);
        QCOMPARE(sent.excluded_user_uuids_size(), 2);
        QCOMPARE(sent.excluded_user_uuids(1), std::string("u-tech1"));
        // admin1 has the right password but is on the exclusion list, so each round ends in a
        // refusal; the request is recorded all the same, which is what the lines above read.
        QCOMPARE(controller.errorMessage(),
                 QString("You cannot approve this operation. Whoever started or already approved it cannot approve it again."));
    }
}

// The submission returns at once, the backend asked on a worker; an answer that comes after the
// approval was configured anew lands on nothing.
void SessionTests::anApprovalAnsweredAfterItWasReconfiguredIsDropped() {
    auto users = approvers();
    ApproveCriticalOperationController controller(nullptr, users);
    controller.configure("Factory reset", "", 1, {});
    QSignalSpy validated(&controller, &ApproveCriticalOperationController::approvalValidated);
    QSignalSpy failed(&controller, &ApproveCriticalOperationController::approvalFailed);
    controller.setUsername("admin1");
    controller.setPassword("a");
    controller.submitApproval();
    // Holds straight after the call because the answer can only be delivered once the event loop
    // runs again.
    QVERIFY(controller.isProcessing());
    controller.submitApproval();  // a second tap meanwhile asks nothing
    // Done while the first request is still under way, so the answer on its way belongs to a level
    // that is no longer asked for.
    controller.configure("Factory reset", "", 2, {});
    // Waits until the worker has really reached the fake. Without this the counts of zero below
    // could pass simply because nothing had been asked yet.
    QTRY_COMPARE(users->approvals.size(), size_t(1));
    // Gives the answer time to come back to this thread. A fixed wait is needed because the
    // expected result is that no signal arrives, and there is nothing to wait for.
    QTest::qWait(200);
    QCOMPARE(validated.count() + failed.count(), 0);
    QVERIFY(!controller.isProcessing());
    // The second configure stands: the dropped answer has not put the level back to 1.
    QCOMPARE(controller.currentLevel(), 2);
}

void SessionTests::approvalSignalsAndPassword() {
    // Without a backend client the submission must still end with a message, and not leave the
    // dialog processing for ever.
    ApproveCriticalOperationController unavailable(nullptr, nullptr);
    unavailable.setUsername("a");
    unavailable.setPassword("b");
    QSignalSpy unavailableFailed(&unavailable, &ApproveCriticalOperationController::approvalFailed);
    unavailable.submitApproval();
    QTRY_VERIFY(!unavailable.isProcessing());  // answered on a worker
    QCOMPARE(unavailableFailed.at(0).at(0).toString(), QString("User management service is not available"));

    auto users = approvers();
    ApproveCriticalOperationController controller(nullptr, users);
    QSignalSpy name(&controller, &ApproveCriticalOperationController::operationNameChanged);
    QSignalSpy level(&controller, &ApproveCriticalOperationController::currentLevelChanged);
    QSignalSpy processing(&controller, &ApproveCriticalOperationController::isProcessingChanged);
    controller.configure("Factory reset", "", 1, {});
    // Counted right after configure: the name went from empty to "Factory reset" and notified,
    // while the level kept its value and stayed silent.
    QCOMPARE(name.count(), 1);
    QCOMPARE(level.count(), 0);  // already 1
    controller.setUsername("admin1");
    controller.setPassword("wrong");
    // Tells QtTest to expect this debug line; the test also fails if the line is not printed.
    QTest::ignoreMessage(QtDebugMsg, "Authentication failed for user: \"admin1\"");
    controller.submitApproval();
    QTRY_VERIFY(!controller.isProcessing());  // answered on a worker
    QCOMPARE(processing.count(), 2);  // on for the checks, off again
    // The backend answered: the typed password is gone, the error stays until the next keystroke.
    QCOMPARE(controller.password(), QString());
    QCOMPARE(controller.errorMessage(), QString("Invalid username or password"));
    // Typing clears the message, so an old error does not stand beside a new attempt.
    controller.setPassword("a");
    QCOMPARE(controller.errorMessage(), QString());
    QSignalSpy validated(&controller, &ApproveCriticalOperationController::approvalValidated);
    controller.submitApproval();
    QTRY_VERIFY(!controller.isProcessing());  // answered on a worker
    QCOMPARE(validated.count(), 1);
    // The signal carries the password that was submitted, although the controller has emptied its
    // own field by the time of the next check.
    QCOMPARE(validated.at(0).at(4).toString(), QString("a"));
    QCOMPARE(controller.password(), QString());

    QList<QSignalSpy*> spies;
    // The braced list needs one common type, which works because these signals all have the same
    // signature; a signal with parameters could not join it.
    for (auto signal : {&ApproveCriticalOperationController::operationNameChanged,
                        &ApproveCriticalOperationController::operationDescriptionChanged,
                        &ApproveCriticalOperationController::currentLevelChanged,
                        &ApproveCriticalOperationController::usernameChanged,
                        &ApproveCriticalOperationController::passwordChanged,
                        &ApproveCriticalOperationController::errorMessageChanged,
                        &ApproveCriticalOperationController::isProcessingChanged})
        spies << new QSignalSpy(&controller, signal);
    // Two calls, because the second finds everything already cleared: a count of 2 for each signal
    // shows that reset() notifies even when no value changes, unlike configure above.
    controller.reset();
    controller.reset();
    for (QSignalSpy* spy : spies) QCOMPARE(spy->count(), 2);  // unconditionally
    qDeleteAll(spies);
    QCOMPARE(controller.username(), QString());
    // Approving must not look like logging in: neither of the fake's log-in calls was used by the
    // submissions above.
    QVERIFY(users->count("AuthenticateUserAndLoginAuthLogs") == 0);  // no log-in is recorded
    QVERIFY(users->count("AuthenticateUser") == 0);  // the approver check of the backend only
}
