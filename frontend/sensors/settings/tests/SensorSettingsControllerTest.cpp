// The sensor settings controller against a sensor-settings service on loopback: selection lists
// and a language change, the salinity-linked conductivity list, reads, writes, resets, the
// history and the cap coefficients, including what the service refuses.
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/features/user_management/tests/FakeUserManagementClients.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/settings/SensorSettingsController.h"
#include "FakeSensorSettingsService.h"
#include "PrefixTranslator.h"
#include "SensorFixtures.h"

#include "korvane_datastructures_phcalibration.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using korvane::frontend::sensors::SensorEventStreamClient;
using korvane::frontend::sensors::SensorListController;
using korvane::frontend::sensors::SensorListService;
using korvane::frontend::sensors::SensorSettingsController;
using fixtures::FakeSensorSettingsService;
namespace sspb = proto::korvane::ds::sensorsetting;
namespace vexpb = proto::korvane::ds::measurement::vex;

namespace {

// A sensor list controller fed by hand with sensor snapshots.
struct SensorStack {
    // The raw client pointer is taken first and then handed to the service, which owns it from
    // there on. The member order matters: the controller borrows the service and so must be built
    // after it and destroyed before it.
    SensorStack()
        : client(new SensorEventStreamClient(nullptr, {})),
          service(std::unique_ptr<SensorEventStreamClient>(client)),
          controller(&service, 4, SensorListController::defaultHandler, nullptr) {}
    // Emits the client's signal directly in place of a stream. Tests look at the list right after
    // this call without running the event loop, so the snapshot has to be taken in during the
    // emit.
    void feed(std::initializer_list<proto::korvane::ds::sensorevents::UnifiedSensor> sensors) {
        emit client->eventReceived(fixtures::snapshot(sensors));
    }
    // Not owned here: valid as long as the service lives, and kept only to emit from.
    SensorEventStreamClient* client;
    SensorListService service;
    SensorListController controller;
};

// The controller under test with its own client of the fake service.
struct Subject {
    // Logs the user in once all members stand, so writes carry a user context. Without a sensor
    // list the controller gets null and must cope with that.
    explicit Subject(SensorListController* sensors = nullptr)
        : user(nullptr, nullptr, annaOnly(), nullptr),
          controller(sensors, nullptr, &user, std::make_unique<SensorSettingsSerivceClient>(backend.target())) {
        user.loginUser("anna", "secret");
    }
    // Static because it runs in the initializer list, before any member exists. The user added
    // here is the only one the login can match.
    static std::shared_ptr<fakes::UserManagementClient> annaOnly() {
        auto users = std::make_shared<fakes::UserManagementClient>();
        users->addUser("anna", "secret");
        return users;
    }
    // Hands out the one adapter of this Subject: a second call changes the uuid and type of the
    // earlier result, and other values set on it stay.
    SensorSettingAdapter& parameter(const QString& uuid, const QString& type) {
        param.setUuid(uuid);
        param.setType(type);
        return param;
    }
    // Declared first because the controller's client needs its target address at construction; it
    // is also destroyed last, after the controller that calls it.
    FakeSensorSettingsService backend;
    UserMangementController user;
    SensorSettingsController controller;
    SensorSettingAdapter param;
};

// Keeps the model's order, which is what the rotation test compares.
QStringList uuidsOf(const SensorListModel& model) {
    QStringList uuids;
    for (const auto& sensor : model.sensors()) uuids << sensor->sensorUuid();
    return uuids;
}

// Packs the pH settings into the generic payload, as the service would send them. Writes the reply
// without the lock, so call it before the controller sends anything that reads it.
void storePhPlaces(Subject& subject, int places) {
    sspb::SensorSettingsPh ph;
    ph.set_decimal_point(places);
    subject.backend.knownSensorReply.mutable_sensor_setting_payload()->mutable_sensor_setting()->PackFrom(ph);
    subject.backend.knownSensorReply.mutable_status()->set_successfull(true);
}

// For lists whose rows are maps with "id" and "value". A row that is a plain string has no map and
// would give an empty label, so those lists are compared whole instead.
QString label(GenericListModel* model, int row) { return model->list().at(row).toMap().value("value").toString(); }

// A reply with both parts a BOD read uses: the stored settings and the runtime part with the cap
// coefficients. The "man" state differs from the OFF selected at start, so a test can see that the
// read moved the selection.
sspb::SensorSettingsReply bodSettings(const std::string& capCoeffs) {
    sspb::SensorSettingsReply reply;
    reply.mutable_settings()->mutable_bod()->set_sensor_name("bod");
    reply.mutable_settings()->mutable_bod()->set_salinity_adjust_state("man");
    reply.mutable_settings()->mutable_bod_runtime()->set_cap_coeffs(capCoeffs);
    return reply;
}

// Five fields of eight hex digits and a checksum of two, 5 * 8 + 2 = 42 characters, without
// separators. Both the read and the save tests measure against this form.
const QString STORED_CAP = "000000010000000A000000030000000400000005E9";

}  // namespace

