/*
 * Builds, for a kind named by a string, the matching execution controller on top of a loopback
 * gRPC backend, so one test body can drive pH, oxygen, conductivity and turbidity alike. A test
 * scripts the backend's state and replies through the rig, calls the controller through helpers
 * that wait for the call to end, and then reads the controller's state, the backend's call book or
 * the stored audit entries. What differs by kind is resolved once in the constructor into a base
 * class pointer, a few raw pointers into the backend and a status function. The backend's handler
 * threads read the script while the test changes it, so the switches for a running test are set
 * under the call book's mutex. Member order matters too: the backend comes first and the
 * controller after everything it uses.
 */
#pragma once

// One execution controller of each kind on the scripted backend, with a connected sensor, a user
// manager and the kind's setting controller, shared by the controllers' tests.
#include "FakeCalibrationRunServices.h"
#include "SettledCall.h"
#include "HeldAnswer.h"
#include "frontend/calibration/execution/CondCalibrationExecutionController.h"
#include "frontend/calibration/execution/O2CalibrationExecutionController.h"
#include "frontend/calibration/execution/PhCalibrationExecutionController.h"
#include "frontend/calibration/execution/TurbCalibrationExecutionController.h"
#include "frontend/calibration/settings/CalibrationResultPoints.h"
#include "frontend/calibration/settings/CondCalibrationSettingController.h"
#include "frontend/calibration/settings/O2CalibrationSettingController.h"
#include "frontend/calibration/settings/PhCalibrationSettingController.h"
#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/calibration/settings/TurbCalibrationSettingController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/features/user_management/tests/FakeUserManagementClients.h"
#include "frontend/results/ICalibrationHistoryComments.h"
#include "frontend/sensors/SensorAdapter.h"
#include "frontend/sensors/SensorEventStreamClient.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/SensorListModel.h"
#include "frontend/sensors/SensorListService.h"
#include "korvane_vex_audittrail.pb.h"

#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace korvane::frontend;
namespace sensors = korvane::frontend::sensors;
namespace smpb = proto::korvane::ds::sensorsmessages;
namespace phcal = proto::korvane::ds::phcal;
namespace o2cal = proto::korvane::ds::o2cal;
namespace condcal = proto::korvane::ds::condcal;
namespace turbcal = proto::korvane::ds::turbcal;
namespace calibration = proto::korvane::ds::calibration;
namespace audit = proto::korvane::ds::audittrail;
namespace vexaudit = proto::korvane::vex::audittrail;

namespace {

// The two texts differ, so a test can tell from a saved comment which of them the controller asked
// for.
struct Comments : korvane::sensor::ICalibrationHistoryComments {
    QString o2CalibrationComment() const override { return "o2 history"; }
    QString condCalibrationComment() const override { return "cond history"; }
};

// The audit service's fake, which a test may hold: an entry sent meanwhile waits unanswered.
//
// Threads: the controller's trail thread sends and waits; the test holds and releases.
struct HoldableAuditTrailClient : fakes::AuditTrailClient {
    // Declared before held, which is constructed with it, so the mutex also outlives held on
    // destruction.
    std::mutex mutex;
    korvane::testsupport::HeldAnswer held{mutex};

