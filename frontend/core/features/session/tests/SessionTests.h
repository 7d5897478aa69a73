/*
 * Declares the one Qt Test object behind all the session tests, with its functions defined across
 * several source files. Qt Test finds the private slots through the meta-object and runs them in
 * the order of declaration, so a test has to be declared here to run. A slot ending in _data is
 * not a test: it fills the table for the slot of the same name without the ending, which then runs
 * once per row.
 */
#pragma once

// The session's controllers and models; the test functions are grouped by class in the source
// files named after them.
#include <QObject>
#include <QTemporaryDir>
#include <QTranslator>

class SessionTests : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test function; if it fails, none of the tests run.
    void initTestCase();

    // BaseControllerTest.cpp
    void baseTimerTwoStartsOneConnectionLastWins();
    void baseTimerDefaultsAndSingleShot();
    void baseFailedTickIsLoggedOnlyWhenAsked();
    void baseSignalsOnlyOnChange();
    void baseAuditEntries();

    // ProxyAndValidatorTest.cpp
    void proxyFilters();
    void proxyUserFilterRoleTurnsFilterOnSilently();
    void proxySorts();
    void proxyCountAndAccessors();
    void validatorTable_data();
    void validatorTable();

    // PoliciesTest.cpp
    void policiesCheckPassword_data();
    void policiesCheckPassword();
    void policiesFailedAttempts();
    void policiesTakeOverStoredRules();
    void policiesUpdates();
    void policiesUnreadableRulesSendNothing();

    // UserManagementTest.cpp
    void loginForcedChange_data();
    void loginForcedChange();
    void loginFailureAndLogout();
    void logoutWithTheBackendDownEndsTheSessionAtOnce();
    void aFailedLoginNamesWhatWasTyped_data();
    void aFailedLoginNamesWhatWasTyped();
    void loginOfUserNotListedBecomesEntry();
    void switchOffEmitsInOrder();
    void actingUserPair();
    void passwordChangeHistory_data();
    void passwordChangeHistory();
    void blockUserFollowsBackend();
    void userModelLockAndBlock();
    void permissionTreeRules();
    void roleModelLookups();

    // SessionManagerTest.cpp
    void sessionPressesDriveLogoutTimer();
    void sessionTimesAndSignals();
    void sessionWakeUp();
    void sessionCheckPermission_data();
    void sessionCheckPermission();

    // StorageSelectorTest.cpp
    void selectorLocations();
    void selectorNavigationAndPatterns();
    void selectorTwoUsbDrivesRestoredExactly();
    void selectorOlderSettingsRestore();

    // ApprovalTest.cpp
    void approvalOutcomes_data();
    void approvalOutcomes();
    void approvalSignalsAndPassword();
    void anApprovalAnsweredAfterItWasReconfiguredIsDropped();
    void approvalTellsTheBackendItsOperation();

private:
    // Both belong to the test object because their destructors undo their effect: a QTranslator
    // takes itself out of the application, and a QTemporaryDir by default deletes its directory.
    QTranslator english;
    QTemporaryDir home;
};