// Each test builds its own Subject, so no reply, cache or login carries over to the next. Settings
// reads, writes and history calls are checked as soon as they return; the fetched decimal places
// and the calibration link arrive later and are awaited with the QTRY macros.
class SensorSettingsControllerTest : public QObject {
    Q_OBJECT

private slots:
    // Pins the starting selections. No translator is installed, so tr() gives the source texts
    // with their "T_" prefix back.
    void selectionListsAfterConstruction() {
        Subject subject;
        SensorSettingsController& c = subject.controller;
        QCOMPARE(c.temperatureCompensationCond()->selectedIndex(), 2);
        QCOMPARE(label(c.temperatureCompensationCond(), 2), QString("T_None_off_"));
        // Rows that are maps are checked by id, which does not depend on the language.
        QCOMPARE(c.salinityAdjustStateModelLyr()->selectedValue().toMap().value("id").toString(), QString("OFF"));
        QCOMPARE(c.refernceTemperatureCond()->selectedValue().toString(), QString("25"));
        QCOMPARE(c.manuallySetCellConstantCond()->selectedValue().toString(), QString("T_true"));
        for (GenericListModel* model : {c.modeModelpH(), c.modeModelLyr(), c.modeModelBod(), c.modeModelCond(),
                                        c.modeModelOrp(), c.modeModelTurbidity(), c.decimalplacesModel(),
                                        c.responseTimeModelLyr()})
            QCOMPARE(model->selectedIndex(), 0);
        QCOMPARE(c.modeModelCond()->list(), (QVariantList{"Conductivity (\u03F0)", "Resistivity (\u03A9)", "SAL", "TDS"}));
        QCOMPARE(c.responseTimeModelLyr()->rowCount(), 10);
        QCOMPARE(c.responseTimeModelLyr()->list().last().toString(), QString("300"));
        // Without a sensor list controller there is no model to offer, and null is the expected
        // answer.
        QVERIFY(!c.condSensorModelLyr());
        QCOMPARE(c.notConnectedString(), QString("T_not_connected_"));
    }

    // Changing the language rebuilds the lists, which could throw the selection back to its
    // default or leave old labels behind; both are checked.
    void languageChangeKeepsSelectionsAndReplacesLabels() {
        Subject subject;
        SensorSettingsController& c = subject.controller;
        // The three selections are moved away from their starting rows, 2, OFF and 0, so that a
        // reset to the defaults would show.
        c.temperatureCompensationCond()->setSelectedIndex(0);
        c.salinityAdjustStateModelLyr()->setSelectedIndex(2);
        c.modeModelCond()->setSelectedIndex(3);
        fixtures::PrefixTranslator german;
        QCoreApplication::installTranslator(&german);
        c.onLanguageChanged();
        // Taken out before the checks: the "de:" texts found below were therefore stored by
        // onLanguageChanged() and are not translated at the time of reading.
        QCoreApplication::removeTranslator(&german);

        QCOMPARE(c.temperatureCompensationCond()->selectedIndex(), 0);
        QCOMPARE(label(c.temperatureCompensationCond(), 0), QString("de:T_Linear_Lin_"));
        // The id stays untranslated while its label changes.
        QCOMPARE(c.temperatureCompensationCond()->selectedValue().toMap().value("id").toString(), QString("LINEAR"));
        QCOMPARE(c.salinityAdjustStateModelLyr()->selectedIndex(), 2);
        QCOMPARE(label(c.salinityAdjustStateModelLyr(), 2), QString("de:T_auto"));
        QCOMPARE(c.modeModelCond()->selectedIndex(), 3);
        QCOMPARE(c.manuallySetCellConstantCond()->list(), (QVariantList{"de:T_true", "de:T_false"}));
        QCOMPARE(c.notConnectedString(), QString("de:T_not_connected_"));
    }

