/*
 * Drives BaseController through two small subclasses and checks its fetch timer, its notifications
 * on change and the audit entries it hands to a client. The timer cases rely on Qt's waiting
 * helpers, which keep the event loop running so that ticks can arrive. The audit case sends
 * through a fake client that stores what it receives, and then reads the stored entries back. The
 * initTestCase here and the main function from QTEST_MAIN serve the whole SessionTests class.
 */
#include "SessionTests.h"

#include "frontend/core/features/user_management/tests/FakeUserManagementClients.h"
#include "frontend/core/services/BaseController.h"
#include "frontend/core/tests/StderrCapture.h"

#include <QSignalSpy>
#include <QtTest>

namespace audit = proto::korvane::ds::audittrail;
using korvane::frontend::BaseController;

namespace {

// Counts its fetches and answers as told.
class Polled : public BaseController {
public:
    // The name passed on here is the prefix of the failed tick's log line, which
    // baseFailedTickIsLoggedOnlyWhenAsked looks for.
    explicit Polled(std::shared_ptr<IAuditTrailManagementServiceClient> client = nullptr)
        : BaseController("PolledController", nullptr, std::move(client)) {}
    // Runs on a timer tick. Keeping the force flag lets a test tell which start call the tick
    // belongs to.
    bool fetchBackendData(bool force) override {
        ++fetches;
        lastForce = force;
        return answer;
    }
    void fail(const QString& text) { setError(true, text); }
    int fetches = 0;
    bool lastForce = false;
    bool answer = true;
};

// Leaves fetchBackendData as the base class has it, so the fetched flag and its signal can be
// tested.
class Plain : public BaseController {
public:
    explicit Plain(std::shared_ptr<IAuditTrailManagementServiceClient> client = nullptr)
        : BaseController("PlainController", nullptr, std::move(client)) {}
    void fail(const QString& text) { setError(true, text); }
};

}  // namespace

void SessionTests::initTestCase() {
    QVERIFY(home.isValid());
    // Must happen before a test creates an object that looks up HOME. A failed check in
    // initTestCase makes Qt Test skip the test functions.
    qputenv("HOME", home.path().toUtf8());
    QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
    QCoreApplication::installTranslator(&english);
}

void SessionTests::baseTimerTwoStartsOneConnectionLastWins() {
    Polled polled;
    polled.startFetchBackendDataTimer(5000, false, false, false);
    // Replaces the interval of 5000 ms, the force flag and the repeat setting of the first start.
    polled.startFetchBackendDataTimer(20, true, true, false);
    QTRY_COMPARE_WITH_TIMEOUT(polled.fetches, 1, 5000);
    QVERIFY(polled.lastForce);
    QVERIFY(!polled.isFetchBackendDataTimerActive());
    // A timer still repeating every 20 ms would tick about five times in this wait.
    QTest::qWait(100);  // no second fetch
    QCOMPARE(polled.fetches, 1);  // single shot, one connection
}

void SessionTests::baseTimerDefaultsAndSingleShot() {
    Polled polled;
    polled.startFetchBackendDataTimer();
    QVERIFY(polled.isFetchBackendDataTimerActive());
    // Two fetches prove that the timer repeats by default, without tying the test to the exact
    // interval.
    QTRY_VERIFY_WITH_TIMEOUT(polled.fetches >= 2, 10000);
    QVERIFY(!polled.lastForce);
    polled.stopFetchBackendDataTimer();
    QVERIFY(!polled.isFetchBackendDataTimerActive());
}

void SessionTests::baseFailedTickIsLoggedOnlyWhenAsked() {
    bool fetched = false;
    // The lambda returns text, but QVERIFY leaves its function without a value. The result of the
    // wait therefore goes out through the captured fetched.
    const auto run = [&fetched](bool log) {
        StderrCapture capture;
        Polled polled;
        polled.answer = false;
        polled.startFetchBackendDataTimer(10, false, true, log);
        fetched = QTest::qWaitFor([&] { return polled.fetches == 1; }, 5000);
        std::cout.flush();
        return capture.lines().join('\n');
    };
    QVERIFY(!run(false).contains("timer fetch data failed"));
    // The missing log line above proves something only if the tick really happened.
    QVERIFY(fetched);
    QVERIFY(run(true).contains("PolledController : timer fetch data failed"));
}