    // The wait comes before the base class stores the entry, so while the client is held the entry
    // is not yet among the stored ones. The same lock object spans the base call.
    bool LogAuditTrail(const audit::AuditTrail& request, proto::korvane::ds::status::RequestStatus* response) override {
        std::unique_lock<std::mutex> lock(mutex);
        held.waitWhileHeld(lock);
        return fakes::AuditTrailClient::LogAuditTrail(request, response);
    }
};

// One kind's controller on the fake backend, with a connected sensor "s1", a user manager
// (optionally "anna" logged in with audit entries on) and the kind's setting controller.
struct Rig {
    // Any kind other than "Ph", "O2" or "Cond" builds the turbidity rig. The scripted settings are
    // filled in before the kind's controllers are created, so that even a read made during their
    // construction finds them. The members initialised here follow their declaration order, so the
    // backend is already listening when the sensor service is created.
    explicit Rig(const QString& kind, bool loggedIn = false)
        : kind(kind),
          userClient(std::make_shared<fakes::UserManagementClient>()),
          service(std::make_unique<sensors::SensorEventStreamClient>(nullptr, sensors::SensorEventStreamClient::StreamConfig{})),
          list(&service, 4, sensors::SensorListController::defaultHandler, nullptr) {
        // The account exists even when loggedIn is false, so a test can start logged out and log
        // in later.
        userClient->addUser("anna", "secret");
        users = std::make_unique<UserMangementController>(nullptr, nullptr, userClient, nullptr);
        if (loggedIn) {
            users->setAuditTrailEnabled(true);
            users->loginUser("anna", "secret");
        }
        // Must precede the conductivity branch, which reads the settings of "s1" before the
        // constructor ends.
        addSensor("s1");
        const auto identity = [] { return qMakePair(QString("Bench"), QString("SN-7")); };
        backend.o2.settingReply.mutable_status()->set_successfull(true);
        backend.cond.settingReply.mutable_status()->set_successfull(true);
        backend.turb.settingReply.mutable_status()->set_successfull(true);
        // Two pH settings are scripted: the standard one with a set of two buffers and calibration
        // type "2", the HMK one with three buffers and type "3". The set names and the "-v1"
        // versions have to agree across the three add functions, since the fake backend finds each
        // by plain key lookup.
        if (kind == "Ph") {
            addBuffer("b4", 4.01);
            addBuffer("b7", 7.00);
            addBuffer("b10", 10.01);
            addBufferset("std-set", {"b4", "b7"});
            addBufferset("hmk-set", {"b4", "b7", "b10"});
            addPhSetting(PhCalibrationSettingController::PH_SETTING_UUID, "ph-set-v3", "std-set", "2");
            addPhSetting(PhCalibrationSettingController::HMK_SETTING_UUID, "hmk-set-v1", "hmk-set", "3");
            phSetting = std::make_shared<PhCalibrationSettingController>(nullptr, users.get(), nullptr);
            auto c = std::make_unique<PhCalibrationExecutionController>(phSetting, users.get(), nullptr, auditClient,
                                                                         identity, &list, &temperature);
            // The typed pointer is taken before the move, because c is null afterwards. The other
            // kinds do the same.
            ph = c.get();
            controller = std::move(c);
            // This is the book of the run only. The pH setting and buffer reads are recorded in
            // settingBook and bufferBook, so they never show up in book, while for the other three
            // kinds the setting read is recorded here as "Setting".
            book = &backend.ph.run.book;
            keptFates = &backend.ph.run.fatesReply;
            // Captures this, so the function is valid only while this rig stays at its address.
            setStatusFn = [this](int a, int b, int c) { backend.ph.run.setStatus(a, b, c); };
        } else if (kind == "O2") {
            auto* setting = backend.o2.settingReply.mutable_o2calibrationsetting();
            setting->mutable_header()->set_itemuuid("o2-set");
            setting->mutable_header()->set_itemversionuuid("o2-set-v2");
            setting->set_calibprocedure(o2cal::O2CALIB_PROCEDURE_DOSAT);
            o2Setting = std::make_unique<O2CalibrationSettingController>(nullptr, users.get(), nullptr);
            auto c = std::make_unique<O2CalibrationExecutionController>(o2Setting.get(), users.get(), nullptr, auditClient,
                                                                         identity, &comments, &list);
            o2 = c.get();
            controller = std::move(c);
            book = &backend.o2.run.book;
            keptFates = &backend.o2.run.fatesReply;
            setStatusFn = [this](int a, int b, int c) { backend.o2.run.setStatus(a, b, c); };
        } else if (kind == "Cond") {
            auto* setting = backend.cond.settingReply.mutable_condcalibrationsetting();
            setting->mutable_header()->set_itemuuid("cond-set");
            setting->mutable_header()->set_itemversionuuid("cond-set-v4");
            setting->set_calibtype(condcal::COND_CALIB_AUTO);
            condSetting = std::make_unique<CondCalibrationSettingController>(nullptr, users.get(), nullptr);
            auto c = std::make_unique<CondCalibrationExecutionController>(condSetting.get(), users.get(), nullptr,
                                                                           auditClient, identity, &comments, &list);
            cond = c.get();
            controller = std::move(c);
            book = &backend.cond.run.book;
            keptFates = &backend.cond.run.fatesReply;
            setStatusFn = [this](int a, int b, int c) { backend.cond.run.setStatus(a, b, c); };
            // The manual constant 0.475 lies between the limits 0.45 and 0.5, so the stored
            // settings are consistent in themselves.
            backend.sensorSettings.conductivity.set_manual_set_cell_constant(0.475);
            backend.sensorSettings.conductivity.set_use_manual_set_cell_constant(true);
            backend.sensorSettings.conductivity.set_min_cell_constant(0.45);
            backend.sensorSettings.conductivity.set_max_cell_constant(0.5);
            backend.sensorSettings.conductivity.set_automatic_calib_supported(true);
            backend.sensorSettings.conductivity.set_en_temp_compensation("Non-linear");
            backend.sensorSettings.conductivity.set_reference_temp("20");
            // Comes last in this branch: it needs cond and controller set and the conductivity
            // values scripted. The controller therefore starts a test with the settings of "s1"
            // already asked for, and a test that changes the scripted values has to read them
            // again.
            readCondSettings();
        } else {
            auto* setting = backend.turb.settingReply.mutable_turbcalibrationsetting();
            setting->mutable_header()->set_itemuuid("turb-set");
            setting->mutable_header()->set_itemversionuuid("turb-set-v1");
            setting->set_calibtype("THREE_POINT");
            turbSetting = std::make_shared<TurbCalibrationSettingController>(nullptr, users.get(), nullptr);
            auto c = std::make_unique<TurbCalibrationExecutionController>(turbSetting, users.get(), nullptr, auditClient,
                                                                           &comments, &list);
            turb = c.get();
            controller = std::move(c);
            book = &backend.turb.run.book;
            keptFates = &backend.turb.run.fatesReply;
            setStatusFn = [this](int a, int b, int c) { backend.turb.run.setStatus(a, b, c); };
        }
    }