    // The linked sensor comes first and the others follow in circular order: with B linked, A B C
    // turns into B C A, not B A C. An unknown uuid is put in front of the unrotated list.
    void salinityLinkedListRotatesTheLinkedSensorFirst_data() {
        QTest::addColumn<QString>("linked");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("none linked") << QString() << QStringList{"A", "B", "C"};
        QTest::newRow("C linked") << "C" << QStringList{"C", "A", "B"};
        QTest::newRow("B linked") << "B" << QStringList{"B", "C", "A"};
        QTest::newRow("absent linked") << "X" << QStringList{"X", "A", "B", "C"};
    }
    void salinityLinkedListRotatesTheLinkedSensorFirst() {
        QFETCH(QString, linked);
        QFETCH(QStringList, listed);
        SensorStack sensors;
        const auto cond = vexpb::kSensor_Conductivity;
        // P is fed without the conductivity type and sits between A and B by name; no expected
        // list contains it.
        sensors.feed({fixtures::sensor("A", "A", cond), fixtures::sensor("P", "B"), fixtures::sensor("B", "C", cond),
                      fixtures::sensor("C", "D", cond)});
        Subject subject(&sensors.controller);
        QSignalSpy changed(&subject.controller, &SensorSettingsController::salinityLinkedConductivitySensorsChanged);

        subject.controller.refreshSalinityLinkedConductivitySensors(linked, "Cond X");

        SensorListModel& model = *subject.controller.salinityLinkedConductivitySensors();
        QCOMPARE(uuidsOf(model), listed);
        QCOMPARE(changed.count(), 1);
        // The last uuid of every row belongs to a sensor that was fed, even in the row with the
        // absent X, so a live adapter can be looked up for comparison.
        const auto live = sensors.controller.connectedSensorModel()->findSensorByUuid(listed.last());
        QVERIFY(live && model.sensors().back() != live);  // copies, not the live adapters
        const auto first = model.sensors().front();
        // Only the placeholder for the absent X counts as not connected; listed sensors keep their
        // connected state.
        QCOMPARE(first->sensorConnected(), linked != "X");
    }

    // With no sensor list at all a linked uuid still gives one entry, built from the given uuid
    // and name, so the screen can show the link. An empty uuid gives an empty list.
    void salinityPlaceholderWithoutSensorList() {
        Subject subject;
        subject.controller.refreshSalinityLinkedConductivitySensors("c-9", "Cond 9");
        const auto& listed = subject.controller.salinityLinkedConductivitySensors()->sensors();
        QCOMPARE(listed.size(), std::size_t(1));
        QCOMPARE(listed.front()->sensorUuid(), QString("c-9"));
        QCOMPARE(listed.front()->sensorName(), QString("Cond 9"));
        QCOMPARE(listed.front()->sensorConnected(), false);

        // Created after the first refresh, so it counts only the one that empties the list.
        QSignalSpy changed(&subject.controller, &SensorSettingsController::salinityLinkedConductivitySensorsChanged);
        subject.controller.refreshSalinityLinkedConductivitySensors(QString(), QString());
        QVERIFY(subject.controller.salinityLinkedConductivitySensors()->sensors().empty());
        QCOMPARE(changed.count(), 1);
    }

    // Lookups take the model as an argument and must answer for an unknown uuid and for a null
    // model alike: not connected, and an empty serial.
    void connectedSensorLookups() {
        SensorStack sensors;
        sensors.feed({fixtures::sensor("P", "A")});
        Subject subject(&sensors.controller);
        SensorListModel* connected = sensors.controller.connectedSensorModel();
        QVERIFY(subject.controller.sensorConnectionStatus(connected, "P"));
        QVERIFY(!subject.controller.sensorConnectionStatus(connected, "Q"));
        QVERIFY(!subject.controller.sensorConnectionStatus(nullptr, "P"));
        QCOMPARE(subject.controller.fetchSensorCapSerial(connected, "Q"), QString());
        QCOMPARE(subject.controller.fetchSensorCapSerial(nullptr, "P"), QString());
    }

