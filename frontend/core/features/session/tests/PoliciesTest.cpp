/*
 * Tests UserManagementPolicies in two ways: with rules handed over directly and no client, and
 * with a fake client that holds the stored policies. Password checks and login decisions follow
 * the rules applied last, so a test applies rules before it asks. The selection models mirror the
 * rules in force, and the tests read them to see whether an update was taken over. An update
 * starts from the stored policy, changes what it was given and sends the result, and it sends
 * nothing if the policy can't be read.
 */
#include "SessionTests.h"

#include "frontend/core/features/user_management/UserManagementPolicies.h"
#include "frontend/core/features/user_management/tests/FakeUserManagementClients.h"

#include <QDateTime>
#include <QtTest>

namespace um = proto::korvane::ds::usermanagement;

namespace {

// Compares by id, which stays the same when the display language changes. A value without a map or
// an id gives an empty string, so a missing selection fails the comparison.
QString selectedId(GenericListModel* model) { return model->selectedValue().toMap().value("id").toString(); }

// Both limits travel as text: the maximum is a number or "OFF", and afterMax is a pause such as
// "60_SEC" or "USER_BLOCKED".
um::RegistrationRulesPolicy registration(const char* maxAttempts, const char* afterMax) {
    um::RegistrationRulesPolicy policy;
    policy.set_auto_logout_on_inactivity("OFF");
    policy.set_max_failed_login_attempts(maxAttempts);
    policy.set_after_max_failed_login_attempts(afterMax);
    return policy;
}

}  // namespace

void SessionTests::policiesCheckPassword_data() {
    // The kinds column switches the lower case and number rules together; upper case and special
    // characters are not required in this table. An empty error column means that the password is
    // accepted.
    QTest::addColumn<int>("minLength");
    QTest::addColumn<bool>("kinds");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error");
    // Three characters miss the minimum of 8 and there is no digit, but the lower case rule is
    // met. The message joins the broken rules, length first.
    QTest::newRow("short, no number") << 8 << true << "abc" << "min length 8, number required.";
    QTest::newRow("no number") << 8 << true << "abcdefgh" << "number required.";
    QTest::newRow("no lower case") << 8 << true << "ABCDEFG1" << "lower case required.";
    QTest::newRow("accepted") << 8 << true << "abcdefg1" << QString();
    // 56 letters and a digit make 57 characters. The digit meets the number rule, so only the
    // length is reported.
    QTest::newRow("57 characters") << 8 << true << QString(56, 'a') + "1" << "max length 56 required.";
    QTest::newRow("no minimum, maximum still") << -1 << false << QString(57, 'a') << "max length 56 required.";
    // Blanks count towards the length, so four of them meet a minimum of 4 when no kind is
    // required.
    QTest::newRow("no kinds") << 4 << false << "    " << QString();
    QTest::newRow("blank is no digit") << 4 << true << "abc " << "number required.";
}

void SessionTests::policiesCheckPassword() {
    QFETCH(int, minLength);
    QFETCH(bool, kinds);
    QFETCH(QString, password);
    QFETCH(QString, error);
    // No client is needed here, because applying rules and checking a password work on local
    // values.
    UserManagementPolicies policies(nullptr, nullptr);
    um::LocalPasswordRulesPolicy rules;
    rules.set_min_length(minLength);
    rules.set_password_property_lowercase(kinds);
    rules.set_password_property_numeric(kinds);
    policies.applyLocalPasswordRules(rules);
    const QVariantMap result = policies.checkPassword(password);
    if (error.isEmpty()) {
        // The whole map is compared, so an accepted password must give status and nothing else. A
        // refused one has no status key at all, which reads as false when converted to a bool.
        QCOMPARE(result, (QVariantMap{{"status", true}}));
    } else {
        QCOMPARE(result.value("error").toString(), error);
        QVERIFY(!result.contains("status"));
    }
}

