// The pH calibration setting controller against an in-memory pH calibration service on loopback:
// what a fetch reads in which order, what an apply stores or refuses, each editor request and its
// answer to the editor, the deletions it refuses, and the audit entries of a logged-in user.
#include "FakePhSettingService.h"
#include "frontend/calibration/settings/BuffersetImportExport.h"
#include "frontend/calibration/settings/PhCalibrationSettingController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/features/user_management/tests/FakeUserManagementClients.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using korvane::frontend::PhCalibrationSettingController;
namespace phcal = proto::korvane::ds::phcal;
namespace audit = proto::korvane::ds::audittrail;

namespace {

// Both ids are held as std::string because they serve as keys into the fake service's maps and are
// compared with the uuids in protobuf headers.
const std::string PH = PhCalibrationSettingController::PH_SETTING_UUID;
const std::string HMK = PhCalibrationSettingController::HMK_SETTING_UUID;

// The acting user: "anna" logged in with audit entries on, or nobody.
struct Users {
    // The account exists in either case; the flag only decides whether it is logged in with audit
    // entries switched on. With false, the controller still receives a user object and an audit
    // client, so an empty list of entries comes from nobody acting and not from a missing
    // collaborator.
    explicit Users(bool loggedIn) : client(std::make_shared<fakes::UserManagementClient>()) {
        client->addUser("anna", "secret");
        user = std::make_unique<UserMangementController>(nullptr, nullptr, client, nullptr);
        if (loggedIn) {
            user->setAuditTrailEnabled(true);
            user->loginUser("anna", "secret");
        }
    }
    std::shared_ptr<fakes::UserManagementClient> client;
    std::unique_ptr<UserMangementController> user;
    // Held here as well as handed to the controller, so a test can read the recorded entries after
    // the controller has acted.
    std::shared_ptr<fakes::AuditTrailClient> audit = std::make_shared<fakes::AuditTrailClient>();
};

// Buffers b4, b7, b10 (active), b1 (inactive) and s0 to s5; sets "Four" (b4, b7, b10, s0, the pH
// setting's), "Six" (s0 to s5), "TEC" (predefined, the HMK setting's) and an inactive "Old" (b1, b4).
struct Backend {
    // A point is written as pH value first, temperature second. The order of the calls matters: it
    // fixes the row order of the lists, and tests reach b7 as row 1. The fake gives each item a
    // first version named after its uuid, such as "four-v1", which the expectations below spell
    // out.
    Backend() {
        service.addBuffer("b4", "pH 4", {{4.01, 25}, {4.0, 20}});
        service.addBuffer("b7", "pH 7", {{7.0, 25}});
        service.addBuffer("b10", "pH 10", {{10.01, 25}});
        // The trailing false makes the buffer inactive. It is still read by a fetch but gets no
        // row, so ten stored buffers give nine rows.
        service.addBuffer("b1", "pH 1", {{1.0, 25}}, false);
        std::vector<std::string> six;
        // The pH values rise in steps of two: i = 0 gives 2.0, i = 5 gives 12.0, all at 25 °C.
        for (int i = 0; i < 6; ++i) {
            const std::string uuid = "s" + std::to_string(i);
            service.addBuffer(uuid, "Six " + std::to_string(i), {{2.0 + 2 * i, 25}});
            six.push_back(uuid);
        }
        service.addSet("four", "Four", {"b4", "b7", "b10", "s0"});
        service.addSet("six", "Six", six);
        // The two flags are active and predefined, in that order; "Old" below passes only the
        // first, as false.
        service.addSet("tec", "TEC", {"b4", "b7"}, true, true);
        service.addSet("old", "Old", {"b1", "b4"}, false);
        // The pH setting starts as manual with type "4", matching the four members of its set.
        // After a fetch this reads as 4 points and index 2; in the cases tested here the index is
        // the number of points less two.
        service.setSetting(PH, "four", false, "4");
        service.setSetting(HMK, "tec", true, "2");
    }
    fixtures::FakePhSettingService service;
};

// Member order is part of the setup. The controller's constructor takes the service's target and
// the raw user pointer, so backend and users have to be built before it, and as members are
// destroyed in reverse, both outlive it. Moving the controller up would hand it members that are
// not yet constructed.
struct Fixture {
    explicit Fixture(bool loggedIn = true)
        : users(loggedIn),
          controller(nullptr, users.user.get(), users.audit, backend.service.target()) {}
    Backend backend;
    Users users;
    PhCalibrationSettingController controller;
};

// Returns the value of the first pair with that key. The marker for an absent key lets a test tell
// "the detail was not written" from a detail written as "-"; both occur in the expectations.
std::string detail(const audit::AuditTrail& entry, const std::string& key) {
    for (const auto& pair : entry.detailslist().detailskeyvaluelist())
        if (pair.key() == key) return pair.value();
    return "<none>";
}

// The state an editor's checkState carried in its first argument.
template <class State>
int stateAt(const QSignalSpy& spy, int index = 0) {
    // Reads argument 0 of the recorded emission, so the spy must hold more than index emissions;
    // the tests check count() first. The cast to int lets buffer and bufferset states share one
    // column type in the data tables.
    return static_cast<int>(spy.at(index).at(0).value<State>());
}

// Keeps the order of recording, so comparing the result with a list checks the number of entries
// and their sequence at once.
std::vector<std::string> events(const fakes::AuditTrailClient& client) {
    std::vector<std::string> names;
    for (const auto& entry : client.entries) names.push_back(entry.product_event());
    return names;
}

}  // namespace