    // The length alone separates the rows: 42 characters are split into six fields, while one
    // fewer or one more leaves the cache empty.
    void readShowsTheSettingsAndCachesA42CharacterCap_data() {
        QTest::addColumn<QString>("capCoeffs");
        QTest::addColumn<QStringList>("cached");
        QTest::newRow("42") << STORED_CAP << QStringList{"00000001", "0000000A", "00000003", "00000004", "00000005", "E9"};
        QTest::newRow("41") << STORED_CAP.left(41) << QStringList();
        QTest::newRow("43") << STORED_CAP + "0" << QStringList();
    }
    void readShowsTheSettingsAndCachesA42CharacterCap() {
        QFETCH(QString, capCoeffs);
        QFETCH(QStringList, cached);
        Subject subject;
        subject.backend.settingsReply = bodSettings(capCoeffs.toStdString());

        subject.controller.getSensorCurrentPersistedSetting(&subject.parameter("bod-1", "Ralvix_Oxygen"));

        QCOMPARE(subject.backend.readUuid, std::string("bod-1"));
        QCOMPARE(subject.controller.sensorSettings()->rowCount(), 1);
        // The stored text "man" is matched to the id MAN, the second row after OFF.
        QCOMPARE(subject.controller.salinityAdjustStateModelLyr()->selectedIndex(), 1);  // "man"
        QCOMPARE(subject.controller.loadCapCoefficients("bod-1"), cached);
        // The cache is kept per sensor: a uuid that was never read gives an empty list, not the
        // fields of bod-1.
        QVERIFY(subject.controller.loadCapCoefficients("other").isEmpty());
    }

    // Covers two ways to end without settings: the service answers with an error, or the type has
    // no mapper and the service is not asked.
    void refusedReadChangesNothing() {
        Subject subject;
        subject.backend.settingsReply.set_error(sspb::SETTINGS_ERROR_SENSOR_NOT_AVAILABLE);
        subject.controller.getSensorCurrentPersistedSetting(&subject.parameter("bod-1", "Ralvix_Oxygen"));
        QCOMPARE(subject.controller.sensorSettings()->rowCount(), 0);
        subject.controller.getSensorCurrentPersistedSetting(&subject.parameter("x", "Balance"));
        // Still the uuid of the first call, which shows both that the refused read reached the
        // service and that the second one did not.
        QVERIFY(subject.backend.readUuid == "bod-1");  // no mapper: no call
    }

