// The oxygen/BOD, conductivity and turbidity setting controllers and the conductivity and
// turbidity clients against fake calibration services on one loopback server: what each fetch
// takes over, what each update sends field by field, failures in transport against refusals,
// and the audit entry of a logged-in user.
#include "FakeCalibrationSettingServices.h"
#include "frontend/calibration/settings/BuffersetAdapter.h"
#include "frontend/calibration/settings/BuffersetCreateEditCtrl.h"
#include "frontend/calibration/settings/CondCalibrationSettingController.h"
#include "frontend/calibration/settings/O2CalibrationSettingController.h"
#include "frontend/calibration/settings/TurbCalibrationSettingController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/features/user_management/tests/FakeUserManagementClients.h"
#include "frontend/core/tests/StderrCapture.h"
#include "ListeningSockets.h"
#include "clients/PhCalibrationServiceClient.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <cmath>
#include <limits>

using korvane::frontend::CondCalibrationSettingController;
using korvane::frontend::O2CalibrationSettingController;
using korvane::frontend::TurbCalibrationSettingController;
namespace o2cal = proto::korvane::ds::o2cal;
namespace condcal = proto::korvane::ds::condcal;
namespace turbcal = proto::korvane::ds::turbcal;
namespace audit = proto::korvane::ds::audittrail;