// Each test function builds its own service and controller, so no state passes from one to the
// next and a test or a data row can be run alone. The only shared step is the registration of the
// signal types, done once before them.
class PhCalibrationSettingControllerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The editors' states as signal arguments the spies can keep.
        qRegisterMetaType<BufferCreateEditModel::BufferReponseState>();
        qRegisterMetaType<BuffersetCreateEditCtrl::BuffersetCheckState>();
    }

    void fetchReadsListsSettingsAndSetsInOrder() {
        Fixture f;
        // The model testers must be attached before the fetch: they watch the row and reset
        // signals while the lists are filled and fail the test when a model breaks the item model
        // contract.
        QAbstractItemModelTester buffers(f.controller.buffersModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester sets(f.controller.buffersetsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // One list collects all five signals, because separate spies would show how often each
        // came but not their order relative to each other.
        std::vector<std::string> signalOrder;
        for (const auto& [signal, name] :
             std::vector<std::pair<void (PhCalibrationSettingController::*)(), std::string>>{
                 {&PhCalibrationSettingController::noOfCalibPointsChanged, "points"},
                 {&PhCalibrationSettingController::calibPointIndexChanged, "index"},
                 {&PhCalibrationSettingController::selectedBuffersetChanged, "set"},
                 {&PhCalibrationSettingController::selectedHMKBuffersetChanged, "hmk"},
                 {&PhCalibrationSettingController::autoCalibChanged, "auto"}}) {
            // The name is captured through an initialiser because C++17 does not let a lambda
            // capture a structured binding directly. The list is captured by reference, so the
            // slots append to the one compared below.
            connect(&f.controller, signal, this, [&signalOrder, name = name] { signalOrder.push_back(name); });
        }
        QVERIFY(f.controller.fetchBackendData());

        const std::vector<std::string>& calls = f.backend.service.calls;
        // The whole call log is compared, so an extra, missing or swapped call fails. The sum is 1
        // + 10 buffers, 1 + 4 sets, 12 members, 4 for the two settings, then 1 + 4 and 1 + 2 for
        // their sets: 40 calls. The inactive buffer and the inactive set are among those read, but
        // the members of "Old" are not.
        std::vector<std::string> expected{"GetAllPhBuffers"};
        expected.insert(expected.end(), 10, "GetASpecificPhBuffer");
        expected.push_back("GetAllPhBuffersets");
        expected.insert(expected.end(), 4, "GetASpecificPhBufferset");
        expected.insert(expected.end(), 4 + 6 + 2, "GetASpecificPhBuffer");  // the active sets' members
        // Both settings are read before the set of either one is. For each, the item is read first
        // and then a specific version of it.
        for (int i = 0; i < 2; ++i) {
            expected.push_back("GetPhCalibrationSetting");
            expected.push_back("GetASpecificVersionOfPhCalibrationSetting");
        }
        // The pH setting's set "Four" with its four members comes first, then the HMK setting's
        // "TEC" with two. The sets are asked for by version here, and their members are read again
        // although the lists have just been loaded.
        for (int members : {4, 2}) {
            expected.push_back("GetASpecificVersionOfASpecificPhBufferset");
            expected.insert(expected.end(), members, "GetASpecificPhBuffer");
        }
        QCOMPARE(calls, expected);

        QCOMPARE(f.controller.buffersModel()->rowCount(), 9);  // b1 is inactive
        // "Old" is inactive and gets no row; the predefined "TEC" does.
        QCOMPARE(f.controller.buffersetsModel()->rowCount(), 3);
        QCOMPARE(f.controller.noOfCalibPoints(), 4);
        QCOMPARE(f.controller.calibPointIndex(), 2);
        QVERIFY(!f.controller.autoCalib());
        QCOMPARE(f.controller.selectedBuffersetAdapter()->buffersetName(), QString("Four"));
        QCOMPARE(f.controller.selectedHMKBuffersetAdapter()->buffersetName(), QString("TEC"));
        QCOMPARE(f.controller.settingResponse(true).phcalibrationsetting().header().itemuuid(), HMK);
        // The connections above were made in another order, so this is the order of emission: the
        // automatic flag first, then points and index, and the selected sets last. The comparison
        // also shows that each signal came exactly once in a fetch.
        QCOMPARE(signalOrder, (std::vector<std::string>{"auto", "points", "index", "set", "hmk"}));
        // Each fetch builds new selected adapters.
        BuffersetAdapter* first = f.controller.selectedBuffersetAdapter();
        f.controller.fetchBackendData();
        QVERIFY(f.controller.selectedBuffersetAdapter() != first);
    }

    // A calibration type that is no number, and a backend that is down.
    void fetchKeepsThePointsOfAnUnreadableSetting() {
        // The first fetch is needed to have points worth keeping. The second one meets the type
        // "abc": the 4 points stay, while the automatic flag of the same setting is still taken
        // over and turns true.
        Fixture f;
        f.controller.fetchBackendData();
        f.backend.service.setSetting(PH, "four", true, "abc");
        QVERIFY(f.controller.fetchBackendData());
        QCOMPARE(f.controller.noOfCalibPoints(), 4);
        QVERIFY(f.controller.autoCalib());

        // A second controller whose target does not answer. The fetch returns true here too, so
        // callers cannot read from its result whether the service was reached; the empty models
        // and zero points show it.
        Users users(false);
        PhCalibrationSettingController down(nullptr, users.user.get(), users.audit, "127.0.0.1:1");
        QVERIFY(down.fetchBackendData());
        QCOMPARE(down.buffersModel()->rowCount(), 0);
        QCOMPARE(down.noOfCalibPoints(), 0);
        // The adapter must exist even when nothing was read, since it is dereferenced here without
        // a check; its name is then empty.
        QCOMPARE(down.selectedBuffersetAdapter()->buffersetName(), QString());
    }

    // The points column is what the caller asks for, the two expected columns what the controller
    // shows afterwards. Refused rows therefore expect the stored 4 and 2 again.
    void applyStoresOrRefuses_data() {
        QTest::addColumn<bool>("autoCalib");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("expectedPoints");
        QTest::addColumn<int>("expectedIndex");
        // With automatic calibration off the number asked for is ignored: 2 is passed, "Six" has
        // six buffers, so 6 points are stored and the index becomes 4.
        QTest::newRow("manual takes the set's buffers") << false << "Six" << 2 << true << 6 << 4;
        // With automatic calibration on the number asked for counts, and the set must have at
        // least that many buffers. "Four" cannot serve 5 points and is refused; "Six" in the next
        // row can, and 5 is stored with index 3.
        QTest::newRow("four buffers for 5 points") << true << "Four" << 5 << false << 4 << 2;
        QTest::newRow("six buffers for 5 points") << true << "Six" << 5 << true << 5 << 3;
        QTest::newRow("a name no set carries") << false << "Nope" << 2 << false << 4 << 2;
        QTest::newRow("names are exact") << false << "six" << 2 << false << 4 << 2;
    }
    void applyStoresOrRefuses() {
        QFETCH(bool, autoCalib);
        QFETCH(QString, name);
        QFETCH(int, points);
        QFETCH(bool, stored);
        QFETCH(int, expectedPoints);
        QFETCH(int, expectedIndex);
        Fixture f;
        f.controller.fetchBackendData();
        // Taken before the apply, because an accepted update gives the setting a new version,
        // while the request has to carry the version it was based on.
        const std::string before = f.backend.service.settingVersion[PH];
        QCOMPARE(f.controller.applyCalibrationSettingPH(autoCalib, name, points), stored);
        QCOMPARE(f.controller.noOfCalibPoints(), expectedPoints);
        QCOMPARE(f.controller.calibPointIndex(), expectedIndex);
        // A refusal here is the controller's own decision: no update may reach the service at all.
        QCOMPARE(f.backend.service.count("UpdatePhCalibrationSetting"), stored ? 1 : 0);
        if (!stored) {
            QCOMPARE(f.controller.selectedBuffersetAdapter()->buffersetName(), QString("Four"));
            QCOMPARE(f.controller.autoCalib(), false);
            QVERIFY(f.users.audit->entries.empty());
            return;
        }
        const phcal::PhCalibrationSetting& sent = f.backend.service.lastSettingUpdate;
        QCOMPARE(sent.autocal(), autoCalib);
        // The type travels as the decimal text of the number of points, so 6 points are sent as
        // "6".
        QCOMPARE(sent.calibrationtype(), std::to_string(expectedPoints));
        QCOMPARE(sent.buffersetuuid().versionuuid(), std::string("six-v1"));
        QCOMPARE(sent.buffersetuuid().itemuuid(), std::string("four"));  // as last read
        QCOMPARE(sent.header().createdbyuseruuid(), std::string("u-anna"));
        QCOMPARE(sent.header().itemversionuuid(), before);
        // The stored version is read back.
        QCOMPARE(f.controller.settingResponse(false).phcalibrationsetting().header().itemversionuuid(),
                 f.backend.service.settingVersion[PH]);
        // The selected adapter follows the set that was applied, without a further fetch by the
        // caller.
        QCOMPARE(f.controller.selectedBuffersetAdapter()->buffersetName(), QString("Six"));
        QCOMPARE(events(*f.users.audit), std::vector<std::string>{"Calibration Settings Update"});
        const audit::AuditTrail& entry = f.users.audit->entries.front();
        QCOMPARE(entry.item(), std::string("Calibration"));
        QCOMPARE(entry.detailslist().detailskeyvaluelist_size(), 6);
        QCOMPARE(detail(entry, "Buffer Set with VersionCal"), std::string("-"));
    }

    // A refused update leaves nothing of the edit: the stored setting is read again.
    void refusedApplyRestoresTheStoredSetting() {
        // Unlike the refused rows of the table above, this request passes the controller's own
        // checks and is turned down by the service, after the controller has already prepared the
        // edit.
        Fixture f;
        f.controller.fetchBackendData();
        f.backend.service.refused.insert("UpdatePhCalibrationSetting");
        // All three arguments differ from the stored setting (true for false, "Six" for "Four", 3
        // for 4), so a leftover of any of them shows in the checks below.
        QVERIFY(!f.controller.applyCalibrationSettingPH(true, "Six", 3));
        QVERIFY(!f.controller.autoCalib());
        QCOMPARE(f.controller.noOfCalibPoints(), 4);
        QCOMPARE(f.controller.calibPointIndex(), 2);
        QCOMPARE(f.controller.selectedBuffersetAdapter()->buffersetName(), QString("Four"));
        const phcal::PhCalibrationSetting setting = f.controller.settingResponse(false).phcalibrationsetting();
        QVERIFY(!setting.autocal());
        QCOMPARE(setting.calibrationtype(), std::string("4"));
        QCOMPARE(setting.buffersetuuid().versionuuid(), std::string("four-v1"));
        QVERIFY(f.users.audit->entries.empty());
    }

    void withoutAUserNothingIsAudited() {
        // Being logged out does not block the work: the apply is accepted and the deletion is
        // sent. Only the audit entries are left out.
        Fixture f(false);
        f.controller.fetchBackendData();
        QVERIFY(f.controller.applyCalibrationSettingPH(false, "Six", 2));
        f.controller.deleteBufferset("six");
        QCOMPARE(f.backend.service.count("DeletePhBufferset"), 1);
        QVERIFY(f.users.audit->entries.empty());
    }

    // The state column doubles as a switch: the test reads from it whether a refusal is a taken
    // name or a general one. The newVersion column is used only by the rows that update
    // successfully.
    void bufferEditorRequests_data() {
        QTest::addColumn<bool>("create");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("newVersion");
        QTest::newRow("created") << true << false << "" << int(BufferCreateEditModel::BUFFER_CREATE_SUCCESS) << "";
        QTest::newRow("create refused") << true << true << "" << int(BufferCreateEditModel::BUFFER_CREATE_FAILED) << "";
        QTest::newRow("create under a name in force")
            << true << true << "" << int(BufferCreateEditModel::BUFFER_NAME_ALREADY_EXISTS) << "";
        // A successful update reports the old version plus one, so "3" gives "4". A version that
        // is no number, as in the next row, does not stop the update; its new version is reported
        // as "-".
        QTest::newRow("updated") << false << false << "3" << int(BufferCreateEditModel::BUFFER_UPDATE_SUCCESS) << "4";
        QTest::newRow("version no number") << false << false << "x" << int(BufferCreateEditModel::BUFFER_UPDATE_SUCCESS)
                                           << "-";
        QTest::newRow("update refused") << false << true << "3" << int(BufferCreateEditModel::BUFFER_UPDATE_FAILED) << "";
    }
    void bufferEditorRequests() {
        QFETCH(bool, create);
        QFETCH(bool, refused);
        QFETCH(QString, version);
        QFETCH(int, state);
        QFETCH(QString, newVersion);
        Fixture f;
        // Has to happen before the fetch, because the controller works with the version it read
        // and not with the service's current one.
        f.backend.service.bufferByUuid["b7"].mutable_header()->set_version(version.toStdString());
        f.controller.fetchBackendData();
        const bool taken = state == BufferCreateEditModel::BUFFER_NAME_ALREADY_EXISTS;
        // The fake keeps two lists of calls to turn down, one answering that the name is taken and
        // one refusing in general. The controller must translate them into different states for
        // the editor.
        if (refused) (taken ? f.backend.service.nameTaken : f.backend.service.refused)
                         .insert(create ? "CreatePhBuffer" : "UpdatePhBuffer");
        BufferCreateEditModel* editor = f.controller.bufferEditor();
        QSignalSpy states(editor, &BufferCreateEditModel::checkState);
        QSignalSpy updated(&f.controller, &PhCalibrationSettingController::bufferDataUpdated);
        if (create) {
            // A new buffer starts from an emptied editor, an update from the row loaded by the
            // other branch.
            editor->clearSelection();
        } else {
            // Row 1 is b7, the second buffer added. The local variable keeps the buffer alive
            // while the editor is given only its raw pointer.
            auto b7 = f.controller.buffersModel()->bufferAt(1);
            QCOMPARE(b7->bufferName(), QString("pH 7"));
            f.controller.prepareBufferDataForInfoEdit(QVariant::fromValue(b7.get()));
        }
        // The two loops that follow bring the editor to exactly two points, whatever number it
        // opened with, so that both indices used below exist.
        editor->setBufferName("E2E 4.00");
        while (editor->rowCount() < 2) editor->addNewBufferPoint();
        while (editor->rowCount() > 2) editor->removeEntry(editor->rowCount() - 1);
        editor->points()[0]->setBufferTemp("20");
        editor->points()[0]->setBufferValue("4.00");
        editor->points()[1]->setBufferTemp("25");
        editor->points()[1]->setBufferValue("4.01");
        // The index counts from zero, so 1 makes the 25 °C point with pH 4.01 the reference.
        editor->setRefTempIndex(1);
        editor->applyClicked(create);
        // Checked straight after the click, with no event loop in between: the request and its
        // answer to the editor are completed within applyClicked. Exactly one answer may come for
        // a click.
        QCOMPARE(states.count(), 1);
        QCOMPARE(stateAt<BufferCreateEditModel::BufferReponseState>(states), state);
        // The fake records the request before turning it down, so the content is checked for
        // refused requests as well.
        const phcal::PhBuffer& sent = f.backend.service.lastBuffer;
        QCOMPARE(sent.header().name(), std::string("E2E 4.00"));
        QCOMPARE(sent.header().createdbyuseruuid(), std::string("u-anna"));
        if (refused) {
            // A refusal must not announce new data or leave an audit entry; the editor's state is
            // its only trace.
            QCOMPARE(updated.count(), 0);
            QVERIFY(f.users.audit->entries.empty());
            return;
        }
        QCOMPARE(updated.count(), 2);  // the list's reload and the editor's request
        // The new name can be looked up without another fetch by the test, which shows that the
        // list was reloaded.
        QCOMPARE(f.controller.getUuidOfBufferByName("E2E 4.00").isEmpty(), false);
        QCOMPARE(f.users.audit->entries.size(), std::size_t(1));
        const audit::AuditTrail& entry = f.users.audit->entries.front();
        QCOMPARE(entry.product_event(), std::string(create ? "Buffer Created" : "Buffer Updated"));
        QCOMPARE(entry.item(), std::string("Buffer"));
        QCOMPARE(detail(entry, "Buffer Name"), std::string("E2E 4.00"));
        // For a new buffer the uuid comes from the service, so the expectation is the last uuid it
        // added; an update keeps the uuid it started with.
        QCOMPARE(detail(entry, "UUID Buffer"), create ? f.backend.service.buffers.back() : std::string("b7"));
        // A creation leaves this detail out altogether, which is not the same as writing it with a
        // dash.
        QCOMPARE(detail(entry, "New Buffer Version"), create ? std::string("<none>") : newVersion.toStdString());
        QCOMPARE(detail(entry, "Comment"), std::string("-"));
    }

    void buffersetEditorRequests_data() {
        QTest::addColumn<bool>("create");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("state");
        // A successful creation is answered with BUFFERSET_CHECK_OK, whereas a successful update
        // has a state of its own.
        QTest::newRow("created") << true << false << int(BuffersetCreateEditCtrl::BUFFERSET_CHECK_OK);
        QTest::newRow("create refused") << true << true << int(BuffersetCreateEditCtrl::BUFFERSET_CREATE_FAILED);
        QTest::newRow("create under a name in force")
            << true << true << int(BuffersetCreateEditCtrl::BUFFERSET_NAME_ALREADY_EXISTS);
        QTest::newRow("updated") << false << false << int(BuffersetCreateEditCtrl::BUFFERSET_UPDATE_SUCCESS);
        QTest::newRow("update refused") << false << true << int(BuffersetCreateEditCtrl::BUFFERSET_UPDATE_FAILED);
    }
    void buffersetEditorRequests() {
        QFETCH(bool, create);
        QFETCH(bool, refused);
        QFETCH(int, state);
        Fixture f;
        f.controller.fetchBackendData();
        const bool taken = state == BuffersetCreateEditCtrl::BUFFERSET_NAME_ALREADY_EXISTS;
        if (refused) (taken ? f.backend.service.nameTaken : f.backend.service.refused)
                         .insert(create ? "CreatePhBufferset" : "UpdatePhBufferset");
        BuffersetCreateEditCtrl* editor = f.controller.buffersetEditor();
        QSignalSpy states(editor, &BuffersetCreateEditCtrl::checkState);
        QString uuid;
        if (!create) {
            auto six = f.controller.buffersetsModel()->buffersetByName("Six");
            f.controller.prepareBuffersetDataForInfoEdit(QVariant::fromValue(six.get()));
            // The last argument true takes the buffer out of the selection. Buffers are named by
            // their version uuid here, "s5-v1" and not "s5".
            editor->bufferSelected("s5-v1", "", "", true);
            uuid = six->uuid();
        } else {
            editor->clearSelection();
            // Without the last argument the call adds the buffer, so the new set has two members.
            editor->bufferSelected("b4-v1", "4.01", "25");
            editor->bufferSelected("b7-v1", "7.0", "25");
        }
        editor->applyClicked("Mine", uuid, "1", create);
        QCOMPARE(states.count(), 1);
        QCOMPARE(stateAt<BuffersetCreateEditCtrl::BuffersetCheckState>(states), state);
        QCOMPARE(f.backend.service.lastBufferset.header().createdbyuseruuid(), std::string("u-anna"));
        if (refused) {
            QVERIFY(f.users.audit->entries.empty());
            // The lookup returns an empty string for a name that no listed set carries.
            QCOMPARE(f.controller.getUuidOfBufferSetByName("Mine"), QString());
            return;
        }
        QVERIFY(!f.controller.getUuidOfBufferSetByName("Mine").isEmpty());
        QCOMPARE(f.controller.getUuidOfBufferSetByName("mine"), QString());
        // Not the set of the pH setting: no re-apply.
        QCOMPARE(f.backend.service.count("UpdatePhCalibrationSetting"), 0);
        QCOMPARE(f.users.audit->entries.size(), std::size_t(1));
        const audit::AuditTrail& entry = f.users.audit->entries.front();
        QCOMPARE(entry.product_event(), std::string(create ? "Bufferset Created" : "Bufferset Updated"));
        QCOMPARE(detail(entry, "Bufferset Name"), std::string("Mine"));
        // The version passed to applyClicked was "1", so the update reports "2".
        QCOMPARE(detail(entry, "New Bufferset Version"), create ? std::string("<none>") : std::string("2"));
    }

    // Editing the set the pH setting uses stores the setting again at the set's new version.
    void editingTheSelectedSetReappliesTheSetting() {
        Fixture f;
        f.controller.fetchBackendData();
        BuffersetCreateEditCtrl* editor = f.controller.buffersetEditor();
        auto four = f.controller.buffersetsModel()->buffersetByName("Four");
        f.controller.prepareBuffersetDataForInfoEdit(QVariant::fromValue(four.get()));
        // Removes s0 from the four members, leaving b4, b7 and b10.
        editor->bufferSelected("s0-v1", "", "", true);
        editor->applyClicked("Four", "four", "1", false);
        QCOMPARE(f.backend.service.count("UpdatePhCalibrationSetting"), 1);
        // Read from the service after the update, because only it knows the new version. The
        // setting refers to a set by version, so without the second store it would stay on
        // "four-v1", the set as it was before the edit.
        const std::string newVersion = f.backend.service.setByUuid["four"].header().itemversionuuid();
        QVERIFY(newVersion != "four-v1");
        QCOMPARE(f.backend.service.lastSettingUpdate.buffersetuuid().versionuuid(), newVersion);
        // The setting is manual, so its points follow the set: four members less one gives 3.
        QCOMPARE(f.controller.noOfCalibPoints(), 3);
        // The setting's entry comes before the set's, because the setting is stored again before
        // the edit itself is recorded.
        QCOMPARE(events(*f.users.audit), (std::vector<std::string>{"Calibration Settings Update", "Bufferset Updated"}));
    }

    // The sent column separates a refusal by the controller, where no call goes out, from one by
    // the service. For a buffer both end in the same state, so the state alone would not tell them
    // apart.
    void deletions_data() {
        QTest::addColumn<bool>("buffer");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<bool>("refusedByBackend");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<int>("state");
        // b4 belongs to the active sets "Four" and "TEC". Membership in "Old", which is inactive,
        // does not hold a buffer back, as the next row shows with b1.
        QTest::newRow("buffer of an active set") << true << "b4" << false << false
                                                 << int(BufferCreateEditModel::BUFFER_DELETE_FAILED);
        QTest::newRow("buffer only in an inactive set") << true << "b1" << false << true
                                                        << int(BufferCreateEditModel::BUFFER_DELETE_SUCCESS);
        QTest::newRow("buffer refused by the backend") << true << "b1" << true << true
                                                       << int(BufferCreateEditModel::BUFFER_DELETE_FAILED);
        // The set in use has its own state, so the editor can give the reason. The check covers
        // the pH setting; the HMK setting's set in the next row is sent and deleted.
        QTest::newRow("set of the pH setting") << false << "four" << false << false
                                               << int(BuffersetCreateEditCtrl::BUFFERSET_USE_PHCALIBSETTINGS);
        QTest::newRow("set of the HMK setting") << false << "tec" << false << true
                                                << int(BuffersetCreateEditCtrl::BUFFERSET_DELETE_SUCCESS);
        QTest::newRow("set refused by the backend") << false << "six" << true << true
                                                    << int(BuffersetCreateEditCtrl::BUFFERSET_DELETE_FAILED);
    }
    void deletions() {
        QFETCH(bool, buffer);
        QFETCH(QString, uuid);
        QFETCH(bool, refusedByBackend);
        QFETCH(bool, sent);
        QFETCH(int, state);
        Fixture f;
        f.controller.fetchBackendData();
        const std::string rpc = buffer ? "DeletePhBuffer" : "DeletePhBufferset";
        if (refusedByBackend) f.backend.service.refused.insert(rpc);
        // Both editors are watched in each row, but only the one matching the kind of item deleted
        // is evaluated.
        QSignalSpy bufferStates(f.controller.bufferEditor(), &BufferCreateEditModel::checkState);
        QSignalSpy setStates(f.controller.buffersetEditor(), &BuffersetCreateEditCtrl::checkState);
        QSignalSpy updated(&f.controller, &PhCalibrationSettingController::bufferDataUpdated);
        const int setRows = f.controller.buffersetsModel()->rowCount();
        if (buffer) f.controller.deleteBuffer(uuid);
        else f.controller.deleteBufferset(uuid);
        QCOMPARE((buffer ? bufferStates : setStates).count(), 1);
        QCOMPARE(buffer ? stateAt<BufferCreateEditModel::BufferReponseState>(bufferStates)
                        : stateAt<BuffersetCreateEditCtrl::BuffersetCheckState>(setStates),
                 state);
        QCOMPARE(f.backend.service.count(rpc), sent ? 1 : 0);
        // A deletion does not emit this signal even when it succeeds, unlike the editor requests,
        // which emit it twice.
        QCOMPARE(updated.count(), 0);
        const bool deleted = sent && !refusedByBackend;
        if (sent) {
            QCOMPARE(f.backend.service.lastDelete.uuid(), uuid.toStdString());
            QCOMPARE(f.backend.service.lastDelete.deletebyuseruuid(), std::string("u-anna"));
        }
        // Only sets are counted: the one buffer deleted successfully in the table is b1, which is
        // inactive and never had a row.
        if (!buffer) QCOMPARE(f.controller.buffersetsModel()->rowCount(), setRows - (deleted ? 1 : 0));
        QCOMPARE(f.users.audit->entries.size(), std::size_t(deleted ? 1 : 0));
        if (deleted) {
            const audit::AuditTrail& entry = f.users.audit->entries.front();
            QCOMPARE(entry.product_event(), std::string(buffer ? "Buffer Deleted" : "Bufferset Deleted"));
            QCOMPARE(detail(entry, buffer ? "UUID Buffer" : "UUID Bufferset"), uuid.toStdString());
            proto::korvane::ds::common::ItemVersionUuidPair described;
            // The description is a packed protobuf message, so it has to be unpacked as the right
            // type before it can be read. It names the version that was deleted, "b1-v1" for b1.
            QVERIFY(entry.description().UnpackTo(&described));
            QCOMPARE(described.versionuuid(), uuid.toStdString() + "-v1");
        }
    }

    // The set list's selection, the information copy and the refresh of one buffer.
    void selectionInformationAndRefresh() {
        Fixture f;
        f.controller.fetchBackendData();
        QSignalSpy selected(&f.controller, &PhCalibrationSettingController::selectedBuffersetChanged);
        // Emitting the model's signal stands in for a tap in the list; the controller is connected
        // to it and takes over the set.
        emit f.controller.buffersetsModel()->buffersetSelected("Six");
        QCOMPARE(selected.count(), 1);
        // Automatic calibration is still off, so the points follow the chosen set, from 4 to 6.
        // Once it is on, choosing "TEC" with its two buffers leaves the 6 in place.
        QCOMPARE(f.controller.noOfCalibPoints(), 6);
        QCOMPARE(f.controller.selectedBufferset(), f.controller.buffersetsModel()->buffersetByName("Six"));
        f.controller.setAutoCalib(true);
        emit f.controller.buffersetsModel()->buffersetSelected("TEC");
        QCOMPARE(f.controller.noOfCalibPoints(), 6);  // the switch keeps the points

        // A guarded pointer is needed because the second call schedules the first model for
        // deletion; it turns null when that happens. Until then the first model still exists, so
        // the two addresses are sure to differ.
        QPointer<BufferListModel> first = f.controller.getBuffersForBuffersetInfo("Four");
        BufferListModel* second = f.controller.getBuffersForBuffersetInfo("Four");
        QVERIFY(first.data() != second);
        QCOMPARE(second->rowCount(), 4);
        // The controller is the parent and so the owner: callers must not delete the list, nor
        // keep it past the next call.
        QCOMPARE(second->parent(), &f.controller);
        // No event loop runs in this test, so the deferred deletion has to be delivered by hand;
        // without this the first model would still be alive at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());

        // Changed in the service alone, after the fetch, so the new name can appear only if the
        // buffer is read again.
        f.backend.service.bufferByUuid["b7"].mutable_header()->set_name("pH 7 new");
        QSignalSpy updated(&f.controller, &PhCalibrationSettingController::bufferDataUpdated);
        QSignalSpy rowChanged(f.controller.buffersModel(), &QAbstractItemModel::dataChanged);
        emit f.controller.bufferEditor()->readSpecificPhBufferData("b7");
        QCOMPARE(updated.count(), 1);
        QCOMPARE(rowChanged.count(), 1);  // the list's row shows the buffer read again
        // The first argument of dataChanged is the top left index. Row 1 is b7, so the row was
        // updated in place.
        QCOMPARE(rowChanged.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(f.controller.getUuidOfBufferByName("pH 7 new"), QString("b7"));

        // "TEC" is still the selected set from the choice above, so the state changed through the
        // list belongs to the set that selectedBufferset() returns. The reset must bring it back
        // to the first step.
        f.controller.buffersetsModel()->buffersetByName("TEC")->updateCalibStatus(21, 4.01, 170);
        f.controller.resetBuffersetCalibState();
        QVERIFY(f.controller.selectedBufferset()->isFirstCalibrationStep());
    }

    // The own sets by name, the first of a name winning, inactive ones too; predefined ones never.
    void buffersetExportOffer() {
        // Sorted by name, the offer is "Alpha" (s5), "Gone" (s4) and "Mine" (s1). The second
        // "Mine" (s3) and the predefined "TEC" (s2) are missing from it.
        fixtures::FakePhSettingService service;
        service.addSet("s1", "Mine", {});
        service.addSet("s2", "TEC", {}, true, true);
        service.addSet("s3", "Mine", {});
        service.addSet("s4", "Gone", {}, false);
        service.addSet("s5", "Alpha", {});
        BuffersetImportExport handler(nullptr, service.target());
        QCOMPARE(handler.dataType(), proto::korvane::ds::common::kBuffer);
        handler.loadData();
        // Rows are selected after loading, as they do not exist before. Rows 0 and 2 are "Alpha"
        // and "Mine", which yields the ids s5 and s1 in offer order.
        handler.dataExports()->setItemSelected(0, true);
        handler.dataExports()->setItemSelected(2, true);
        QCOMPARE(handler.dataExports()->rowCount(), 3);
        QCOMPARE(handler.selectedExportIds(), (QStringList{"s5", "s1"}));
        // The offer has to be built without the call that lists the set ids, the one a controller
        // fetch uses.
        QVERIFY(service.count("GetAllPhBuffersets") == 0);

        BuffersetImportExport down(nullptr, "127.0.0.1:1");
        // Loading against a target that does not answer must leave an empty offer and return
        // normally.
        down.loadData();
        QCOMPARE(down.dataExports()->rowCount(), 0);
    }

    void methodExportOffer_data() {
        QTest::addColumn<QStringList>("entries");  // "id:name", "-" marks excluded, "!" not eligible
        QTest::addColumn<QStringList>("offered");   // in offer order
        // A name carried by several methods gets the id in brackets added to each of them, the
        // first included, so the rows can be told apart.
        QTest::newRow("one name three times") << QStringList{"1:A", "2:A", "3:A"}
                                              << QStringList{"A (1)", "A (2)", "A (3)"};
        // The two methods "A" become "A (1)" and "A (2)". The third is really called "A (1)", a
        // text already taken, so it gets its own id as well and becomes "A (1) (7)". Sorting then
        // puts it between the other two.
        QTest::newRow("a later text already offered") << QStringList{"1:A", "2:A", "7:A (1)"}
                                                      << QStringList{"A (1)", "A (1) (7)", "A (2)"};
        // Methods left out do not count as duplicates: of three called "B" only the first is
        // offered, and it keeps its plain name.
        QTest::newRow("excluded and not eligible left out") << QStringList{"1:B", "2:-B", "3:!B", "4:C"}
                                                            << QStringList{"B", "C"};
    }
    void methodExportOffer() {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, offered);
        std::vector<MethodExportEntry> methods;
        for (const QString& entry : entries) {
            MethodExportEntry method;
            method.id = entry.section(':', 0, 0);
            // Everything after the first colon is the name, still with its mark. The mark has to
            // be read into the flags before it is removed: "3:!B" gives id 3, name "B", not
            // eligible.
            QString name = entry.section(':', 1);
            method.excluded = name.startsWith('-');
            method.eligible = !name.startsWith('!');
            if (method.excluded || !method.eligible) name.remove(0, 1);
            method.name = name;
            methods.push_back(method);
        }
        int completed = 0;
        // The handler receives two callbacks, one supplying the methods when loading and one run
        // when an import is complete. Both capture by reference, so the locals have to outlive the
        // handler, as their earlier declaration ensures.
        MethodImportExport handler(nullptr, [&] { return methods; }, [&] { ++completed; });
        handler.loadData();
        GenericMultiSelectListModel* list = handler.dataExports();
        QStringList shown;
        for (int row = 0; row < list->rowCount(); ++row)
            shown << list->data(list->index(row), GenericMultiSelectListModel::TextRole).toString();
        QCOMPARE(shown, offered);
        handler.importCompleted();
        QCOMPARE(completed, 1);

        // Both callbacks are empty here. Calling an empty std::function throws
        // std::bad_function_call, so the handler has to test each one before use; the offer then
        // stays empty.
        MethodImportExport none(nullptr, {}, {});
        none.loadData();
        none.importCompleted();
        QCOMPARE(none.dataExports()->rowCount(), 0);
    }
};

// Runs on a QCoreApplication without a display, which is enough because these tests use only
// models, signals and network calls.
QTEST_GUILESS_MAIN(PhCalibrationSettingControllerTest)
#include "PhCalibrationSettingControllerTest.moc"