    // A buffer has one point, at 25 °C, and is found by its item uuid. Its version is the uuid
    // with "-v1", so "b4" becomes "b4-v1". The name carries six decimals from std::to_string, for
    // example "pH 4.010000". The map is written without the service's lock, so add buffers before
    // a controller may read them.
    void addBuffer(const std::string& uuid, double ph) {
        phcal::PhBuffer buffer;
        buffer.mutable_header()->set_itemuuid(uuid);
        buffer.mutable_header()->set_itemversionuuid(uuid + "-v1");
        buffer.mutable_header()->set_name("pH " + std::to_string(ph));
        buffer.set_active(true);
        auto* point = buffer.add_bufferpoints();
        point->set_phvalue(ph);
        point->set_tempincelsius(25.0);
        backend.ph.buffers[uuid] = buffer;
    }
    // Stored under the version uuid alone, because the backend looks sets up by version: "std-set"
    // is found as "std-set-v1". Each member's version is built with the same "-v1" suffix that
    // addBuffer uses.
    void addBufferset(const std::string& uuid, std::initializer_list<const char*> members) {
        phcal::PhBufferset set;
        set.mutable_header()->set_itemuuid(uuid);
        set.mutable_header()->set_itemversionuuid(uuid + "-v1");
        set.mutable_header()->set_name(uuid);
        set.set_active(true);
        for (const char* member : members) {
            auto* pair = set.add_bufferuuids();
            pair->set_itemuuid(member);
            pair->set_versionuuid(std::string(member) + "-v1");
        }
        backend.ph.buffersets[uuid + "-v1"] = set;
    }
    // Stored under both uuids, since one map serves the read of the current setting by item and
    // the read of a given version. The set has to be one added by addBufferset, whose "-v1"
    // version is assumed here.
    void addPhSetting(const std::string& item, const std::string& version, const std::string& set,
                      const std::string& points) {
        phcal::PhCalibrationSetting setting;
        setting.mutable_header()->set_itemuuid(item);
        setting.mutable_header()->set_itemversionuuid(version);
        setting.mutable_buffersetuuid()->set_itemuuid(set);
        setting.mutable_buffersetuuid()->set_versionuuid(set + "-v1");
        setting.set_calibrationtype(points);
        backend.ph.settings[item] = setting;
        backend.ph.settings[version] = setting;
    }

    // The channel is one more than the number of sensors in the model, so the first sensor gets
    // channel 1 and, once it is listed, a second gets channel 2. The sensor type is "pH" for every
    // kind of rig. The sensor is marked connected before it enters the model, so the model never
    // holds it in a disconnected state from here.
    std::shared_ptr<SensorAdapter> addSensor(const std::string& uuid) {
        auto sensor = std::make_shared<SensorAdapter>();
        smpb::MeasureInfo info;
        info.mutable_sensor_info()->set_unique_id(uuid);
        info.mutable_sensor_info()->set_type("pH");
        info.mutable_sensor_info()->set_serial_no("S-" + uuid);
        info.set_slot("A");
        info.set_channel_type(smpb::CHANNEL_TYPE(1 + list.connectedSensorModel()->rowCount()));
        sensor->updateMeasureInfo(info);
        sensor->setSensorConnected(true);
        list.connectedSensorModel()->addOrUpdateSensor(sensor);
        return sensor;
    }