namespace {

// The acting user: "anna" logged in with audit entries on, or nobody.
struct Users {
    // With loggedIn false the account still exists but nobody is logged in. An update then carries
    // UserMangementController::defaultUserUuid() as its editor and leaves no audit entry, which
    // bodUpdateCopiesTheFetchedSetting relies on. With true, requests carry "u-anna".
    explicit Users(bool loggedIn) : client(std::make_shared<fakes::UserManagementClient>()) {
        client->addUser("anna", "secret");
        user = std::make_unique<UserMangementController>(nullptr, nullptr, client, nullptr);
        if (loggedIn) {
            // Audit entries are switched on before the login, so verifyAuditEntry can expect
            // exactly one entry after a single stored update.
            user->setAuditTrailEnabled(true);
            user->loginUser("anna", "secret");
        }
    }
    // Shared with the user controller, which gets it in the constructor body above, after this
    // member has been initialised.
    std::shared_ptr<fakes::UserManagementClient> client;
    // The setting controllers get this as a raw pointer from user.get(). Tests therefore declare
    // Users before the controllers, so that it is destroyed after them.
    std::unique_ptr<UserMangementController> user;
    // Kept here as well as handed to the controllers, so a test can read the recorded entries
    // directly after an update.
    std::shared_ptr<fakes::AuditTrailClient> audit = std::make_shared<fakes::AuditTrailClient>();
};

// Builds a successful oxygen reply. The version goes in twice, as the plain header version and
// inside the version identifier: "7" gives version "7" and "o2-v7". Callers that leave it out get
// "3".
o2cal::O2CalibrationSettingResponse o2Reply(o2cal::CalibrationProcedure procedure, double reference, bool zeroCal,
                                             const std::string& version = "3") {
    o2cal::O2CalibrationSettingResponse reply;
    reply.mutable_status()->set_successfull(true);
    auto* setting = reply.mutable_o2calibrationsetting();
    setting->mutable_header()->set_itemuuid("o2-item");
    setting->mutable_header()->set_itemversionuuid("o2-v" + version);
    setting->mutable_header()->set_version(version);
    setting->set_calibprocedure(procedure);
    setting->set_referencevalue(reference);
    // This field records whether it was set, so a false written here still differs from a setting
    // that lacks it. The update tests check has_zero_cal() for the same reason.
    setting->set_zero_cal(zeroCal);
    return reply;
}

// Type, standard and temperature are plain ints, so that a test can send numbers the controller
// has no choice for, such as type 4. Compensation NLF and cell constant 0.47 are the same in every
// reply; they differ from the controller's own LIN and 0.0, so a check can tell the cached message
// from the properties.
condcal::CondCalibrationSettingResponse condReply(int type, int standard, int refTemp = condcal::COND_CALIB_TEMP_25) {
    condcal::CondCalibrationSettingResponse reply;
    reply.mutable_status()->set_successfull(true);
    auto* setting = reply.mutable_condcalibrationsetting();
    setting->mutable_header()->set_itemuuid("cond-item");
    setting->set_calibtype(static_cast<condcal::CondCalibrationType>(type));
    setting->set_calibstandard(static_cast<condcal::CondCalibrationStandard>(standard));
    setting->set_calibreftemp(static_cast<condcal::CondReferenceTemperature>(refTemp));
    setting->set_calibtempcomp(condcal::COND_CALIB_TEMP_COMP_NLF);
    setting->set_cell_constant(0.47);
    return reply;
}

// The stored choice is free text here, so besides "TWO_POINT" and "THREE_POINT" a test can also
// send an empty or unknown text.
turbcal::TurbCalibrationSettingResponse turbReply(const std::string& type) {
    turbcal::TurbCalibrationSettingResponse reply;
    reply.mutable_status()->set_successfull(true);
    reply.mutable_turbcalibrationsetting()->mutable_header()->set_itemuuid("turb-item");
    reply.mutable_turbcalibrationsetting()->set_calibtype(type);
    return reply;
}

// The one entry every setting change writes for a logged-in user.
void verifyAuditEntry(const fakes::AuditTrailClient& client) {
    // QCOMPARE returns from this helper only: on a failure the test is marked as failed, but the
    // calling test function goes on. The size is checked first because front() on an empty list is
    // undefined.
    QCOMPARE(client.entries.size(), std::size_t(1));
    const audit::AuditTrail& entry = client.entries.front();
    QCOMPARE(entry.product_event(), std::string("Calibration Settings Update"));
    QCOMPARE(entry.item(), std::string("Calibration"));
    QCOMPARE(entry.useruuidpair().itemuuid(), std::string("u-anna"));
    QCOMPARE(entry.useruuidpair().versionuuid(), std::string("v-anna"));
    // The entries are compared by position, so the order matters here, and it is alphabetical. A
    // new detail key must be added at its sorted place, with the count below raised.
    const char* const keys[] = {"Buffer Set with VersionCal", "Cal. Version", "Comment", "Sensor ID", "Status",
                                "UUID Calmethod"};
    // Checked before the loop, so that the indexed reads below stay within the list.
    QCOMPARE(entry.detailslist().detailskeyvaluelist_size(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(entry.detailslist().detailskeyvaluelist(i).key(), std::string(keys[i]));
        QCOMPARE(entry.detailslist().detailskeyvaluelist(i).value(), std::string("-"));
    }
    // The description is a packed message, and UnpackTo answers false when it holds another type.
    // The expected pair is neither the "o2-item" nor the "cond-item" or "turb-item" of the get
    // replies, so an entry built from the fetched setting would fail here.
    proto::korvane::ds::common::ItemVersionUuidPair described;
    QVERIFY(entry.description().UnpackTo(&described));
    QCOMPARE(described.itemuuid(), std::string("setting-item"));
    QCOMPARE(described.versionuuid(), std::string("setting-version-2"));
}

}  // namespace

// The tests share only the temporary home directory and the translator. A test that needs services
// builds its own backend and must set the get reply before it creates a controller, because by
// default the controller already reads in its constructor. Whatever the test wants to count or
// capture is therefore set up after that construction.
class CalibrationSettingControllersTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, and none of the tests run if it fails. HOME
    // points into the temporary directory so that files looked up under it are not the developer's
    // own. The English catalogue has to load because the tests compare exact message texts.
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        // The application keeps only a pointer to the translator, which is why it is a member and
        // not a local of this function.
        QCoreApplication::installTranslator(&english);
    }

    // Oxygen: the procedure table, with the previous procedure kept for an unknown one.
    void o2FetchTakesTheStoredSetting_data() {
        // The service's numbers are one above the controller's: 1 is taken over as 0 (DO Sat) and
        // 2 as 1 (DO Adjust). A 0 has no counterpart, so the 1 from the first read stays and a
        // warning is logged.
        QTest::addColumn<int>("procedure");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("warned");
        QTest::newRow("unknown keeps DO Adjust") << 0 << 1 << true;
        QTest::newRow("DO Sat") << 1 << 0 << false;
        QTest::newRow("DO Adjust") << 2 << 1 << false;
    }
    // Reads twice. The constructor takes over a known baseline of DO Adjust, 9.2 and version "1",
    // then a forced fetch brings the row's procedure with other values, so that takeover and
    // signals can be told from the starting state.
    void o2FetchTakesTheStoredSetting() {
        QFETCH(int, procedure);
        QFETCH(int, expected);
        QFETCH(bool, warned);
        fixtures::FakeCalibrationBackend backend;
        backend.o2.calls.getReply = o2Reply(o2cal::O2CALIB_PROCEDURE_ADJUST, 9.2, false, "1");
        Users users(false);
        O2CalibrationSettingController controller(nullptr, users.user.get(), users.audit);
        QCOMPARE(controller.procedure(), O2CalibrationSettingController::O2_CALIB_PROCEDURE_DO_ADJUST);
        QVERIFY(controller.isBackendDataFetched());

        backend.o2.calls.getReply =
            o2Reply(static_cast<o2cal::CalibrationProcedure>(procedure), 12.5, true, "7");
        // The spies are created after the constructor's read, so the counts of 1 below belong to
        // the second fetch alone.
        QSignalSpy reference(&controller, &O2CalibrationSettingController::reference_value_Changed);
        QSignalSpy version(&controller, &O2CalibrationSettingController::setting_version_Changed);
        StderrCapture capture;
        // Force is needed because the constructor has already fetched. Without it the controller
        // would answer true and keep the old values.
        QVERIFY(controller.fetchBackendData(true));
        const QString log = capture.lines().join('\n');
        QCOMPARE(static_cast<int>(controller.procedure()), expected);
        QCOMPARE(log.contains("Invalid O2calibration Settings procedure received from backend"), warned);
        // Reference, zero calibration and version are taken over in the unknown row too: an
        // unusable procedure does not discard the rest of the reply.
        QCOMPARE(controller.referenceValue(), 12.5);
        QVERIFY(controller.zeroCal());
        QCOMPARE(controller.settingVersion(), QString("7"));
        QCOMPARE(controller.o2CalibrationSetting().header().itemversionuuid(), std::string("o2-v7"));
        QCOMPARE(reference.count(), 1);
        QCOMPARE(version.count(), 1);
    }

    // Two rules of the oxygen fetch: once data is there, a fetch without force makes no call, and
    // a reference that differs only by rounding noise does not count as a change.
    void o2FetchWithoutForceAndFuzzyReference() {
        fixtures::FakeCalibrationBackend backend;
        backend.o2.calls.getReply = o2Reply(o2cal::O2CALIB_PROCEDURE_DOSAT, 8.0, false);
        Users users(false);
        O2CalibrationSettingController controller(nullptr, users.user.get(), users.audit);
        QCOMPARE(backend.o2.calls.gets, 1);
        QVERIFY(controller.fetchBackendData(false));
        QCOMPARE(backend.o2.calls.gets, 1);  // fetched once: no call

        QSignalSpy reference(&controller, &O2CalibrationSettingController::reference_value_Changed);
        // Doubles near 8.0 lie about 1.8e-15 apart, so this sum really is another number and a
        // plain comparison would signal a change. The controller must treat it as equal, while the
        // 8.001 further down has to signal once.
        backend.o2.calls.getReply = o2Reply(o2cal::O2CALIB_PROCEDURE_DOSAT, 8.0 + 1e-14, false);
        QVERIFY(controller.fetchBackendData(true));
        QCOMPARE(reference.count(), 0);
        backend.o2.calls.getReply = o2Reply(o2cal::O2CALIB_PROCEDURE_DOSAT, 8.001, false);
        QVERIFY(controller.fetchBackendData(true));
        QCOMPARE(reference.count(), 1);
    }

    // The oxygen update: a header with only the editor, the current zero calibration, every
    // number (also outside 0 to 50), NaN refused without a call.
    void o2UpdateSendsTheChoice_data() {
        // The table runs opposite to the fetch: procedure is the controller's number and sent the
        // service's, so 0 goes out as 1 and 1 as 2.
        QTest::addColumn<double>("reference");
        QTest::addColumn<int>("procedure");
        QTest::addColumn<int>("sent");
        QTest::newRow("DO Sat") << 0.0 << 0 << 1;
        QTest::newRow("DO Adjust 50") << 50.0 << 1 << 2;
        QTest::newRow("outside the page's range") << 75.5 << 1 << 2;
    }
    // Follows one update to its end: the request reaches the service, the controller reads the
    // setting again, and the audit entry is written.
    void o2UpdateSendsTheChoice() {
        QFETCH(double, reference);
        QFETCH(int, procedure);
        QFETCH(int, sent);
        fixtures::FakeCalibrationBackend backend;
        // Zero calibration is true here so that the check below means something: the update takes
        // no such argument, so a true in the request can only come from the setting read before.
        // The stored 9.2 appears in no row, so a reference copied from the stored setting would be
        // noticed.
        backend.o2.calls.getReply = o2Reply(o2cal::O2CALIB_PROCEDURE_DOSAT, 9.2, true);
        Users users(true);
        O2CalibrationSettingController controller(nullptr, users.user.get(), users.audit);
        QVERIFY(controller.updateO2CalibrationSetting(
            reference, static_cast<O2CalibrationSettingController::O2CalibrationProcedure>(procedure)));
        QCOMPARE(backend.o2.calls.updates, 1);
        const o2cal::O2CalibrationSetting& request = backend.o2.calls.lastUpdate;
        QCOMPARE(request.header().editedbyuseruuid(), std::string("u-anna"));
        // Identifier and version stay empty although the fetched setting had both. The BOD update
        // differs in this: it sends the fetched header back.
        QVERIFY(request.header().itemuuid().empty());
        QVERIFY(request.header().itemversionuuid().empty());
        QVERIFY(request.header().version().empty());
        QCOMPARE(static_cast<int>(request.calibprocedure()), sent);
        QCOMPARE(request.referencevalue(), reference);
        QVERIFY(request.has_zero_cal());
        QVERIFY(request.zero_cal());
        QCOMPARE(backend.o2.calls.gets, 2);  // the forced fetch after the update
        verifyAuditEntry(*users.audit);
    }

    // A NaN reference has to be stopped in the controller itself, before service and audit trail
    // are reached, even with a user logged in.
    void o2UpdateRefusesNaN() {
        fixtures::FakeCalibrationBackend backend;
        Users users(true);
        O2CalibrationSettingController controller(nullptr, users.user.get(), users.audit);
        QVERIFY(!controller.updateO2CalibrationSetting(std::numeric_limits<double>::quiet_NaN(),
                                                       O2CalibrationSettingController::O2_CALIB_PROCEDURE_DO_ADJUST));
        QCOMPARE(backend.o2.calls.updates, 0);
        QVERIFY(controller.hasError());
        // The text is checked as well as the flag, because only the text ties the error to the
        // reference value and not to the read in the constructor.
        QCOMPARE(controller.errorMessage(), QString("Invalid reference value"));
        QVERIFY(users.audit->entries.empty());
    }

    // The BOD update sends the backend's setting back with the switch; nothing when that read fails.
    void bodUpdateCopiesTheFetchedSetting() {
        // The BOD switch changes one field of the stored setting, so the request has to start from
        // what the backend holds now and not from what the controller remembers.
        fixtures::FakeCalibrationBackend backend;
        backend.o2.calls.getReply = o2Reply(o2cal::O2CALIB_PROCEDURE_DOSAT, 9.2, false);
        Users users(false);
        O2CalibrationSettingController controller(nullptr, users.user.get(), users.audit);
        // Swapped after the constructor's read: the controller still remembers DO Sat, 9.2 and
        // version "3". The 31.25 and "4" expected in the request below prove that the update reads
        // the setting again before it sends.
        backend.o2.calls.getReply = o2Reply(o2cal::O2CALIB_PROCEDURE_ADJUST, 31.25, false, "4");

        QVERIFY(controller.updateBODCalibrationSetting(true));
        const o2cal::O2CalibrationSetting& request = backend.o2.calls.lastUpdate;
        QCOMPARE(request.header().itemuuid(), std::string("o2-item"));
        QCOMPARE(request.header().version(), std::string("4"));
        QCOMPARE(request.header().editedbyuseruuid(), UserMangementController::defaultUserUuid().toStdString());
        QCOMPARE(request.calibprocedure(), o2cal::O2CALIB_PROCEDURE_ADJUST);
        QCOMPARE(request.referencevalue(), 31.25);
        // The fetched setting has false here, so the true comes from the argument.
        QVERIFY(request.has_zero_cal() && request.zero_cal());
        QVERIFY(users.audit->entries.empty());  // nobody logged in

        QVERIFY(controller.updateBODCalibrationSetting(false));
        // Switching off sends an explicit false and does not leave the field out, so the service
        // can tell it from a request that does not mention zero calibration.
        QVERIFY(backend.o2.calls.lastUpdate.has_zero_cal());
        QVERIFY(!backend.o2.calls.lastUpdate.zero_cal());

        // Only the read is broken. The update count therefore stays at the 2 from the calls above,
        // which shows that nothing is sent without a freshly read setting. The text is the
        // update's own: a plain oxygen fetch in the same state reports "Connection error with
        // backend".
        backend.o2.calls.getDown = true;
        QVERIFY(!controller.updateBODCalibrationSetting(true));
        QCOMPARE(backend.o2.calls.updates, 2);
        QCOMPARE(controller.errorMessage(), QString("Communication error with backend."));
    }

    // Left to a later read, none of the three asks its service at first; the read fills each in.
    void readLaterAsksNothingUntilFetched() {
        fixtures::FakeCalibrationBackend backend;
        backend.o2.calls.getReply = o2Reply(o2cal::O2CALIB_PROCEDURE_ADJUST, 7.5, true);
        backend.cond.calls.getReply = condReply(condcal::COND_CALIB_AUTO, condcal::COND_CALIB_STANDARD_5);
        // Two points on purpose: the turbidity controller starts at three points, so a matching
        // value after the fetch can only come from the reply.
        backend.turb.calls.getReply = turbReply("TWO_POINT");
        Users users(false);
        const auto later = korvane::frontend::CalibrationSettingUpdate::FirstRead::Later;
        O2CalibrationSettingController o2(nullptr, users.user.get(), users.audit, later);
        CondCalibrationSettingController cond(nullptr, users.user.get(), users.audit, later);
        TurbCalibrationSettingController turb(nullptr, users.user.get(), users.audit, later);
        // Counts cannot be negative, so a sum of 0 means that none of the three services was
        // asked.
        QCOMPARE(backend.o2.calls.gets + backend.cond.calls.gets + backend.turb.calls.gets, 0);
        QVERIFY(!o2.isBackendDataFetched());
        // Created before the first read, to show that this read announces its value to listeners
        // and does not just fill it in.
        QSignalSpy o2Changed(&o2, &O2CalibrationSettingController::procedure_Changed);
        QVERIFY(o2.fetchBackendData(true));
        QVERIFY(cond.fetchBackendData(true));
        QVERIFY(turb.fetchBackendData(true));
        QCOMPARE(o2Changed.count(), 1);
        QCOMPARE(o2.procedure(), O2CalibrationSettingController::O2_CALIB_PROCEDURE_DO_ADJUST);
        QCOMPARE(o2.referenceValue(), 7.5);
        QCOMPARE(cond.calibrationType(), CondCalibrationSettingController::COND_CALIB_AUTO);
        QCOMPARE(turb.calibType(), TurbCalibrationSettingController::TURB_CALIB_TWO_POINTS);
    }

    // Transport failures against refusals, for every controller's fetch and update.
    void failuresSetTheirTexts_data() {
        // Builds twelve rows, four for each of the three controllers. With down the call itself
        // fails; without it the call completes and the reply carries an unsuccessful status.
        QTest::addColumn<QString>("controller");
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("text");
        for (const char* name : {"o2", "cond", "turb"}) {
            const QString n = QString::fromLatin1(name);
            // The texts are compared exactly, down to the full stop: this one has none, while the
            // one for an update with the service down ends with one.
            QTest::newRow(qPrintable(n + " fetch down")) << n << false << true << "Connection error with backend";
            QTest::newRow(qPrintable(n + " fetch refused")) << n << false << false << "Communication error with backend.";
            QTest::newRow(qPrintable(n + " update down")) << n << true << true << "Connection error with backend.";
            QTest::newRow(qPrintable(n + " update refused")) << n << true << false << "Communication error with backend.";
        }
    }
    // All three controllers are created while the services still answer, so each has a good stored
    // setting. Only then is one call of one service broken, and the test checks that the failure
    // leaves that setting alone.
    void failuresSetTheirTexts() {
        QFETCH(QString, controller);
        QFETCH(bool, update);
        QFETCH(bool, down);
        QFETCH(QString, text);
        fixtures::FakeCalibrationBackend backend;
        backend.o2.calls.getReply = o2Reply(o2cal::O2CALIB_PROCEDURE_ADJUST, 20.0, true);
        backend.cond.calls.getReply = condReply(condcal::COND_CALIB_MANUAL, condcal::COND_CALIB_STANDARD_5);
        backend.turb.calls.getReply = turbReply("TWO_POINT");
        Users users(true);
        O2CalibrationSettingController o2(nullptr, users.user.get(), users.audit);
        CondCalibrationSettingController cond(nullptr, users.user.get(), users.audit);
        TurbCalibrationSettingController turb(nullptr, users.user.get(), users.audit);
        // Generic because the three services' call records are different types. It breaks only the
        // direction under test: in the update rows reads still work, so the error must come from
        // the update itself.
        const auto breakCalls = [&](auto& calls) {
            if (update) {
                calls.updateDown = down;
                // A refusal needs the transport to work, so the down flag stays false and only the
                // status in the reply changes.
                if (!down) calls.refuse(calls.updateReply, "refused by the backend");
            } else {
                calls.getDown = down;
                if (!down) calls.refuse(calls.getReply, "refused by the backend");
            }
        };
        // Points to the shared base class, so the error checks after the branches are written once
        // for all three controllers.
        korvane::frontend::BaseController* subject = nullptr;
        bool result = true;
        // Started after the constructors, so the output of the first reads is not part of the log
        // searched below.
        StderrCapture capture;
        if (controller == "o2") {
            breakCalls(backend.o2.calls);
            subject = &o2;
            // 5.0 and DO Sat both differ from the stored 20.0 and DO Adjust, so a controller that
            // took over the choice before the service confirmed it would fail the next checks.
            result = update ? o2.updateO2CalibrationSetting(5.0, O2CalibrationSettingController::O2_CALIB_PROCEDURE_DO_SAT)
                            : o2.fetchBackendData(true);
            // The properties keep the last stored setting.
            QCOMPARE(o2.procedure(), O2CalibrationSettingController::O2_CALIB_PROCEDURE_DO_ADJUST);
            QCOMPARE(o2.referenceValue(), 20.0);
        } else if (controller == "cond") {
            breakCalls(backend.cond.calls);
            subject = &cond;
            // AUTO differs from the stored MANUAL, so the property shows whether a failed update
            // changed it.
            result = update ? cond.updateCondCalibrationSetting(CondCalibrationSettingController::COND_CALIB_AUTO)
                            : cond.fetchBackendData(true);
            QCOMPARE(cond.calibrationType(), CondCalibrationSettingController::COND_CALIB_MANUAL);
            QCOMPARE(cond.currentSetting().calibstandard(), condcal::COND_CALIB_STANDARD_5);
        } else {
            breakCalls(backend.turb.calls);
            subject = &turb;
            // Three points against the stored two points. Both the property and the cached message
            // are then checked, since they are separate members and could drift apart.
            result = update ? turb.updateTurbCalibrationSetting(TurbCalibrationSettingController::TURB_CALIB_THREE_POINTS)
                            : turb.fetchBackendData(true);
            QCOMPARE(turb.calibType(), TurbCalibrationSettingController::TURB_CALIB_TWO_POINTS);
            QCOMPARE(turb.currentSetting().calibtype(), std::string("TWO_POINT"));
        }
        const QString log = capture.lines().join('\n');
        QVERIFY(!result);
        QVERIFY(subject->hasError());
        QCOMPARE(subject->errorMessage(), text);
        // The service's own reason goes to the log only, while the message for the user stays
        // general. With the service down there is no such reason to log.
        QCOMPARE(log.contains("refused by the backend"), !down);
        // Anna is logged in with audit entries on, so an empty list here means that a failed
        // update leaves no entry.
        QVERIFY(users.audit->entries.empty());
        subject->resetError();
        QVERIFY(!subject->hasError());
    }

    // Conductivity: type and standard 0 to 4 with the defaults; the other fields only cached.
    void condFetchMapsTypeAndStandard_data() {
        // The one value is sent as both type and standard. Known numbers come back one lower: 3
        // gives type 2 and standard 2. The value 4 separates the two, being standard 3 but no
        // type, so the type falls back to 0. The warned column speaks of the type only.
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("standard");
        QTest::addColumn<bool>("warned");
        QTest::newRow("0 unknown") << 0 << 0 << 0 << true;
        QTest::newRow("1") << 1 << 0 << 0 << false;
        QTest::newRow("2") << 2 << 1 << 1 << false;
        QTest::newRow("3") << 3 << 2 << 2 << false;
        QTest::newRow("4") << 4 << 0 << 3 << true;  // no type 4: the default, and its warning
    }
    // Reads a known setting first and the row's value second, then compares three things: the
    // mapped properties, the warnings, and the fields that only the cached message takes over.
    void condFetchMapsTypeAndStandard() {
        QFETCH(int, value);
        QFETCH(int, type);
        QFETCH(int, standard);
        QFETCH(bool, warned);
        fixtures::FakeCalibrationBackend backend;
        // MANUAL is 1 in the controller, while the rows with an unusable type expect 0. This shows
        // that conductivity falls back to its default and, unlike oxygen, does not keep the
        // previous choice.
        backend.cond.calls.getReply = condReply(condcal::COND_CALIB_MANUAL, condcal::COND_CALIB_STANDARD_100);
        Users users(false);
        CondCalibrationSettingController controller(nullptr, users.user.get(), users.audit);
        QCOMPARE(controller.calibrationType(), CondCalibrationSettingController::COND_CALIB_MANUAL);

        backend.cond.calls.getReply = condReply(value, value, condcal::COND_CALIB_TEMP_15);
        StderrCapture capture;
        // Called without force, yet the new reply has to be taken over although the constructor
        // has already read. An oxygen fetch would skip the call at this point.
        QVERIFY(controller.fetchBackendData());
        const QString log = capture.lines().join('\n');
        QCOMPARE(static_cast<int>(controller.calibrationType()), type);
        QCOMPARE(static_cast<int>(controller.calibrationStandard()), standard);
        QCOMPARE(log.contains("Invalid CondCalibration Settings calibType received from backend"), warned);
        // Of the values sent, only 0 is no valid standard, so this warning is worked out from the
        // value and needs no column of its own.
        QCOMPARE(log.contains("Invalid CondCalibration Settings calibStandard received from backend"), value == 0);
        // 15 °C, NLF and 0.47 live only in the cached setting.
        QCOMPARE(controller.calibrationRefTemp(), CondCalibrationSettingController::COND_CALIB_TEMP_25);
        QCOMPARE(controller.calibrationTempComp(), CondCalibrationSettingController::COND_CALIB_TEMP_COMP_LIN);
        QCOMPARE(controller.cellConstant(), 0.0);
        QCOMPARE(controller.currentSetting().calibreftemp(), condcal::COND_CALIB_TEMP_15);
        QCOMPARE(controller.currentSetting().cell_constant(), 0.47);
        QCOMPARE(controller.currentSetting().header().itemuuid(), std::string("cond-item"));
    }

    // The last four columns describe the request. AUTO goes out as type 1 with standard 1, MANUAL
    // as type 2 with standard 0 and another compensation. CELL_CONSTANT goes out with type 1 like
    // AUTO, but with standard 0 and a warning in the log.
    void condUpdateSendsTheType_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("standard");
        QTest::addColumn<int>("compensation");
        QTest::addColumn<bool>("warned");
        QTest::newRow("AUTO") << 0 << 1 << 1 << 1 << false;
        QTest::newRow("MANUAL") << 1 << 2 << 0 << 3 << false;
        QTest::newRow("CELL_CONSTANT") << 2 << 1 << 0 << 1 << true;
    }
    // The caller passes only the type, so every other field of the request is chosen by the
    // controller. The test pins each of them down.
    void condUpdateSendsTheType() {
        QFETCH(int, choice);
        QFETCH(int, type);
        QFETCH(int, standard);
        QFETCH(int, compensation);
        QFETCH(bool, warned);
        fixtures::FakeCalibrationBackend backend;
        backend.cond.calls.getReply = condReply(condcal::COND_CALIB_AUTO, condcal::COND_CALIB_STANDARD_1413);
        Users users(true);
        CondCalibrationSettingController controller(nullptr, users.user.get(), users.audit);
        StderrCapture capture;
        QVERIFY(controller.updateCondCalibrationSetting(
            static_cast<CondCalibrationSettingController::CondCalibrationType>(choice)));
        const QString log = capture.lines().join('\n');
        const condcal::CondCalibrationSetting& request = backend.cond.calls.lastUpdate;
        QCOMPARE(request.header().editedbyuseruuid(), std::string("u-anna"));
        QVERIFY(request.header().itemuuid().empty());
        QCOMPARE(static_cast<int>(request.calibtype()), type);
        QCOMPARE(static_cast<int>(request.calibstandard()), standard);
        QCOMPARE(static_cast<int>(request.calibtempcomp()), compensation);
        QCOMPARE(request.calibreftemp(), condcal::COND_CALIB_TEMP_25);
        // The stored setting has 0.47, so the 0.0 shows that the request is built afresh and not
        // copied from the cached message.
        QCOMPARE(request.cell_constant(), 0.0);
        // condReply sets neither of these two fields, so 2.0 and 1.0 are put in by the update
        // itself.
        QCOMPARE(request.temp_comp_in_percent(), 2.0);
        QCOMPARE(request.temp_comp_factor(), 1.0);
        // This text is also the start of the warning a fetch logs for a bad type. The read-back
        // cannot trigger that one here, because the stored type is a valid AUTO.
        QCOMPARE(log.contains("Invalid CondCalibration Settings calibType"), warned);
        // One read in the constructor and one after the update.
        QCOMPARE(backend.cond.calls.gets, 2);
        verifyAuditEntry(*users.audit);
    }

    // Turbidity: the two texts set the choice; any other leaves it and is still kept.
    void turbFetchReadsThePoints_data() {
        // Three points is also the value the controller starts with, so the 1 in the last two rows
        // is that starting value left untouched.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("TWO_POINT") << "TWO_POINT" << 0;
        QTest::newRow("THREE_POINT") << "THREE_POINT" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("X") << "X" << 1;
    }
    // The constructor does the reading here, so the checks follow directly after it.
    void turbFetchReadsThePoints() {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        fixtures::FakeCalibrationBackend backend;
        backend.turb.calls.getReply = turbReply(stored.toStdString());
        Users users(false);
        TurbCalibrationSettingController controller(nullptr, users.user.get(), users.audit);
        QCOMPARE(static_cast<int>(controller.calibType()), expected);
        // The text is kept even when it names no known choice, so the cached message and
        // calibType() can disagree: for "X" the property says three points.
        QCOMPARE(controller.currentSetting().calibtype(), stored.toStdString());
        QCOMPARE(controller.currentSetting().header().itemuuid(), std::string("turb-item"));
        // Unlike the oxygen controller, this one still reports its data as not fetched after a
        // successful read, so the flag says nothing about whether currentSetting() is filled.
        QVERIFY(!controller.isBackendDataFetched());
    }

    // Runs one update through to the read-back and the audit entry, then a second one whose
    // read-back is refused.
    void turbUpdateStoresAndReadsBack() {
        fixtures::FakeCalibrationBackend backend;
        backend.turb.calls.getReply = turbReply("THREE_POINT");
        Users users(true);
        TurbCalibrationSettingController controller(nullptr, users.user.get(), users.audit);
        QSignalSpy changed(&controller, &TurbCalibrationSettingController::calibType_Changed);
        // The read after the update gets this reply, so it has to hold the new choice by then.
        // With the old one the controller would read three points back.
        backend.turb.calls.getReply = turbReply("TWO_POINT");
        QVERIFY(controller.updateTurbCalibrationSetting(TurbCalibrationSettingController::TURB_CALIB_TWO_POINTS));
        const turbcal::TurbCalibrationSetting& request = backend.turb.calls.lastUpdate;
        QCOMPARE(request.calibtype(), std::string("TWO_POINT"));
        QCOMPARE(request.header().editedbyuseruuid(), std::string("u-anna"));
        QVERIFY(request.header().itemuuid().empty());
        QCOMPARE(controller.calibType(), TurbCalibrationSettingController::TURB_CALIB_TWO_POINTS);
        QCOMPARE(changed.count(), 1);
        verifyAuditEntry(*users.audit);

        // The same choice again is still sent; a refused read-back answers false.
        backend.turb.calls.refuse(backend.turb.calls.getReply, "gone");
        // False does not mean here that nothing was stored: the second update has reached the
        // service and has its audit entry, as the two counts below show.
        QVERIFY(!controller.updateTurbCalibrationSetting(TurbCalibrationSettingController::TURB_CALIB_TWO_POINTS));
        QCOMPARE(backend.turb.calls.updates, 2);
        QCOMPARE(users.audit->entries.size(), std::size_t(2));
    }

    // The clients: a null reply sends nothing; a refusal is a completed call; a server that does
    // not listen gives false and one line on standard error.
    void clientsRefuseNullReplies() {
        // Works on the clients directly, without a controller. The return value says only whether
        // the call was completed, so a caller also has to look at the status in the reply.
        fixtures::FakeCalibrationBackend backend;
        CondCalibrationServiceClient cond(backend.target());
        TurbCalibrationServiceClient turb(backend.target());
        QVERIFY(!cond.GetCondCalibrationSetting(nullptr));
        QVERIFY(!cond.UpdateCondCalibrationSetting({}, nullptr));
        QVERIFY(!cond.GetCurrentCondCalibrationStatus(nullptr));
        QVERIFY(!cond.CancelCondCalibration(nullptr));
        QVERIFY(!turb.GetTurbCalibrationSetting(nullptr));
        QVERIFY(!turb.UpdateTurbCalibrationSetting({}, nullptr));
        QVERIFY(!turb.GetCurrentTurbCalibrationStatus(nullptr));
        QVERIFY(!turb.StartTurbCalibration(nullptr));
        // The sums cover reads and updates. The status, cancel and start calls above are checked
        // through their return values alone.
        QCOMPARE(backend.cond.calls.gets + backend.cond.calls.updates, 0);
        QCOMPARE(backend.turb.calls.gets + backend.turb.calls.updates, 0);

        backend.cond.calls.refuse(backend.cond.calls.getReply, "no setting");
        condcal::CondCalibrationSettingResponse condSetting;
        // True despite the refusal: the answer arrived, and it is the status that says no.
        QVERIFY(cond.GetCondCalibrationSetting(&condSetting));
        QVERIFY(!condSetting.status().successfull());
        backend.turb.calls.refuse(backend.turb.calls.updateReply, "refused");
        proto::korvane::ds::common::CreateUpateResponse written;
        QVERIFY(turb.UpdateTurbCalibrationSetting({}, &written));
        QCOMPARE(written.status().error().text(), std::string("refused"));
    }

    // Checks what is left behind when no answer comes: false, one line in the log, and a reply
    // object that nothing was written to.
    void clientsWithTheServerDown() {
        // A free port has no listener, so the calls fail without a fake server having to be
        // started and stopped.
        const std::string target = "127.0.0.1:" + std::to_string(korvane::testsupport::freeLoopbackPort());
        CondCalibrationServiceClient cond(target);
        TurbCalibrationServiceClient turb(target);
        condcal::CondCalibrationSettingResponse condSetting;
        turbcal::TurbCalibrationSettingResponse turbSetting;
        {
            // Each client has its own capture in its own block, so that one client's line is not
            // counted for the other.
            StderrCapture capture;
            QVERIFY(!cond.GetCondCalibrationSetting(&condSetting));
            const QStringList lines = capture.lines();
            // Comes before front(), which needs at least one line.
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.front().startsWith("14: "), qPrintable(lines.front()));
        }
        {
            StderrCapture capture;
            QVERIFY(!turb.GetTurbCalibrationSetting(&turbSetting));
            QCOMPARE(capture.lines().size(), 1);
        }
        // A caller that ignored the return value would find an empty reply here, without even a
        // status.
        QVERIFY(!condSetting.has_status());
        QVERIFY(!turbSetting.has_turbcalibrationsetting());
    }

    // Buffer sets read their members' current versions; a member not delivered is an empty buffer.
    void buffersetsReadTheirMembers() {
        // Builds two sets that share members, then follows the list model through reading, lookup,
        // a calibration step and removal.
        fixtures::FakeCalibrationBackend backend;
        namespace phcal = proto::korvane::ds::phcal;
        // Files the buffer under its item identifier, with a single point at 25 °C. That point
        // provides the pH that the model later shows as the default value.
        const auto addBuffer = [&](const std::string& uuid, double ph) {
            phcal::PhBuffer buffer;
            buffer.mutable_header()->set_itemuuid(uuid);
            buffer.mutable_header()->set_name("pH " + std::to_string(ph));
            auto* point = buffer.add_bufferpoints();
            point->set_phvalue(ph);
            point->set_tempincelsius(25.0);
            backend.ph.buffers[uuid] = buffer;
        };
        addBuffer("b4", 4.0);
        addBuffer("b7", 7.0);
        const auto set = [](const std::string& uuid, const std::string& name, bool predefined,
                            std::initializer_list<const char*> members) {
            phcal::PhBufferset bufferset;
            bufferset.mutable_header()->set_itemuuid(uuid);
            bufferset.mutable_header()->set_name(name);
            bufferset.set_predefined(predefined);
            for (const char* member : members) {
                auto* pair = bufferset.add_bufferuuids();
                pair->set_itemuuid(member);
                // Gives "b4-old", a version the fake service has no buffer for. The values still
                // arrive, since the service files its buffers by item.
                pair->set_versionuuid(std::string(member) + "-old");
            }
            return bufferset;
        };
        korvane::clients::PhCalibrationServiceClient client(backend.target());
        BuffersetListModel model;
        // Attached before the model is filled, so that the row signals of each later change are
        // checked too. In this mode a violation fails the test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setBuffersets({set("s1", "TEC", true, {"b4", "b7"}), set("s2", "Own", false, {"b7", "gone", "b4"})},
                            client);
        // Two members in the first set plus three in the second. "b4" and "b7" are read once for
        // each set, and the missing "gone" counts as a read as well.
        QCOMPARE(backend.ph.reads, 5);
        QCOMPARE(model.rowCount(), 2);
        BufferListModel* own = model.buffersets()[1]->buffers();
        QCOMPARE(own->rowCount(), 3);
        QCOMPARE(own->bufferAt(0)->defaultValue(), QString("7.000"));
        // "gone" keeps its row with no name and no value, so the members behind it do not move up:
        // "b4" is still at index 2, as in the set.
        QCOMPARE(own->bufferAt(1)->bufferName(), QString());
        QCOMPARE(own->bufferAt(1)->defaultValue(), QString("nan"));
        QCOMPARE(own->bufferAt(2)->defaultValue(), QString("4.000"));

        QCOMPARE(model.data(model.index(0), BuffersetListModel::NameRole).toString(), QString("TEC"));
        QVERIFY(model.data(model.index(0), BuffersetListModel::IsSysRole).toBool());
        // Custom roles begin at Qt::UserRole, which is 256, so this is the role at offset 5.
        // Inserting a role before it would change the number. A name without a role gives 0.
        QCOMPARE(model.modelRoleNameStrToEnum("name"), 261);
        QCOMPARE(model.modelRoleNameStrToEnum("uuid"), 0);
        // The name check ignores case, unlike buffersetByName below. The second argument leaves
        // one set out, so "s2" may keep its own name while being edited; an empty one leaves out
        // none.
        QVERIFY(model.checkIfBuffersetNameExists("OWN", ""));
        QVERIFY(!model.checkIfBuffersetNameExists("own", "s2"));
        QCOMPARE(model.buffersetByName("Own")->uuid(), QString("s2"));
        QCOMPARE(model.buffersetByName("own")->uuid(), QString("s1"));  // exact names only, else the first
        // Two rows from row 1 would run past the end of a two-row list. The request is refused as
        // a whole and not cut down to the one row that exists.
        QVERIFY(!model.removeRows(1, 2));

        BuffersetAdapter& tec = *model.buffersets()[0];
        QVERIFY(tec.isFirstCalibrationStep());
        // With 4.0 reported, the set has left its first step and the next buffer is its other
        // member, 7.000.
        tec.updateCalibStatus(21, 4.0, 170.0);
        QVERIFY(!tec.isFirstCalibrationStep());
        QCOMPARE(tec.buffers()->nextCalibBuffer(), QString("7.000"));
        tec.resetCalibState();
        QVERIFY(tec.isFirstCalibrationStep());

        model.removeBufferset("s1");
        QCOMPARE(model.rowCount(), 1);
        // An unknown identifier is ignored and the remaining set stays.
        model.removeBufferset("s9");
        QCOMPARE(model.rowCount(), 1);
        BuffersetListModel empty;
        // Even an empty model answers a lookup with a usable set that has no buffers, so callers
        // get no null pointer. The next check shows that the lookup adds no row.
        QCOMPARE(empty.buffersetByName("x")->buffers()->rowCount(), 0);
        QCOMPARE(empty.rowCount(), 0);
    }

    // The buffer-set rules on Apply, in their order, and the requests handed on.
    void buffersetEditorRules_data() {
        // A state of -1 means that the set is accepted and no state is reported; other numbers are
        // the state that Apply must report.
        QTest::addColumn<QStringList>("buffers");  // "ph@temperature" each
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("state");
        const auto many = [](int n) {
            QStringList list;
            // Gives 1, 3, 5 and so on, all at 25 °C. The gap of 2.0 is just wide enough, so these
            // lists can only fail on the number of buffers or on the name.
            for (int i = 0; i < n; ++i) list << QString("%1@25").arg(2.0 * i + 1.0);
            return list;
        };
        // Too few and too many share one state: 2 to 7 buffers are accepted, 1 and 8 are not.
        QTest::newRow("one buffer") << many(1) << "Set" << 1;
        QTest::newRow("two buffers") << many(2) << "Set" << -1;
        QTest::newRow("seven buffers") << many(7) << "Set" << -1;
        QTest::newRow("eight buffers") << many(8) << "Set" << 1;
        QTest::newRow("4.0 and 6.0") << QStringList{"4.0@25", "6.0@25"} << "Set" << -1;
        // The gap is 1.99 and so below the required 2.0, which the row above meets exactly.
        QTest::newRow("4.0 and 5.99") << QStringList{"4.0@25", "5.99@25"} << "Set" << 5;
        // The pH gap of 3.0 is wide enough, so only the two reference temperatures, 25 and 20, can
        // cause the refusal.
        QTest::newRow("Tref differs") << QStringList{"4.0@25", "7.0@20"} << "Set" << 15;
        QTest::newRow("no name") << many(2) << "" << 6;
    }
    // Picks the row's buffers as a page would, presses Apply, and expects either one request or
    // one state, never both.
    void buffersetEditorRules() {
        QFETCH(QStringList, buffers);
        QFETCH(QString, name);
        QFETCH(int, state);
        BuffersetCreateEditCtrl editor;
        QList<int> states;
        std::vector<proto::korvane::ds::phcal::PhBufferset> created;
        connect(&editor, &BuffersetCreateEditCtrl::checkState, [&](auto s) { states << static_cast<int>(s); });
        connect(&editor, &BuffersetCreateEditCtrl::createNewBufferset, [&](const auto& set) { created.push_back(set); });
        // Starts an empty selection, whose version reads "-" because no stored set is loaded.
        editor.clearSelection();
        QCOMPARE(editor.buffersetVersion(), QString("-"));
        for (int i = 0; i < buffers.size(); ++i) {
            const QStringList parts = buffers[i].split('@');
            editor.bufferSelected(QString("v%1").arg(i), parts[0], parts[1]);
        }
        // If this replaced the first pick, "v0" would stand at 30 °C, and the accepted row with
        // two buffers would fail on the reference temperature.
        editor.bufferSelected("v0", "9.0", "30");  // already selected: kept as it was
        editor.bufferSelected("", "1.0", "25");    // no identifier: nothing
        QCOMPARE(static_cast<int>(editor.selection().size()), buffers.size());
        // The last argument marks a new set, for which identifier and version are empty. An
        // accepted set then comes out through createNewBufferset; with false it is editBufferset.
        editor.applyClicked(name, "", "", true);
        if (state < 0) {
            QVERIFY(states.isEmpty());
            QCOMPARE(created.size(), std::size_t(1));
            QCOMPARE(created.front().bufferuuids_size(), buffers.size());
            // The one identifier given at selection fills both halves of the pair.
            QCOMPARE(created.front().bufferuuids(1).itemuuid(), std::string("v1"));
            QCOMPARE(created.front().bufferuuids(1).versionuuid(), std::string("v1"));
            QVERIFY(created.front().header().itemuuid().empty());
            QVERIFY(created.front().active());
            QVERIFY(!created.front().predefined());
        } else {
            // Exactly one state: checking ends at the first rule that is broken.
            QCOMPARE(states, QList<int>{state});
            QVERIFY(created.empty());
        }
    }

    // A loaded set: another order is no change; a member without its reference point is unset,
    // so an unchanged Apply is no change and a changed one fails the Tref rule.
    void buffersetEditorLoadsASet() {
        namespace phcal = proto::korvane::ds::phcal;
        // The client is needed only as an argument. The stored set lists no members, so there is
        // nothing to read and no server has to listen.
        korvane::clients::PhCalibrationServiceClient unused("127.0.0.1:1");
        phcal::PhBufferset stored;
        stored.mutable_header()->set_itemuuid("s1");
        stored.mutable_header()->set_name("Own set");
        stored.mutable_header()->set_version("4");
        BuffersetAdapter set;
        set.setBufferset(stored, unused);
        // Sets only the version identifier, which is what the editor knows a member by: "B" is
        // found, removed and sent under it.
        const auto member = [](const std::string& version, double ph) {
            phcal::PhBuffer buffer;
            buffer.mutable_header()->set_itemversionuuid(version);
            auto* point = buffer.add_bufferpoints();
            point->set_phvalue(ph);
            point->set_tempincelsius(25.0);
            return buffer;
        };
        // Puts the members in directly, in place of a read through the client.
        set.bufferModel()->setBuffers({member("A", 4.0), member("B", 7.0), member("C", 10.0)});
        BuffersetCreateEditCtrl editor;
        QList<int> states;
        std::vector<phcal::PhBufferset> edited;
        connect(&editor, &BuffersetCreateEditCtrl::checkState, [&](auto s) { states << static_cast<int>(s); });
        connect(&editor, &BuffersetCreateEditCtrl::editBufferset, [&](const auto& bufferset) { edited.push_back(bufferset); });
        editor.loadBufferset(&set);
        QCOMPARE(editor.buffersetName(), QString("Own set"));
        QCOMPARE(editor.buffersetVersion(), QString("4"));
        QVERIFY(editor.isBufferSelected("B"));
        // The last argument takes the buffer out of the selection, and pH and temperature are not
        // needed for that. Picking it again on the next line puts it at the end.
        editor.bufferSelected("B", "", "", true);
        editor.bufferSelected("B", "7.000", "25");  // A, C, B
        editor.applyClicked("Own set", "s1", "4", false);
        QCOMPARE(states, QList<int>{13});
        editor.setBuffersetName("Own set renamed");  // the page writes the name as it is typed
        editor.applyClicked("Own set renamed", "s1", "4", false);
        // One request in total, so the unchanged Apply before it sent nothing.
        QCOMPARE(edited.size(), std::size_t(1));
        QCOMPARE(edited.front().header().itemuuid(), std::string("s1"));
        QCOMPARE(edited.front().header().version(), std::string("4"));
        // The new order does reach the request once something else has changed, although order
        // alone does not count as a change.
        QCOMPARE(edited.front().bufferuuids(2).itemuuid(), std::string("B"));
        QVERIFY(edited.front().active());

        // A reported success is passed on through checkState and also empties the selection, so
        // the editor has to load a set again before it is used further.
        editor.reportCheckState(BuffersetCreateEditCtrl::BUFFERSET_UPDATE_SUCCESS);
        QCOMPARE(states.last(), 7);
        QVERIFY(editor.selection().empty());

        // The second member has no buffer points at all, so its pH and temperature cannot be read.
        set.bufferModel()->setBuffers({member("A", 4.0), phcal::PhBuffer()});
        editor.loadBufferset(&set);
        QVERIFY(std::isnan(editor.selection()[1].point.phvalue()));
        // NaN is not equal even to itself, so a plain comparison would see a change in this
        // untouched set. The editor has to treat two unset members as equal. "Own set" still
        // counts as the old name, because the earlier rename went into the request and not into
        // this set.
        editor.applyClicked("Own set", "s1", "4", false);
        QCOMPARE(states.last(), 13);
        editor.setBuffersetName("Own set 2");
        editor.applyClicked("Own set 2", "s1", "4", false);
        // The rename is a real change, so the rules are applied now. The member without a
        // temperature does not match the 25 °C of "A", which gives 15 as for differing
        // temperatures.
        QCOMPARE(states.last(), 15);
    }

private:
    // Removes the directory when the test object is destroyed, so it stays valid for all tests.
    QTemporaryDir home;
    QTranslator english;
};

// Starts a core application without a window system, so the tests also run on a machine with no
// display. The class is declared in a source file, which is why the generated moc code is included
// after it.
QTEST_GUILESS_MAIN(CalibrationSettingControllersTest)
#include "CalibrationSettingControllersTest.moc"