void SessionTests::baseSignalsOnlyOnChange() {
    Plain plain;
    QSignalSpy fetched(&plain, &BaseController::is_bcakend_data_fetched_Changed);
    QSignalSpy error(&plain, &BaseController::has_error_Changed);
    QSignalSpy message(&plain, &BaseController::error_message_Changed);
    QVERIFY(plain.fetchBackendData());
    // The flag is already true after the first call, so even a forced second fetch emits nothing.
    QVERIFY(plain.fetchBackendData(true));
    QCOMPARE(fetched.count(), 1);
    plain.resetError();
    QCOMPARE(error.count() + message.count(), 0);
    plain.fail("broken");
    plain.fail("broken");
    QCOMPARE(error.count(), 1);
    QCOMPARE(message.count(), 1);
    // The second change of the error flag, from true back to false, so its count goes from 1 to 2.
    plain.resetError();
    QCOMPARE(error.count(), 2);
    QCOMPARE(plain.errorMessage(), QString());
    QCOMPARE(plain.objectName(), QString("PlainController"));
}

void SessionTests::baseAuditEntries() {
    proto::korvane::ds::common::ItemVersionUuidPair user;
    user.set_itemuuid("user-1");
    user.set_versionuuid("v-1");
    Plain without;
    without.logAuditTrail(user, user, audit::kUserLogin, "Item", {});  // no client: nothing, no crash

    auto client = std::make_shared<fakes::AuditTrailClient>();
    Plain plain(client);
    proto::korvane::ds::common::ItemVersionUuidPair settings;
    settings.set_itemuuid("dt-1");
    settings.set_versionuuid("dt-v1");
    // The new value comes before the old one. The details go in as b, a and are expected below as
    // a, b, in key order.
    plain.logAuditTrail(user, settings, audit::kDateTimeValueUpdated, "Date", {{"b", "2"}, {"a", "1"}}, "new", "old");
    plain.logAuditTrail(user, settings, audit::kLocalPasswordRulesUpdated, "Rules", {});
    plain.logAuditTrail(user, settings, audit::kUserLogout, "User Management", {}, "manual");
    plain.logProductAuditTrail(user, settings, "Buffer Deleted", "Buffers", {{"k", "v"}});
    QCOMPARE(client->entries.size(), size_t(4));

    const audit::AuditTrail& dated = client->entries[0];
    QCOMPARE(dated.comments(), std::string("-"));
    QCOMPARE(dated.useruuidpair().itemuuid(), std::string("user-1"));
    QCOMPARE(dated.detailslist().detailskeyvaluelist(0).key(), std::string("a"));
    QCOMPARE(dated.detailslist().detailskeyvaluelist(1).key(), std::string("b"));
    audit::AuditTrailDateTimeUpdated updated;
    // UnpackTo succeeds only for the message type that was packed, so this also checks which
    // description the event got.
    QVERIFY(dated.description().UnpackTo(&updated));
    QCOMPARE(updated.old_date_time(), std::string("old"));
    QCOMPARE(updated.new_date_time(), std::string("new"));
    QCOMPARE(updated.datetimesettingsuuidpair().itemuuid(), std::string("dt-1"));

    // This event carries no description, yet its details list is present although no details were
    // given.
    QVERIFY(!client->entries[1].has_description());
    QVERIFY(client->entries[1].has_detailslist());
    audit::AuditTrailStatusMessage status;
    // For a logout the first optional text becomes the status, where the date event took it as the
    // new value.
    QVERIFY(client->entries[2].description().UnpackTo(&status));
    QCOMPARE(status.status(), std::string("manual"));
    QCOMPARE(client->entries[3].product_event(), std::string("Buffer Deleted"));
    // A product entry is identified by its text, and its event number stays at the protobuf
    // default of 0.
    QCOMPARE(static_cast<int>(client->entries[3].event()), 0);
}

QTEST_MAIN(SessionTests)