    // The numbers are cast to the kind's own enums, so a test can use the same state number for
    // each kind. Leaving out status and comm sets them back to 0 rather than keeping earlier
    // values.
    void setStatus(int state, int status = 0, int comm = 0) { setStatusFn(state, status, comm); }
    // The backend ends the run (state 12) when it takes a cancel.
    void endRunOnCancel() {
        // The cancel handler reads the flag under this same mutex on a server thread. The
        // conditional yields the flag itself, not a copy, which is what makes the assignment work.
        std::lock_guard<std::mutex> lock(book->mutex);
        (kind == "Ph" ? backend.ph.run.cancelEnds : kind == "O2" ? backend.o2.run.cancelEnds
                        : kind == "Cond" ? backend.cond.run.cancelEnds : backend.turb.run.cancelEnds) = true;
    }
    // An accepted initialisation puts the backend's run in this state.
    void stateAfterInit(int state) {
        // A negative state turns the effect off again. The lock is needed because the
        // initialisation handler reads the value on a server thread.
        std::lock_guard<std::mutex> lock(book->mutex);
        (kind == "Ph" ? backend.ph.run.stateAfterInit : kind == "O2" ? backend.o2.run.stateAfterInit
                        : kind == "Cond" ? backend.cond.run.stateAfterInit : backend.turb.run.stateAfterInit) = state;
    }
    // The backend answers again: nothing is dropped or refused any more.
    void answerAgain() {
        // Held calls stay held, since only CallBook::release wakes them. For pH, drops set in
        // settingBook or bufferBook also stay.
        std::lock_guard<std::mutex> lock(book->mutex);
        book->down.clear();
        book->refused.clear();
    }
    // The backend answers this fate of a result kept for s1, beside those it answers already.
    void keepFate(int fate, bool elsewhereInForce = false) {
        // Fates add up over several calls. Only a set-aside fate gets a record name, and it is the
        // same for each, so acknowledging "s1.set-aside" marks all the set-aside fates added here.
        // Oxygen fates also carry the calibration type.
        std::lock_guard<std::mutex> lock(book->mutex);
        auto* kept = keptFates->add_fates();
        kept->set_fate(static_cast<proto::korvane::ds::calibration::KeptResultFate::Fate>(fate));
        kept->set_sensor_id("s1");
        kept->set_elsewhere_in_force(elsewhereInForce);
        if (kind == "O2") kept->set_calib_type(proto::korvane::ds::calibration::kLyr);
        if (kept->fate() == proto::korvane::ds::calibration::KeptResultFate::SET_ASIDE) kept->set_record("s1.set-aside");
    }
    void setResult(const calibration::CalibrationResult& result) {
        auto& reply = kind == "Ph"     ? backend.ph.run.resultReply
                      : kind == "O2"   ? backend.o2.run.resultReply
                      : kind == "Cond" ? backend.cond.run.resultReply
                                       : backend.turb.run.resultReply;
        // Replaces the result packed before. Whether the reply counts as successful is decided by
        // the call book when it answers, not here.
        reply.mutable_data()->PackFrom(result);
    }
    bool poll() { return controller->fetchBackendData(false); }
    // The audit entries stored so far, once those the controller handed off are sent.
    const std::vector<audit::AuditTrail>& entries() {
        // The trail thread may still be storing entries, so the wait has to come before the vector
        // is read. The returned reference is to the live vector: entries stored later appear in it
        // and may invalidate iterators.
        controller->waitForTrailEntries();
        return auditClient->entries;
    }
    // Calls by name because the methods belong to the kind's class while controller is a base
    // pointer. A null sensor selects the form without arguments; an empty but non-null string is
    // still passed as an argument. A method that cannot be invoked gives a warning and false, so a
    // misspelt name looks like a refused call apart from that warning.
    bool invoke(const char* method, const QString& sensor = {}) {
        bool result = false;
        const bool called = sensor.isNull()
                                ? QMetaObject::invokeMethod(controller.get(), method, Q_RETURN_ARG(bool, result))
                                : QMetaObject::invokeMethod(controller.get(), method, Q_RETURN_ARG(bool, result),
                                                            Q_ARG(QString, sensor));
        if (!called) qWarning() << "no invokable" << method;
        return result;
    }
    // A call of the controller, waited for to its end.
    template <class Op>
    bool settle(Op op) {
        return korvane::frontend::testing::settled(controller.get(), op);
    }
    bool init(const QString& sensor = "s1") {
        return settle([&] { return invoke("initializeCalibration", sensor); });
    }
    bool repeat() {
        return settle([&] { return invoke("repeatCalibration"); });
    }
    bool finalize() {
        return settle([&] { return invoke("finalizeAndGenerateResults"); });
    }
    // Only for the "Cond" rig, as cond is null for the other kinds.
    bool readCondSettings(const QString& sensor = "s1") {
        return settle([&] { return cond->fetchCondSensorSettings(sensor); });
    }
    // The reset of a leaving page: conductivity logs inside its reset.
    void resetAndLog() {
        // Both branches have to return bool for the lambda to compile. By-name invocation reports
        // only that the method was found, not how the reset went, and the outcome of settle is
        // dropped, so a test checks the controller's state afterwards.
        settle([&] {
            if (kind == "Cond") return controller->resetController();
            return QMetaObject::invokeMethod(controller.get(), "resetControllerAndLogEvent");
        });
    }
    // A comment save, waited for to its answer: {"status", "reason"}.
    QVariantMap updateComment() {
        // The spy is set up before the call so that an answer emitted during the call itself is
        // not missed.
        QSignalSpy answers(controller.get(), &CalibrationExecutionController::commentUpdateReturn);
        bool sent = false;
        // The method name is built from the kind: "Ph" gives
        // "updatePhCalibrationResultWithComment".
        QMetaObject::invokeMethod(controller.get(), ("update" + kind + "CalibrationResultWithComment").toLatin1(),
                                  Q_RETURN_ARG(bool, sent));
        // Waiting after the answer has already come would run the full five seconds for a second
        // one. The answer may also precede the end of the call, hence the further wait until
        // nothing is pending. Without an answer the map is empty.
        if (answers.isEmpty()) answers.wait(5000);
        (void)QTest::qWaitFor([&] { return !controller->callPending(); }, 5000);
        return answers.isEmpty() ? QVariantMap() : answers.first().first().toMap();
    }
    // Initialized against the backend's state 1, the calls so far forgotten.
    void initialized() {
        // A failing QVERIFY or QCOMPARE returns from this helper only, and the calling test goes
        // on unless it checks for the failure itself.
        setStatus(1);
        QVERIFY(init());
        QCOMPARE(controller->state(), QString("STATE_INITIALIZED"));
        // Forgets the recorded calls but keeps drops, refusals and holds, so a later count starts
        // at zero under the same script.
        book->clear();
    }
    // A step running in the backend.
    void running() {
        initialized();
        // Scripted before the step is executed, so a status read made during the call already sees
        // the running step.
        setStatus(3);
        QVERIFY(settle([&] { return controller->executeNextCalibrationStep(); }));
        QCOMPARE(controller->state(), QString("STATE_STEP_IN_PROGRESS"));
        book->clear();
    }
    bool stepCompletedKind() const { return kind == "Ph" || kind == "Turb"; }