    // First two accepted updates, then refusals by error code, then refusals of the user. The
    // change signal may follow accepted writes only, so its count has to stay at 2 to the end.
    void updateCarriesTheUserAndReportsARefusal() {
        Subject subject;
        SensorSettingAdapter& param = subject.parameter("ph-1", "pH");
        param.setSensorName("Renamed");
        param.setMeasurementMode("pH");
        QSignalSpy changed(&subject.controller, &SensorSettingsController::sensorSettingsChanged);
        QSignalSpy mode(&subject.controller, &SensorSettingsController::measurementModeChanged);
        QSignalSpy error(&subject.controller, &SensorSettingsController::sensorSettingsErrorMsg);

        subject.controller.addAndUpdateSensorSetting(&param);
        // The same update again: it announces the changed settings a second time, but the
        // measurement mode is already "pH", so its own signal fires just once.
        subject.controller.addAndUpdateSensorSetting(&param);
        QCOMPARE(subject.backend.update.settings().ph().sensor_name(), std::string("Renamed"));
        QCOMPARE(subject.backend.update.context().user_name(), std::string("anna"));
        QCOMPARE(subject.backend.update.context().user_uuid(), std::string("u-anna"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(mode.count(), 1);
        QCOMPARE(subject.controller.measurementMode(), QString("pH"));

        // Both update and reset answer from this one reply, so the single error makes both fail,
        // each with a text of its own.
        subject.backend.writeReply.set_error(sspb::SETTINGS_ERROR_DATABASE);
        subject.controller.addAndUpdateSensorSetting(&param);
        subject.controller.resetSensorSetting(&param);
        QCOMPARE(error.count(), 2);
        QCOMPARE(error.at(0).at(0).toString(), QString("T_Error_in_updateSensorSetting_"));
        QCOMPARE(error.at(1).at(0).toString(), QString("T_Error_in_resetSensorSetting_"));
        QCOMPARE(changed.count(), 2);

        // A refusal of the acting user is shown as such: by the missing permission, or as denied
        // to a user who does not stand.
        for (const auto& [code, text] :
             {std::pair{proto::korvane::ds::usermanagement::kInvalidPermission,
                        QString("T_You_do_not_have_access_permission_Missing_permission_Cal_settings")},
              std::pair{proto::korvane::ds::usermanagement::kInvalidUser, QString("T_Permission_denied")}}) {
            proto::korvane::ds::usermanagement::ExtendedStatus extended;
            extended.set_status(code);
            // The database error set above is still in the reply, so the text expected here shows
            // that the packed user status takes precedence over the error code. Packing again
            // replaces the status of the previous round.
            subject.backend.writeReply.mutable_status()->mutable_extended_status()->PackFrom(extended);
            // Clears the spy so that index 0 is the update and index 1 the reset in every round.
            error.clear();
            subject.controller.addAndUpdateSensorSetting(&param);
            subject.controller.resetSensorSetting(&param);
            QCOMPARE(error.count(), 2);
            QCOMPARE(error.at(0).at(0).toString(), text);
            QCOMPARE(error.at(1).at(0).toString(), text);
        }
        QCOMPARE(changed.count(), 2);
    }

    // The reset itself is accepted, since the write reply carries no error; only the read of the
    // new settings afterwards fails. The change must be announced all the same, because the stored
    // settings are already different.
    void resetWhoseReadFailsStillAnnouncesTheChange() {
        Subject subject;
        subject.backend.settingsReply.set_error(sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION);
        subject.controller.setMeasurementMode("mV");
        QSignalSpy changed(&subject.controller, &SensorSettingsController::sensorSettingsChanged);
        subject.controller.resetSensorSetting(&subject.parameter("ph-1", "pH"));
        QCOMPARE(subject.backend.reset.unique_id(), std::string("ph-1"));
        QCOMPARE(subject.backend.reset.context().user_name(), std::string("anna"));
        QCOMPARE(changed.count(), 1);
        // With no settings read there is no new mode, so the one set before stays.
        QCOMPARE(subject.controller.measurementMode(), QString("mV"));
    }

    // Only pH falls back to the identity here: "PH-SENSOR" and "1234" joined by a blank.
    // Conductivity gives an empty name even though one is stored, and a type without a mapper
    // gives an empty name as well.
    void sensorNames_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("pH without name") << "pH" << "PH-SENSOR 1234";
        QTest::newRow("conductivity") << "Conductivity" << "";
        QTest::newRow("turbidity without name") << "Turbidity" << "";
        QTest::newRow("no mapper") << "Balance" << "";
    }
    void sensorNames() {
        QFETCH(QString, type);
        QFETCH(QString, name);
        Subject subject;
        auto& settings = *subject.backend.settingsReply.mutable_settings();
        settings.mutable_identity()->set_type("PH-SENSOR");
        settings.mutable_identity()->set_serial_no("1234");
        // Calling the mutable accessor is enough to mark the part as present while its name stays
        // empty.
        if (type == "pH") settings.mutable_ph();
        if (type == "Conductivity") settings.mutable_conductivity()->set_sensor_name("stored");
        if (type == "Turbidity") settings.mutable_turbidity();
        QCOMPARE(subject.controller.getSensorName("s-1", type), name);
    }

    // The default is 2. It stands in both for a stored 0, which counts as not set, and for a
    // refused read, where the 3 in the payload must be ignored.
    void phDecimalPlaces_data() {
        QTest::addColumn<bool>("successful");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("places");
        QTest::newRow("three") << true << 3 << 3;
        QTest::newRow("zero") << true << 0 << 2;
        QTest::newRow("refused") << false << 3 << 2;
    }
    // Tests the blocking variant, which returns the places directly; the fetching one reports by
    // signal and is tested further down.
    void phDecimalPlaces() {
        QFETCH(bool, successful);
        QFETCH(int, stored);
        QFETCH(int, places);
        Subject subject;
        sspb::SensorSettingsPh ph;
        ph.set_decimal_point(stored);
        subject.backend.knownSensorReply.mutable_sensor_setting_payload()->mutable_sensor_setting()->PackFrom(ph);
        subject.backend.knownSensorReply.mutable_status()->set_successfull(successful);
        if (!successful) {
            // The expected text contains the full method signature, so renaming the method or
            // changing its parameters means changing it here too. QTest fails the test if the
            // message does not appear.
            QTest::ignoreMessage(QtCriticalMsg, "int korvane::frontend::sensors::SensorSettingsController::"
                                                "getCurrentSensorPhDecimalPlaces(const QString&) const error");
        }
        QCOMPARE(subject.controller.getCurrentSensorPhDecimalPlaces("ph-1"), places);
    }

    // While the backend holds its answer the call returns at once; the answer lands after.
    void heldBackendLeavesTheInterfaceThreadFree_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("pH decimal places") << false;
        QTest::newRow("calibration link") << true;
    }
    // Three stages: the call returns while the service is held, the request is seen waiting with
    // nothing delivered, and after release() the result arrives. A blocking call could not pass
    // the first stage, because the release comes only later on this same thread.
    void heldBackendLeavesTheInterfaceThreadFree() {
        QFETCH(bool, link);
        Subject subject;
        SensorSettingsController& c = subject.controller;
        storePhPlaces(subject, 3);
        QSignalSpy places(&c, &SensorSettingsController::phDecimalPlacesRead);
        // Must come before the call; otherwise the answer could be out before the test looks.
        subject.backend.hold();
        QElapsedTimer clock;
        clock.start();
        if (link) {
            // The link takes its ids from these two properties; the call itself is given only the
            // sensor type.
            c.setCurrentCalibratedSensorUuid("ph-1");
            c.setCurrentCalibratedSensorCaliVerId("v-7");
            c.updateCalibrationVersionUuidInDeviceSettingVersion("pH");
        } else {
            c.fetchCurrentSensorPhDecimalPlaces("ph-1");
        }
        QVERIFY(clock.elapsed() < 1000);
        // Polled, as the request leaves on another thread and may reach the service after the call
        // has returned.
        QTRY_COMPARE(subject.backend.waiting(), 1);
        QVERIFY(places.isEmpty() && subject.backend.links().empty());
        subject.backend.release();
        if (link) {
            QTRY_COMPARE(subject.backend.links().size(), std::size_t{1});
            QCOMPARE(subject.backend.links().front().device_id(), std::string("ph-1"));
            QCOMPARE(subject.backend.links().front().header().itemversionuuid(), std::string("v-7"));
        } else {
            QTRY_COMPARE(places.count(), 1);
            // The signal carries the uuid with the value, so a listener can tell which sensor an
            // answer is for.
            QCOMPARE(places.front(), (QVariantList{"ph-1", 3}));
        }
    }