void SessionTests::policiesFailedAttempts() {
    UserManagementPolicies policies(nullptr, nullptr);
    // Applies the rules and stores the failures before asking. agoSeconds is the age of the last
    // failure, and a negative value puts it in the future.
    const auto check = [&policies](const char* maxAttempts, const char* afterMax, int failures, qint64 agoSeconds) {
        policies.applyRegistrationRules(registration(maxAttempts, afterMax));
        policies.setFailedAttempts(failures,
                                   QDateTime::currentDateTime().addSecs(-agoSeconds).toString(Qt::ISODateWithMs));
        return policies.checkNumberOfFailedAttempts();
    };
    QVariantMap result = check("3", "60_SEC", 2, 5);
    // 3 allowed minus 2 failed leaves 1.
    QCOMPARE(result.value("attemptsLeft").toInt(), 1);
    QVERIFY(!result.value("block").toBool() && !result.value("pause").toBool());

    // Blocking keeps the count, so a second question gives the same answer. A pause behaves
    // differently: once reported, it clears the count.
    result = check("3", "USER_BLOCKED", 3, 5);
    QVERIFY(result.value("block").toBool());
    QCOMPARE(policies.checkNumberOfFailedAttempts().value("block").toBool(), true);  // count kept

    result = check("3", "60_SEC", 3, 20);
    QVERIFY(result.value("pause").toBool());
    // A pause of 60 s that began 20 s ago has 40 s left. The tolerance of 1 s covers the time the
    // test itself takes.
    QVERIFY(qAbs(result.value("pauseTime").toLongLong() - 40) <= 1);
    QCOMPARE(policies.checkNumberOfFailedAttempts().value("attemptsLeft").toInt(), 3);  // count reset

    // The failure is 60 s old and the pause lasts 10 s, so it is over. The count is cleared in
    // this case too.
    result = check("3", "10_SEC", 3, 60);
    QVERIFY(!result.value("pause").toBool());
    QCOMPARE(policies.checkNumberOfFailedAttempts().value("attemptsLeft").toInt(), 3);

    // A failure stored an hour ahead (the clock set back after it) waits the pause, not an hour
    // more; one stored an hour ago (the clock set forward) waits nothing.
    result = check("3", "60_SEC", 3, -3600);
    QVERIFY(result.value("pause").toBool());
    // The wait is capped at the length of the pause; counting from the stored time would give 3600
    // + 60 = 3660 s.
    QCOMPARE(result.value("pauseTime").toLongLong(), 60);
    result = check("3", "60_SEC", 3, 3600);
    QVERIFY(!result.value("pause").toBool());
    // Once seen, a failure keeps its place: its wait runs on, whatever its stored time says next.
    const QString stored = QDateTime::currentDateTime().addSecs(-20).toString(Qt::ISODateWithMs);
    policies.setFailedAttempts(3, stored);
    QVERIFY(qAbs(policies.checkNumberOfFailedAttempts().value("pauseTime").toLongLong() - 40) <= 1);
    // The report above cleared the count, so the same failure has to be set again. The wait stays
    // near 40 s and doesn't restart at 60 s.
    policies.setFailedAttempts(3, stored);
    QVERIFY(qAbs(policies.checkNumberOfFailedAttempts().value("pauseTime").toLongLong() - 40) <= 1);

    result = check("OFF", "60_SEC", 5, 1);
    // With the limit off the subtraction still runs, 0 - 5 = -5. A negative attemptsLeft alone
    // therefore doesn't mean that the login is blocked.
    QCOMPARE(result.value("attemptsLeft").toInt(), -5);
    QVERIFY(!result.value("block").toBool() && !result.value("pause").toBool());
}

void SessionTests::policiesTakeOverStoredRules() {
    UserManagementPolicies policies(nullptr, nullptr);
    QVERIFY(policies.autoLogoutOnInactivitySelectionModel()->rowCount() == 0);  // filled by the first hand-over
    um::LocalPasswordRulesPolicy rules;
    // The captured rules object keeps its other fields between calls, so only the validity changes
    // from one hand-over to the next.
    const auto validity = [&](const char* stored) {
        rules.set_password_validity(stored);
        policies.applyLocalPasswordRules(rules);
        return selectedId(policies.passwordValiditySelectionModel());
    };
    // Stored text may be written as "90 days" or as "60_DAYS"; both forms must select the option
    // whose id is in capitals with an underscore.
    QCOMPARE(validity("90 days"), QString("90_DAYS"));
    QCOMPARE(validity("1 year"), QString("1_YEAR"));
    QCOMPARE(validity("off"), QString("OFF"));
    QCOMPARE(validity("60_DAYS"), QString("60_DAYS"));
    rules.set_min_length(20);
    policies.applyLocalPasswordRules(rules);
    // Index 16 stands for a length of 20, the same pair that policiesUpdates uses in the other
    // direction.
    QCOMPARE(policies.minLengthSelectionModel()->selectedIndex(), 16);
    rules.set_min_length(3);
    policies.applyLocalPasswordRules(rules);
    QCOMPARE(policies.minLengthSelectionModel()->selectedIndex(), 16);  // not an option: kept

    policies.applyRegistrationRules(registration("5", "USER_BLOCKED"));
    QCOMPARE(selectedId(policies.failedAttemtsSelectionModel()), QString("5"));
    QCOMPARE(selectedId(policies.afterMaxFailedAttemtsSelectionModel()), QString("USER_BLOCKED"));
    QCOMPARE(selectedId(policies.autoLogoutOnInactivitySelectionModel()), QString("OFF"));
    policies.onLanguageChanged();  // selections survive a language change
    QCOMPARE(selectedId(policies.failedAttemtsSelectionModel()), QString("5"));
    // Checked after the language change, so a rebuild that appended entries instead of replacing
    // them would show here.
    QCOMPARE(policies.passwordPropertyModel()->rowCount(), 4);
}