    QString kind;
    // Declared ahead of the clients and controllers: its constructor publishes the port, and it is
    // destroyed after them, so the server is still there while the controller shuts down.
    fixtures::FakeCalibrationRunBackend backend;
    std::shared_ptr<fakes::UserManagementClient> userClient;
    std::unique_ptr<UserMangementController> users;
    std::shared_ptr<HoldableAuditTrailClient> auditClient = std::make_shared<HoldableAuditTrailClient>();
    Comments comments;
    sensors::SensorListService service;
    sensors::SensorListController list;
    TemperatureController temperature{nullptr, [] { return TemperatureController::kCelsius; }};
    // The pH and turbidity controllers are given shared ownership of their setting controller, the
    // oxygen and conductivity ones a raw pointer. All four are declared before controller, so they
    // are destroyed after it.
    std::shared_ptr<PhCalibrationSettingController> phSetting;
    std::unique_ptr<O2CalibrationSettingController> o2Setting;
    std::unique_ptr<CondCalibrationSettingController> condSetting;
    std::shared_ptr<TurbCalibrationSettingController> turbSetting;
    std::unique_ptr<CalibrationExecutionController> controller;
    // Typed views of controller for calls the base class lacks. They own nothing, and only the one
    // for the rig's kind is set.
    PhCalibrationExecutionController* ph = nullptr;
    O2CalibrationExecutionController* o2 = nullptr;
    CondCalibrationExecutionController* cond = nullptr;
    TurbCalibrationExecutionController* turb = nullptr;
    fixtures::CallBook* book = nullptr;
    // What the kind's service answers its kept results became (under book's mutex).
    calibration::KeptResultFatesResponse* keptFates = nullptr;
    // The four run scripts are different template instances without a common base, so this
    // function hides which of them is being set.
    std::function<void(int, int, int)> setStatusFn;
};

}  // namespace