    // A places read the backend refuses gives the default once; one it does not answer is asked
    // again until it is answered, and then gives the stored places once.
    void placesReadGivesTheDefaultOnARefusalAndWaitsOutSilence_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused") << true;
        QTest::newRow("not answered") << false;
    }
    // A refusal is an answer and ends the read; an unavailable service is not, so the read stays
    // open and is repeated after kPhPlacesRetryMs.
    void placesReadGivesTheDefaultOnARefusalAndWaitsOutSilence() {
        QFETCH(bool, refused);
        Subject subject;
        SensorSettingsController& c = subject.controller;
        storePhPlaces(subject, 3);
        sspb::SensorSettingResponse answered = subject.backend.knownSensorReply;
        if (refused) {
            // Still carries the stored 3, so the 2 expected below can only be the default.
            sspb::SensorSettingResponse refusal = answered;
            refusal.mutable_status()->set_successfull(false);
            subject.backend.answerKnownSensor(refusal);
        } else {
            subject.backend.leaveKnownSensorUnanswered(true);
        }
        QSignalSpy places(&c, &SensorSettingsController::phDecimalPlacesRead);
        c.fetchCurrentSensorPhDecimalPlaces("ph-1");
        // Asked twice for the same sensor. Refused, each request gets its own signal, two in all;
        // unanswered, the two end in a single signal once the service answers.
        c.fetchCurrentSensorPhDecimalPlaces("ph-1");
        if (refused) {
            QTRY_COMPARE(places.count(), 2);
            QCOMPARE(places.front(), (QVariantList{"ph-1", 2}));
        } else {
            // Three reads are more than the two requests made, so at least one is a retry. The
            // service counts a read even when it then answers as unavailable.
            QTRY_VERIFY_WITH_TIMEOUT(subject.backend.knownSensorReads() >= 3, 3 * SensorSettingsController::kPhPlacesRetryMs);
            QVERIFY(places.isEmpty());
            subject.backend.leaveKnownSensorUnanswered(false);
            QTRY_COMPARE_WITH_TIMEOUT(places.count(), 1, 3 * SensorSettingsController::kPhPlacesRetryMs);
            QCOMPARE(places.front(), (QVariantList{"ph-1", 3}));
        }
        const int reads = subject.backend.knownSensorReads();
        const int heard = places.count();
        // Waits longer than one retry interval: a retry left running after the answer would raise
        // the read count, and a late duplicate the signal count.
        QTest::qWait(SensorSettingsController::kPhPlacesRetryMs + 500);
        QCOMPARE(subject.backend.knownSensorReads(), reads);
        QCOMPARE(places.count(), heard);
    }

    // Only a stored result's ids are linked; the places read queued behind shows the link's turn passed.
    void linkNeedsBothIds_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("linked");
        QTest::newRow("stored") << "pH" << "ph-1" << "v-7" << true;
        QTest::newRow("failed save: empty ids") << "pH" << "" << "" << false;
        QTest::newRow("no version") << "Conductivity" << "c-1" << "" << false;
        // Has both ids and is still not linked: here the type alone decides.
        QTest::newRow("turbidity") << "Turbidity" << "t-1" << "v-7" << false;
    }
    // The absence of a link cannot be awaited directly, so a second request is sent behind it and
    // awaited instead. This rests on both going through the same queue in order.
    void linkNeedsBothIds() {
        QFETCH(QString, type);
        QFETCH(QString, uuid);
        QFETCH(QString, version);
        QFETCH(bool, linked);
        Subject subject;
        SensorSettingsController& c = subject.controller;
        storePhPlaces(subject, 2);
        QSignalSpy places(&c, &SensorSettingsController::phDecimalPlacesRead);
        c.setCurrentCalibratedSensorUuid(uuid);
        c.setCurrentCalibratedSensorCaliVerId(version);
        c.updateCalibrationVersionUuidInDeviceSettingVersion(type);
        c.fetchCurrentSensorPhDecimalPlaces("after");
        QTRY_COMPARE(places.count(), 1);
        // The unsigned literals matter: inside braces an int that is not a constant would be a
        // narrowing conversion and would not compile.
        QCOMPARE(subject.backend.links().size(), std::size_t{linked ? 1u : 0u});
    }

    // A failed load must leave the controller as it was at the start: no records, no selected
    // entry and no signal for an unchanged count of 0.
    void failedHistoryLeavesNoEntries() {
        Subject subject;
        subject.backend.settingsReply.mutable_settings()->mutable_ph();
        subject.backend.historyReply.set_error(sspb::SETTINGS_ERROR_DATABASE);
        QSignalSpy record(&subject.controller, &SensorSettingsController::calibrationRecordChanged);
        // A mark in the record of the last request. The 0 expected below thus comes from the
        // controller's call and is not just the field's default; it is the limit sent when the
        // sixth argument is left out.
        subject.backend.history.set_number_of_records(-1);
        // QML calls it with five arguments.
        QVERIFY(QMetaObject::invokeMethod(&subject.controller, "filterCalibrationResult", Q_ARG(QString, "ph-1"),
                                          Q_ARG(QString, "pH"), Q_ARG(QString, "2024-01-01"),
                                          Q_ARG(QString, "2024-12-31"), Q_ARG(bool, true)));
        QCOMPARE(subject.backend.history.unique_id(), std::string("ph-1"));
        QCOMPARE(subject.backend.history.number_of_records(), 0);
        QCOMPARE(subject.controller.calibrationRecord(), 0);
        QVERIFY(!subject.controller.calibrationHistory());
        QCOMPARE(record.count(), 0);
    }

    // Follows one history through loading, selecting and switching to a sensor that has none. The
    // first entry in the order of the reply is selected without being asked for.
    void historyLoadSelectsTheFirstEntry() {
        Subject subject;
        subject.backend.settingsReply.mutable_settings()->mutable_ph();
        for (const char* completedAt : {"2024-03-01T10:00:00", "2024-02-01T10:00:00"}) {
            proto::korvane::ds::phcal::PhCalibrationResultInfo result;
            result.mutable_payload()->set_completedat(completedAt);
            subject.backend.historyReply.add_entries()->PackFrom(result);
        }
        // Three entries are sent and two are counted, as an entry is taken only if its packed type
        // is a calibration result.
        subject.backend.historyReply.add_entries()->PackFrom(sspb::SensorSettingsPh());  // foreign: skipped
        QSignalSpy record(&subject.controller, &SensorSettingsController::calibrationRecordChanged);
        QSignalSpy selected(&subject.controller, &SensorSettingsController::calibrationHistoryChanged);

        subject.controller.filterCalibrationResult("ph-1", "pH", QString(), QString(), false, 10);

        QCOMPARE(subject.backend.history.number_of_records(), 10);
        QCOMPARE(subject.controller.calibrationRecord(), 2);
        QCOMPARE(record.count(), 1);
        QVERIFY(subject.controller.calibrationHistory());
        QCOMPARE(subject.controller.calibrationHistory()->resultTime(), QString("2024-03-01T10:00:00"));
        subject.controller.setCalibrationHistoryIndex(1);
        QCOMPARE(subject.controller.calibrationHistory()->resultTime(), QString("2024-02-01T10:00:00"));
        // Index 2 is one past the last of two entries: the selection stays where it was and
        // nothing is signalled.
        subject.controller.setCalibrationHistoryIndex(2);
        QCOMPARE(subject.controller.calibrationHistory()->resultTime(), QString("2024-02-01T10:00:00"));
        // One signal from the load and one from index 1.
        QCOMPARE(selected.count(), 2);

        // An ORP sensor has no history: nothing selected, no records.
        subject.backend.settingsReply.mutable_settings()->mutable_orp();
        subject.controller.filterCalibrationResult("orp-1", "ORP", QString(), QString(), false);
        QVERIFY(!subject.controller.calibrationHistory());
        QCOMPARE(subject.controller.calibrationRecord(), 0);
    }

    // Inputs are brought to one form before sending: blanks and a "0x" prefix go, letters become
    // capitals and zeros fill up on the left, so "0x1" becomes 00000001 and " a " becomes
    // 0000000A.
    void capSaveSendsTheNormalisedFormAndCachesOnlyWhatWasStored() {
        Subject subject;
        QSignalSpy error(&subject.controller, &SensorSettingsController::sensorSettingsErrorMsg);
        // The check accepts the fields as typed, before any of them is normalised by the caller.
        QVERIFY(subject.controller.validateCapCoeffChecksum("0x1", " a ", "3", "4", "5", "0xe9"));

        // The call itself succeeds and only the reply says no, so the controller has to look at
        // the reply's flag and not just at the call status.
        subject.backend.runtimeAccepted = false;
        subject.controller.saveCapCoefficients("bod-1", "0x1", " a ", "3", "4", "5", "0xe9");
        QCOMPARE(QString::fromStdString(subject.backend.runtime.bod_runtime_settings().cap_coeffs()), STORED_CAP);
        QCOMPARE(subject.backend.runtime.sensor_id().uuid(), std::string("bod-1"));
        QCOMPARE(error.count(), 1);
        QCOMPARE(error.at(0).at(0).toString(), QString("T_Error_in_saveCapCoefficients_"));
        // The refused values did reach the service, as seen above, but must not be shown later as
        // if they were stored.
        QVERIFY(subject.controller.loadCapCoefficients("bod-1").isEmpty());

        subject.backend.runtimeAccepted = true;
        // The same input again, now accepted: no further error, and the cache holds the six
        // normalised fields.
        subject.controller.saveCapCoefficients("bod-1", "0x1", " a ", "3", "4", "5", "0xe9");
        QCOMPARE(error.count(), 1);
        QCOMPARE(subject.controller.loadCapCoefficients("bod-1"),
                 (QStringList{"00000001", "0000000A", "00000003", "00000004", "00000005", "E9"}));
    }

    // One value on each side of the upper pH limit: 7.0 lies inside the range and 15.0 overflows.
    // The resolution comes back in the same map.
    void measuredValueRangeCheck() {
        Subject subject;
        const QVariantMap inside = subject.controller.checkMeasurementValueAndResolution("pH", "pH", "", 7.0);
        QCOMPARE(inside.value("isOverflow").toBool(), false);
        QCOMPARE(inside.value("resolution").toInt(), 3);
        QCOMPARE(subject.controller.checkMeasurementValueAndResolution("pH", "pH", "", 15.0).value("isOverflow").toBool(),
                 true);
    }
};

// Provides the QCoreApplication that the translator and the waiting macros need; no window system
// is required.
QTEST_GUILESS_MAIN(SensorSettingsControllerTest)
#include "SensorSettingsControllerTest.moc"