void SessionTests::policiesUpdates() {
    auto client = std::make_shared<fakes::UserManagementClient>();
    client->registration = registration("3", "60_SEC");
    // These stored values differ from the ones sent below, which shows what an update overwrites
    // and what it leaves alone.
    client->passwordRules.set_password_property_lowercase(true);
    client->passwordRules.set_min_length(6);
    UserManagementPolicies policies(nullptr, client);
    QVariantMap result = policies.updateRegistrationRules("editor", true, "10_MIN", "5", "USER_BLOCKED");
    QCOMPARE(result, (QVariantMap{{"status", true}, {"extendedStatus", 0}}));
    QCOMPARE(client->registration.auto_logout_on_inactivity(), std::string("10_MIN"));
    QCOMPARE(client->registration.header().editedbyuseruuid(), std::string("editor"));
    // After an accepted update the selection follows the new rules without a separate apply call.
    QCOMPARE(selectedId(policies.autoLogoutOnInactivitySelectionModel()), QString("10_MIN"));

    // The 16 is an index into the minimum length options, not a length, and arrives at the client
    // as 20. Only NUMBERS is named, so the lower case rule keeps its stored value.
    result = policies.updatePasswordRules("editor", {QVariantMap{{"id", "NUMBERS"}, {"value", true}}}, 16, 99,
                                          "90_DAYS", "5");
    QVERIFY(result.value("status").toBool());
    QVERIFY(client->passwordRules.password_property_numeric());
    QVERIFY(client->passwordRules.password_property_lowercase());  // not named: as read
    QCOMPARE(client->passwordRules.min_length(), 20);
    QCOMPARE(client->passwordRules.repetition(), std::string("5"));

    // From here the fake refuses updates. The result then carries a reason text next to the code,
    // and the requested 60_MIN must not reach the selection.
    client->updatePolicyAccepted = false;
    result = policies.updateRegistrationRules("editor", false, "60_MIN", "3", "60_SEC");
    QCOMPARE(result, (QVariantMap{{"status", false}, {"extendedStatus", 15}, {"reason", "The input is not valid."}}));
    QCOMPARE(selectedId(policies.autoLogoutOnInactivitySelectionModel()), QString("10_MIN"));  // rules in force
}

void SessionTests::policiesUnreadableRulesSendNothing() {
    auto client = std::make_shared<fakes::UserManagementClient>();
    UserManagementPolicies policies(nullptr, client);
    // Applied while nothing fails yet, so the last check can show that the selection of "3"
    // outlives both failed updates.
    policies.applyRegistrationRules(registration("3", "60_SEC"));
    // Both updates need the stored policy as their starting point. Going on without it would send
    // fields that nobody had read, so they must stop before UpdatePolicy.
    client->policiesReadable = false;
    QCOMPARE(policies.updateRegistrationRules("u", false, "OFF", "OFF", "10_SEC"),
             (QVariantMap{{"status", false}, {"extendedStatus", 1}, {"reason", "The database could not be read or written."}}));
    QCOMPARE(policies.updatePasswordRules("u", {}, 0, 0, "OFF", "OFF"),
             (QVariantMap{{"status", false}, {"extendedStatus", 1}, {"reason", "The database could not be read or written."}}));
    QCOMPARE(client->count("UpdatePolicy"), 0);
    QCOMPARE(selectedId(policies.failedAttemtsSelectionModel()), QString("3"));
}
