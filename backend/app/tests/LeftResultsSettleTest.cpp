// What becomes of a result a cut run left kept, for every kind, as the sensor manager answers
// over loopback HTTP, against a real store.
#include "EntityTables.h"
#include "FakeSensorManager.h"

#include "calibrationdata/LeftCalibrationResults.h"
#include "condcalibration/CondCalibrationStateMachine.h"
#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/DbPhCalibrationManagement.h"
#include "dblayer/DbTurbCalibrationManagement.h"
#include "grpcserver/GrpcHost.h"
#include "o2calibration/RalvikCalibrationStateMachine.h"
#include "phcalibration/PhCalibrationServiceImpl.h"
#include "phcalibration/PhCalibrationStateMachine.h"
#include "turbcalibration/TurbCalibrationServiceImpl.h"
#include "turbcalibration/TurbCalibrationStateMachine.h"
#include "usermanagement/ActingUserCheck.h"

#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <QTemporaryDir>
#include <QUuid>

#include <optional>
#include <thread>

#include <utime.h>

namespace {

namespace vex = korvane::core::lib::measurement::vex;
namespace calpb = proto::korvane::ds::calibration;
using korvane::sensor::LeftCalibrationResults;
using korvane::sensor::PendingCalibrationResults;

// SetUp clones the test database under this connection name and TearDown removes it by the same
// name, so both must use this constant.
const char* const kConnection = "LeftResultsSettle";
const std::string kUser = "ada";
// The user and second the cut run completed at. keptResult and own both use them, and that is how
// the sensor's record is recognised as the run's. kOtherAt lies seven minutes later, so a record
// with that time comes from another calibration.
const std::string kAt = "2027-01-02T10:00:00+0100";
const std::string kOtherAt = "2027-01-02T10:07:00+0100";

// One sensor kind as the tests see it, so that one loop can drive each kind through the same
// steps. The id must be the one SetUp plugs in and registers, because the routes and the kept
// result both refer to it.
struct Kind {
    const char* name;
    calpb::CalibrationType type;
    const char* sensorId;
    const char* sensorType;
    std::string detailsRoute;  // the sensor's record by id: detailsRoute + "/" + id
    // A record of the sensor's, as JSON; value is the kind's number that tells calibrations apart.
    std::function<std::string(const std::string& id, const std::string& user, const std::string& at, double value,
                              bool isDefault)> record;
};

// The payload is passed without its outer braces, which are added here. With type phCalibration
// and a payload holding only calId c1, the text ends in "payload":{"calId":"c1"}}.
std::string envelope(const std::string& type, const std::string& payload) {
    return R"({"payloadType":")" + type + R"(","payloadVersion":"0.0.1","payload":{)" + payload + "}}";
}
// Returns fields without a leading or trailing comma, so a caller that appends more must start its
// text with a comma. The strings go in unescaped: an id or user with a quote or backslash would
// break the JSON.
std::string common(const std::string& id, const std::string& user, const std::string& at, bool isDefault) {
    return R"("calId":")" + id + R"(","userName":")" + user + R"(","completedAt":")" + at + R"(","bDefault":)" +
           (isDefault ? "true" : "false") + R"(,"bValid":true,"device":{"type":"T","serial_no":"S1"})";
}

// The slope tells pH calibrations apart, while the offset stays 1.5 as in keptResult.
// std::to_string writes six decimals, so 0.487 becomes 0.487000 and parses back to the same
// number; a value with more decimals would no longer equal the kept one.
const Kind kPh{"pH", calpb::kPh, "ph-1", "pH", "/phCalibration",
               [](const std::string& id, const std::string& user, const std::string& at, double slope, bool isDefault) {
                   return envelope("phCalibration", common(id, user, at, isDefault) + R"(,"dSlope":)" +
                                                          std::to_string(slope) + R"(,"dOffset":1.5)");
               }};
// Here the value is the cell constant, which has to equal the one keptResult sets for the record
// to count as the run's.
const Kind kCond{"conductivity", calpb::kCond, "cond-1", "Conductivity", "/condCalibration",
                 [](const std::string& id, const std::string& user, const std::string& at, double cell, bool isDefault) {
                     return envelope("condCalibration",
                                     common(id, user, at, isDefault) + R"(,"cellConstant":)" + std::to_string(cell));
                 }};
// The value is dropped, as a turbidity record carries no number. Such records differ only in user,
// time and the default flag, so the turbidity cases vary just these.
const Kind kTurb{"turbidity", calpb::kTurbidity, "turb-1", "Turbidity", "/turbidity/calibration",
                 [](const std::string& id, const std::string& user, const std::string& at, double, bool isDefault) {
                     return envelope("turbidityCalibration", common(id, user, at, isDefault));
                 }};
// The value is dropped here too, and the record names no zeroCal. The cases that need a point
// build their records with the bod lambda in sequences().
const Kind kBod{"BOD probe", calpb::kBod, "bod-1", "BOD", "/kelRalvik/calibration",
                [](const std::string& id, const std::string& user, const std::string& at, double, bool isDefault) {
                    return envelope("kelRalvik/calibration", common(id, user, at, isDefault));
                }};

constexpr double kRunValue = 0.487;  // the pH slope or cell constant of the run
// Differs from kRunValue by 0.017, so a record with the run's user and second can still be told
// from the run by its number alone.
constexpr double kOtherValue = 0.470;

// What the cut run left kept: its user, time and value.
calpb::CalibrationResult keptResult(const Kind& kind) {
    // Each call draws new ids, so two results of one kind are separate items even with the same
    // user, time and value. storedAs later finds a row by the item id set here.
    calpb::CalibrationResult result;
    result.mutable_header()->set_itemuuid(QUuid::createUuid().toString().toStdString());
    result.mutable_header()->set_itemversionuuid(QUuid::createUuid().toString().toStdString());
    result.mutable_header()->set_version("1");
    result.set_device_id(kind.sensorId);
    result.set_calib_type(kind.type);
    // The kind decides which message is packed into calib_data. The values must match what
    // kind.record writes for the run, or own() would no longer describe the kept result.
    switch (kind.type) {
        case calpb::kPh: {
            proto::korvane::ds::phcal::PhCalibrationResultInfo info;
            info.mutable_payload()->set_username(kUser);
            info.mutable_payload()->set_completedat(kAt);
            info.mutable_payload()->set_dslope(kRunValue);
            info.mutable_payload()->set_doffset(1.5);
            result.mutable_calib_data()->PackFrom(info);
            break;
        }
        case calpb::kCond: {
            proto::korvane::ds::condcal::CondCalibrationResultInfo info;
            info.mutable_payload()->set_username(kUser);
            info.mutable_payload()->set_completedat(kAt);
            info.mutable_payload()->set_cellconstant(kRunValue);
            info.mutable_payload()->set_bvalid(true);
            info.mutable_payload()->set_bautocal(true);
            result.mutable_calib_data()->PackFrom(info);
            break;
        }
        case calpb::kTurbidity: {
            proto::korvane::ds::measurement::vex::TurbidityCalibrationResultInfo info;
            info.mutable_payload()->set_user_name(kUser);
            info.mutable_payload()->set_completed_at(kAt);
            result.mutable_calib_data()->PackFrom(info);
            break;
        }
        // BOD is the default branch, so a kind added to the table without a case of its own would
        // be packed as a BOD result. No point is set on the result, which therefore reads as no
        // zero point.
        default: {
            proto::korvane::ds::bodcal::BodCalibrationResultInfo info;
            info.mutable_payload()->set_username(kUser);
            info.mutable_payload()->set_completedat(kAt);
            result.mutable_calib_data()->PackFrom(info);
            break;
        }
    }
    return result;
}

// Picks the kind's static sensorHolds and binds the sensor manager by reference, so the manager
// must outlive the returned check. In the tests it is a fixture member, while the
// LeftCalibrationResults holding the check is a local that goes first.
LeftCalibrationResults::SensorCheck checkOf(const Kind& kind, vex::VexSensorManager& sensors) {
    switch (kind.type) {
        case calpb::kPh: return [&sensors](calpb::CalibrationResult& r) { return korvane::phcal::PhCalibrationStateMachine::sensorHolds(sensors, r); };
        case calpb::kCond: return [&sensors](calpb::CalibrationResult& r) { return korvane::condcal::CondCalibrationStateMachine::sensorHolds(sensors, r); };
        case calpb::kTurbidity: return [&sensors](calpb::CalibrationResult& r) { return korvane::turbcal::TurbCalibrationStateMachine::sensorHolds(sensors, r); };
        default: return [&sensors](calpb::CalibrationResult& r) { return korvane::o2cal::RalvikCalibrationStateMachine::sensorHolds(sensors, r); };
    }
}

// One answer of the sensor manager for a route after the sensor id.
struct Answer {
    // Names no sensor: /calibrationList stands for the list of whichever sensor is asked. An
    // answer set for one kind therefore also stands for the next until it is replaced.
    std::string suffix;
    int status;
    std::string body;
};
// A pass with these answers, and what it leaves: the result still kept, and the sensor's record
// the history holds for it ("" for none), stored behind a newer record made elsewhere.
struct Pass {
    // Set on the fake just before the pass, and still standing in later ones. A later pass lists
    // only what changed: after a failed details read, the second pass replaces the details of c1
    // and reuses the list from the first.
    std::vector<Answer> answers;
    // Together with storedAs this gives the expected fate: kept means KEPT, not kept with an empty
    // storedAs means NOT_TAKEN, and not kept with an id means STORED.
    bool kept;
    std::string storedAs;
    bool elsewhereInForce = false;
};
// The passes run in order on one kept result, so each builds on what the one before left. The kind
// is held by pointer, which stays valid because the kinds are constants at namespace scope.
struct Sequence {
    const char* what;
    const Kind* kind;
    std::vector<Pass> passes;
};

// Differs from kAccepting only in the state. With ACCEPT_IN_PROGRESS the expected outcome is that
// the result stays kept; with IDLE the pass goes on to the calibration list.
const std::string kIdle = R"({"payload":{"state":"IDLE","calPoint":0,"standardInNTU":0,"error":""}})";
const std::string kAccepting = R"({"payload":{"state":"ACCEPT_IN_PROGRESS","calPoint":0,"standardInNTU":0,"error":""}})";
const std::string kCondSettings = R"({"payload":{"isOnDefault":true,"sensorName":"C","measurementMode":"Conductivity"}})";

// The cases list the newest record first, so the first id is the calibration in force. list({"c2",
// "c1"}) gives the payload ["c2","c1"], and an empty list gives [].
std::string list(std::initializer_list<const char*> ids) {
    std::string items;
    for (const char* id : ids) items += std::string(items.empty() ? "\"" : ",\"") + id + "\"";
    return R"({"payloadType":"calibrationList","payloadVersion":"0.0.1","payload":[)" + items + "]}";
}

// The run's record as the sensor reports it: the user, time and value of keptResult, and not a
// default calibration.
Answer own(const Kind& kind, const char* id) {
    return {kind.detailsRoute + "/" + id, 200, kind.record(id, kUser, kAt, kRunValue, false)};
}

// Built anew on each call. pH and conductivity share three sequences, since both have a number to
// compare; turbidity and BOD have their own, because they also read a status first.
std::vector<Sequence> sequences() {
    // A refused list read and a sensor that is not connected both say nothing about the run's
    // record, so a pass that meets either must keep the result.
    const Answer listFails{"/calibrationList", 500, "refused"};
    const Answer notConnected{"/calibrationList", 404, "Sensor not connected"};
    std::vector<Sequence> all;
    for (const Kind* kind : {&kPh, &kCond}) {
        // The 500 on the list leaves the result kept. Then c2, by bob and at another time, comes
        // first and c1 matches the run, so it is stored as c1 with another calibration in force.
        all.push_back({"a failed list read, then the run's record behind another", kind,
                       {{{listFails}, true, ""},
                        {{{"/calibrationList", 200, list({"c2", "c1"})},
                          {kind->detailsRoute + "/c2", 200, kind->record("c2", "bob", kOtherAt, kOtherValue, false)},
                          own(*kind, "c1")},
                         false,
                         "c1",
                         true}}});
        // The list names c1 but its details cannot be read, so whether it is the run's stays open
        // and the result is kept. Once c1 can be read, it is the first entry and so in force.
        all.push_back({"a failed details read, then the run's record in force", kind,
                       {{{{"/calibrationList", 200, list({"c1"})}, {kind->detailsRoute + "/c1", 500, "busy"}}, true, ""},
                        {{own(*kind, "c1")}, false, "c1"}}});
        // An empty list is no proof that the sensor refused the result, so it stays kept. Then c3
        // has the run's user and second but 0.470 instead of 0.487: it is another calibration, and
        // the result is dropped without being stored.
        all.push_back({"an empty list, then the same user and second with another value", kind,
                       {{{{"/calibrationList", 200, list({})}}, true, ""},
                        {{{"/calibrationList", 200, list({"c3"})},
                          {kind->detailsRoute + "/c3", 200, kind->record("c3", kUser, kAt, kOtherValue, false)}},
                         false,
                         ""}}});
    }
    // The second pass finds the status idle but the list answers 404, as when the sensor is
    // unplugged between the two requests. The third pass still uses that idle status and finds t1.
    all.push_back({"held status, a 404 between the two requests, then the run's record", &kTurb,
                   {{{{"/turbidity/calibration/status", 200, kAccepting}}, true, ""},
                    {{{"/turbidity/calibration/status", 200, kIdle}, notConnected}, true, ""},
                    {{{"/calibrationList", 200, list({"t1"})}, own(kTurb, "t1")}, false, "t1"}}});
    // The record has the run's user and second, and turbidity has no value to compare, so the
    // default flag alone shows that it is not the run's.
    all.push_back({"another client's return to the default", &kTurb,
                   {{{{"/turbidity/calibration/status", 200, kIdle},
                      {"/calibrationList", 200, list({"t2"})},
                      {"/turbidity/calibration/t2", 200, kTurb.record("t2", kUser, kAt, 0, true)}},
                     false,
                     ""}}});
    // A record read without its calId is still the list's entry of that id.
    const std::string withoutId = envelope("turbidityCalibration", R"("userName":")" + kUser + R"(","completedAt":")" +
                                                                       kAt + R"(","bDefault":false,"bValid":true)");
    // The expected id t4 can only come from the list entry, as the record itself gives none.
    all.push_back({"the run's record without a calId in force", &kTurb,
                   {{{{"/turbidity/calibration/status", 200, kIdle},
                      {"/calibrationList", 200, list({"t4"})},
                      {"/turbidity/calibration/t4", 200, withoutId}},
                     false,
                     "t4"}}});
    all.push_back({"the run's record behind another client's", &kTurb,
                   {{{{"/turbidity/calibration/status", 200, kIdle},
                      {"/calibrationList", 200, list({"t3", "t1"})},
                      {"/turbidity/calibration/t3", 200, kTurb.record("t3", "bob", kOtherAt, 0, false)},
                      own(kTurb, "t1")},
                     false,
                     "t1",
                     true}}});
    // Two different obstacles in a row must each leave the result kept. The last pass sets no
    // status, since the idle one from the pass before still stands.
    all.push_back({"held status, a failed list read, then the run's record behind another", &kBod,
                   {{{{"/kelRalvik/calibration/status", 200, kAccepting}}, true, ""},
                    {{{"/kelRalvik/calibration/status", 200, kIdle}, listFails}, true, ""},
                    {{{"/calibrationList", 200, list({"b2", "b1"})},
                      {"/kelRalvik/calibration/b2", 200, kBod.record("b2", "bob", kOtherAt, 0, false)},
                      own(kBod, "b1")},
                     false,
                     "b1",
                     true}}});
    // Another client's BOD records ahead of the run's: told apart by the point each names (the
    // run's is no zero point), or equal to the run's when nothing the run wrote tells them apart:
    // the sensor then measures with the run's result, stored once under the newest equal record.
    const auto bod = [](const char* id, const std::string& user, const std::string& at, std::optional<bool> zero) {
        std::string payload = common(id, user, at, false);
        // Without a value the field is left out altogether, which is a different case from zeroCal
        // being false.
        if (zero) payload += std::string(R"(,"zeroCal":)") + (*zero ? "true" : "false");
        return Answer{std::string("/kelRalvik/calibration/") + id, 200, envelope("kelRalvik/calibration", payload)};
    };
    const Answer idle{"/kelRalvik/calibration/status", 200, kIdle};
    const struct {
        const char* what;
        std::string user, at;
        std::optional<bool> zero;
        // Decides both expectations below. A zero point with the run's user and second is told
        // apart, so the run is stored as b1 behind b3. The same point of the same user and second
        // is not, so it is stored as b3 and counts as in force.
        bool toldApart;
    } others[] = {
        {"a zero point of the same user and second", kUser, kAt, true, true},
        {"a zero point of the same user at another second", kUser, kOtherAt, true, true},
        {"the same point of the same user at another second", kUser, kOtherAt, false, true},
        {"the same point of another user in the same second", "bob", kAt, false, true},
        {"the same point of the same user and second", kUser, kAt, false, false},
        {"a record of the same user and second that names no point", kUser, kAt, std::nullopt, false},
    };
    // b3, the other client's record, is listed ahead of b1, the run's own, so each case asks
    // whether the search stops at b3 or goes on to b1.
    for (const auto& other : others) {
        all.push_back({other.what, &kBod,
                       {{{idle, {"/calibrationList", 200, list({"b3", "b1"})}, bod("b3", other.user, other.at, other.zero),
                          bod("b1", kUser, kAt, false)},
                         false,
                         other.toldApart ? "b1" : "b3",
                         other.toldApart}}});
    }
    // Two records of one second under one id: either is the run's, in force.
    all.push_back({"one id listed for two records of the same second", &kBod,
                   {{{idle, {"/calibrationList", 200, list({"b1", "b1"})}, bod("b1", kUser, kAt, false)}, false, "b1"}}});
    return all;
}

// GoogleTest builds a new fixture for each test, so the fake's answers and received requests start
// empty, while the database is shared by the whole suite and has to be emptied in SetUp.
class LeftResultsSettle : public korvane::entitytest::EntityDb {
protected:
    static void SetUpTestSuite() { createDatabase("left_results_settle"); }
    void SetUp() override {
        EntityDb::SetUp();
        // runSql gives an empty text on success. Rows left by an earlier test would spoil the
        // first test's final count, which reads the whole version table.
        ASSERT_EQ(korvane::entitytest::runSql(db, "DELETE FROM t_CalibrationResults_version"), "");
        ASSERT_EQ(korvane::entitytest::runSql(db, "DELETE FROM t_CalibrationResults"), "");
        // The store gets a connection of its own, cloned from the fixture's. A clone takes over
        // the settings but is not open, so it has to be opened before the store takes ownership.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, kConnection));
        ASSERT_TRUE(connection->open());
        store = std::make_shared<korvane::dblayer::DbCalibrationManagement>(std::move(connection));
        sensors = std::make_shared<vex::VexSensorManager>(fake.client());
        for (const Kind* kind : {&kPh, &kCond, &kTurb, &kBod}) {
            // The device rows are not deleted between tests, so from the second test on the insert
            // meets existing ids; the conflict clause turns that into no change instead of an
            // error.
            ASSERT_EQ(korvane::entitytest::runSql(db, QString("INSERT INTO t_Known_devices (known_devices_id) VALUES "
                                                              "('%1') ON CONFLICT DO NOTHING")
                                                          .arg(kind->sensorId)),
                      "");
            fake.plug(kind->sensorId, kind->sensorType);
        }
        sensors->add_sensor(kPh.sensorId, std::make_shared<vex::VexpHSensor>(fake.client(), kPh.sensorId));
        sensors->add_sensor(kCond.sensorId, std::make_shared<vex::VexConductivitySensor>(fake.client(), kCond.sensorId));
        sensors->add_sensor(kTurb.sensorId, std::make_shared<vex::VexTurbiditySensor>(fake.client(), kTurb.sensorId));
        sensors->add_sensor(kBod.sensorId, std::make_shared<vex::VexBodSensor>(fake.client(), kBod.sensorId));
        fake.setRouteBody("/conductivity/settings", 200, kCondSettings);
    }
    void TearDown() override {
        // The store owns the cloned connection and has to let go of it first: Qt warns, and
        // queries on the connection stop working, when a connection still in use is removed.
        store.reset();
        QSqlDatabase::removeDatabase(kConnection);
    }
    // The sensor's record the history holds for the item; "" when none.
    std::string storedAs(const std::string& item) {
        // A missing row is turned into an empty text so that it compares directly with
        // Pass::storedAs.
        const QString found = scalar(QString("SELECT sensor_internal_calibration_id FROM t_CalibrationResults "
                                             "WHERE id = '%1'").arg(QString::fromStdString(item)));
        return found == "<no row>" ? "" : found.toStdString();
    }

    QTemporaryDir temp;
    korvane::testing::FakeSensorManager fake;
    std::shared_ptr<korvane::dblayer::DbCalibrationManagement> store;
    // Declared after fake and so destroyed before it, since the sensors are built on the client of
    // fake.
    std::shared_ptr<vex::VexSensorManager> sensors;
};

TEST_F(LeftResultsSettle, KeepsOnEveryAnswerShortOfAnotherRecordInForce) {
    int n = 0;
    int stored = 0;
    for (const Sequence& sequence : sequences()) {
        const Kind& kind = *sequence.kind;
        const std::string label = std::string(kind.name) + ": " + sequence.what;
        // Each sequence gets a numbered directory of its own, so a result kept by one sequence is
        // not picked up by the next.
        auto pending = std::make_shared<PendingCalibrationResults>(temp.path().toStdString() + "/" + std::to_string(n++),
                                                                   kind.type);
        // Its write can no longer land once it is kept.
        LeftCalibrationResults left(pending, store, checkOf(kind, *sensors), "test", std::chrono::milliseconds(0),
                                    std::chrono::milliseconds(0));
        const calpb::CalibrationResult kept = keptResult(kind);
        ASSERT_TRUE(pending->keep(kept)) << label;
        int step = 0;
        for (const Pass& pass : sequence.passes) {
            for (const Answer& answer : pass.answers) fake.setRouteBody(answer.suffix, answer.status, answer.body);
            // A null argument means that no running calibration claims a kept result, so the pass
            // may settle what it finds.
            left.pass(nullptr);
            ++step;
            EXPECT_EQ(pending->records().size(), pass.kept ? 1u : 0u) << label << ", pass " << step;
            EXPECT_EQ(storedAs(kept.header().itemuuid()), pass.storedAs) << label << ", pass " << step;
            // What the backend answers became of it, read as after a restart.
            calpb::KeptResultFatesRequest asked;
            asked.set_sensor_id(kept.device_id());
            calpb::KeptResultFatesResponse told;
            // A second object on the same directory answers, so the fate has to come from what was
            // written to disk and not from the memory of pending.
            PendingCalibrationResults(pending->directory(), kind.type).answerFates(asked, told);
            using Fate = calpb::KeptResultFate;
            const auto fate = pass.kept ? Fate::KEPT : pass.storedAs.empty() ? Fate::NOT_TAKEN : Fate::STORED;
            // An assertion that ends the test, because the next lines read the first fate and may
            // not do so on an empty answer.
            ASSERT_EQ(told.fates_size(), 1) << label << ", pass " << step;
            // Compared by name, so that a failure prints words such as KEPT and STORED instead of
            // numbers.
            EXPECT_EQ(Fate::Fate_Name(told.fates(0).fate()), Fate::Fate_Name(fate)) << label << ", pass " << step;
            if (fate == Fate::STORED) EXPECT_EQ(told.fates(0).sensor_calibration_id(), pass.storedAs) << label;
            EXPECT_EQ(told.fates(0).elsewhere_in_force(), pass.elsewhereInForce) << label << ", pass " << step;
        }
        // Nothing is stored twice: a further pass with the sensor as it is changes nothing.
        left.pass(nullptr);
        // Counts the sequences that end with a stored result: 15 of the 18, all but the other
        // value for pH and for conductivity and the return to the default.
        if (!sequence.passes.back().storedAs.empty()) ++stored;
    }
    // One version row is expected for each stored result. A second store by one of the further
    // passes would show here as a surplus.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_CalibrationResults_version").toInt(), stored);
}

// Its kept results' file times an hour back, as after the wall clock was set forward.
void fileTimesAnHourBack(const PendingCalibrationResults& pending) {
    const std::time_t then = std::time(nullptr) - 3600;
    const utimbuf times{then, then};
    // records() gives names relative to directory(). The assertion needs a void function, and a
    // failure ends only this function, not the test that called it.
    for (const std::string& record : pending.records()) {
        ASSERT_EQ(::utime((pending.directory() + "/" + record).c_str(), &times), 0) << record;
    }
}

// The sensor shows only another client's record: not known yet while the write sent when the
// result was kept may land still, not taken once it can no longer land, both judged on the
// steady clock whatever the wall clock says of the keep. After a restart, a result the earlier
// process kept may land until the landing time has passed since the new one began.
TEST_F(LeftResultsSettle, OthersOnlyDecideNothingWhileTheRunsWriteMayLandStill) {
    using namespace std::chrono;
    // Long enough for the first pass to finish well inside it, and short enough to wait out. Each
    // kind takes about 1.5 seconds, 0.6 for the first part and 0.9 for the restart, so the four
    // take about six.
    constexpr milliseconds kLanding{600};
    int n = 0;
    for (const Kind* kind : {&kPh, &kCond, &kTurb, &kBod}) {
        auto pending = std::make_shared<PendingCalibrationResults>(temp.path().toStdString() + "/fresh" +
                                                                       std::to_string(n++), kind->type);
        LeftCalibrationResults left(pending, store, checkOf(*kind, *sensors), "test", milliseconds(0), kLanding);
        const calpb::CalibrationResult kept = keptResult(*kind);
        fake.setRouteBody("/kelRalvik/calibration/status", 200, kIdle);
        fake.setRouteBody("/turbidity/calibration/status", 200, kIdle);
        fake.setRouteBody("/calibrationList", 200, list({"x2"}));
        // By another user and at another time, so x2 cannot be taken for the run's record in any
        // kind. Only the passing of the landing time can then decide the result's fate.
        fake.setRouteBody(kind->detailsRoute + "/x2", 200, kind->record("x2", "bob", kOtherAt, kOtherValue, false));

        // Taken once keep() has returned: the instant it notes lies before, so the write can no
        // longer land once the landing time has passed since then.
        ASSERT_TRUE(pending->keep(kept)) << kind->name;
        auto keptAt = steady_clock::now();
        fileTimesAnHourBack(*pending);
        // The files now look an hour old, far beyond 600 ms. Were their times used to judge the
        // keep, this pass would drop the result at once.
        left.pass(nullptr);
        EXPECT_EQ(pending->records().size(), 1u) << kind->name << ": kept while its write may land";
        std::this_thread::sleep_until(keptAt + kLanding);
        left.pass(nullptr);
        EXPECT_TRUE(pending->records().empty()) << kind->name << ": not taken once it can no longer land";

        // Kept again, then the backend starts again: when the earlier one sent the write is not known.
        keptAt = steady_clock::now();
        ASSERT_TRUE(pending->keep(kept)) << kind->name;
        fileTimesAnHourBack(*pending);
        // Puts the restart halfway through the landing time. The new start lies about 300 ms after
        // the keep, so at 600 ms only half the landing time has passed since it and the result
        // must stay; it may go at about 900 ms.
        std::this_thread::sleep_for(kLanding / 2);
        auto restarted = std::make_shared<PendingCalibrationResults>(pending->directory(), kind->type);
        // Read once the new object exists, so waiting the landing time from here covers the whole
        // of it.
        const auto began = steady_clock::now();
        LeftCalibrationResults after(restarted, store, checkOf(*kind, *sensors), "test", milliseconds(0), kLanding);
        std::this_thread::sleep_until(keptAt + kLanding);
        after.pass(nullptr);
        EXPECT_EQ(restarted->records().size(), 1u) << kind->name << ": kept while a write sent before the start may land";
        std::this_thread::sleep_until(began + kLanding);
        after.pass(nullptr);
        EXPECT_TRUE(restarted->records().empty()) << kind->name << ": not taken once it can no longer land";
        EXPECT_EQ(storedAs(kept.header().itemuuid()), "") << kind->name;
    }
}

TEST_F(LeftResultsSettle, ARunOwnsOnlyItsOwnResultAndTheSettingsFollowOnlyTheCalibrationInForce) {
    auto pending = std::make_shared<PendingCalibrationResults>(temp.path().toStdString() + "/two", calpb::kCond);
    LeftCalibrationResults left(pending, store, checkOf(kCond, *sensors), "test", std::chrono::milliseconds(0));
    const calpb::CalibrationResult cut = keptResult(kCond);
    // Has the same user, second and value as the cut result, so c1 matches both. Only the
    // predicate given to pass() keeps the live result from being settled with it.
    calpb::CalibrationResult live = keptResult(kCond);
    ASSERT_TRUE(pending->keep(cut));
    ASSERT_TRUE(pending->keep(live));
    // The sensor took the cut run's record; the live run wrote its own after it.
    fake.setRouteBody("/calibrationList", 200, list({"c2", "c1"}));
    fake.setRouteBody("/condCalibration/c2", 200, kCond.record("c2", kUser, kOtherAt, 0.5, false));
    fake.setRouteBody("/condCalibration/c1", 200, kCond.record("c1", kUser, kAt, kRunValue, false));
    // Returns true for the result that a running calibration still owns; the pass must leave that
    // one alone, and it stays for its run to settle.
    left.pass([&](const calpb::CalibrationResult& kept) { return kept.header().itemuuid() == live.header().itemuuid(); });
    EXPECT_EQ(storedAs(cut.header().itemuuid()), "c1");
    EXPECT_EQ(storedAs(live.header().itemuuid()), "");
    // Ends the test unless exactly one record is left, as the next line takes the first one.
    ASSERT_EQ(pending->records().size(), 1u);
    EXPECT_EQ(pending->load(pending->records().front()).result.header().itemuuid(), live.header().itemuuid());
    // The cut run's record c1 lies behind c2, so storing it must not write settings to the sensor:
    // they would then describe a calibration that is no longer used.
    for (const auto& request : fake.server.received()) {
        EXPECT_FALSE(request.method == "POST" && request.target.find("/conductivity/settings") != std::string::npos)
            << "the settings follow the calibration in force, not one behind it";
    }
}

// A kind's manager on the kept results of dir, served on loopback, and the calls of its service
// that ask no sensor for an answer.
struct ServedKind {
    // The empty initialisers let a test name just the first three members; serveKind fills in the
    // host and the manager, and the test adds the calls.
    const Kind* kind;
    std::string heldRoute;  // the settle's first request to the sensor manager
    std::string dir;        // its kept results
    std::shared_ptr<korvane::grpcserver::GrpcHost> host{};
    std::shared_ptr<void> manager{};
    std::vector<std::pair<std::string, std::function<grpc::Status()>>> calls{};
};

// The kind's service (Impl over the manager) on a loopback host of its own; its stub.
template <typename Service, typename Impl, typename Manager>
std::shared_ptr<typename Service::Stub> serveKind(ServedKind& kind, std::shared_ptr<Manager> manager) {
    // Held as a pointer to void so that one struct fits the manager of each kind; the shared
    // pointer still destroys it as its real type.
    kind.manager = manager;
    kind.host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{kind.kind->name});
    kind.host->addService(std::make_shared<Impl>(manager, false));
    // An expectation and not an assertion, since an assertion returns without a value and this
    // function has to return the stub. The address is read only after the host has started.
    EXPECT_TRUE(kind.host->initialize());
    return Service::NewStub(grpc::CreateChannel(kind.host->address(), grpc::InsecureChannelCredentials()));
}

template <typename Stub, typename Request, typename Response>
std::function<grpc::Status()> callOf(std::shared_ptr<Stub> stub,
                                     grpc::Status (Stub::*rpc)(grpc::ClientContext*, const Request&, Response*)) {
    // The stub is captured by value, so the call keeps it alive. Each call makes a new context,
    // because gRPC does not allow one to be used for a second call, and sends an empty request.
    return [stub, rpc] {
        grpc::ClientContext context;
        Request request;
        Response response;
        return ((*stub).*rpc)(&context, request, &response);
    };
}

TEST_F(LeftResultsSettle, TheKindsCallsAnswerWhileItsSettleWaitsOnTheSensorManager) {
    using Turb = grpc::korvane::turbcalibration::TurbCalibrationService;
    using Ph = grpc::korvane::phcalibration::PhCalibrationService;
    // The sensor manager's own wait: a held request ends the settle's pass only after it.
    constexpr auto kClientWait = std::chrono::seconds(10);
    // Far below the ten seconds of the held request: a call that waited on the settle would take
    // seconds, while one that does not stays well under this.
    constexpr auto kBound = std::chrono::milliseconds(1000);
    // A client of its own, with its wait set to 10000 ms, so that the length of the hold is known
    // to the test.
    const auto client = std::make_shared<korvane::tessaro::vex::VexSensorManagerApiClient>(
        fake.server.baseUrl(), std::chrono::duration_cast<std::chrono::milliseconds>(kClientWait).count());
    auto heldSensors = std::make_shared<vex::VexSensorManager>(client);
    heldSensors->add_sensor(kPh.sensorId, std::make_shared<vex::VexpHSensor>(client, kPh.sensorId));
    heldSensors->add_sensor(kTurb.sensorId, std::make_shared<vex::VexTurbiditySensor>(client, kTurb.sensorId));
    const auto anyUser = std::make_shared<korvane::usermanagement::ActingUserCheck>(nullptr, nullptr);
    // Each store gets a connection under its own name, as Qt replaces an existing connection when
    // a name is used again. The names must match those removed at the end.
    const auto connectionOf = [this](const QString& name) {
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, name));
        EXPECT_TRUE(connection->open());
        return connection;
    };
    std::vector<ServedKind> served;
    {
        ServedKind turb{&kTurb, "/turbidity/calibration/status", temp.path().toStdString() + "/held-turb"};
        // Kept before the manager is built on the same directory, so its settle has something to
        // ask the sensor manager about.
        ASSERT_TRUE(PendingCalibrationResults(turb.dir, kTurb.type).keep(keptResult(kTurb)));
        auto manager = std::make_shared<korvane::turbcal::TurbCalibrationManager>(
            std::make_shared<korvane::dblayer::DbTurbCalibrationManagement>(connectionOf("HeldTurbSettings")),
            std::make_shared<korvane::dblayer::DbCalibrationManagement>(connectionOf("HeldTurbResults")), heldSensors,
            anyUser, korvane::turbcal::TurbTiming(), turb.dir);
        const auto stub = serveKind<Turb, TurbCalibrationServiceImpl>(turb, manager);
        turb.calls = {{"GetCurrentTurbCalibrationResult", callOf(stub, &Turb::Stub::GetCurrentTurbCalibrationResult)},
                      {"GetCurrentTurbCalibrationStatus", callOf(stub, &Turb::Stub::GetCurrentTurbCalibrationStatus)},
                      {"StartTurbCalibration", callOf(stub, &Turb::Stub::StartTurbCalibration)},
                      {"CancelTurbCalibration", callOf(stub, &Turb::Stub::CancelTurbCalibration)}};
        served.push_back(std::move(turb));
    }
    {
        // pH reads no status, so the calibration list is the first request here, where turbidity
        // starts with its status.
        ServedKind ph{&kPh, "/calibrationList", temp.path().toStdString() + "/held-ph"};
        ASSERT_TRUE(PendingCalibrationResults(ph.dir, kPh.type).keep(keptResult(kPh)));
        auto manager = std::make_shared<korvane::phcal::PhCalibrationManager>(
            std::make_shared<korvane::dblayer::DbPhCalibrationManagement>(connectionOf("HeldPhSettings")),
            std::make_shared<korvane::dblayer::DbCalibrationManagement>(connectionOf("HeldPhResults")), heldSensors,
            nullptr, nullptr, anyUser, korvane::phcal::PhStepTiming(), ph.dir);
        const auto stub = serveKind<Ph, phCalibrationServiceImpl>(ph, manager);
        ph.calls = {{"GetCurrentPhCalibrationResult", callOf(stub, &Ph::Stub::GetCurrentPhCalibrationResult)},
                    {"GetAllPhCalibrationResults", callOf(stub, &Ph::Stub::GetAllPhCalibrationResults)},
                    {"StartPhCalibration", callOf(stub, &Ph::Stub::StartPhCalibration)},
                    {"CancelPhCalibration", callOf(stub, &Ph::Stub::CancelPhCalibration)}};
        served.push_back(std::move(ph));
    }
    const auto targetOf = [](const ServedKind& kind) {
        // The full path, which also names the sensor: for turbidity it is
        // /api/v1/sensors/turb-1/turbidity/calibration/status.
        return std::string("/api/v1/sensors/") + kind.kind->sensorId + kind.heldRoute;
    };
    const auto requestsTo = [this](const std::string& target) {
        // Taken once into a local, so that both ends of the count belong to the same list while
        // requests may still arrive.
        const auto all = fake.server.received();
        return std::count_if(all.begin(), all.end(), [&](const auto& request) { return request.target == target; });
    };
    // Two seconds longer than the client waits, so the pass ends by the client giving up and not
    // by a late answer.
    for (const ServedKind& kind : served) fake.stallTarget(targetOf(kind), kClientWait + std::chrono::seconds(2));

    // Every settle's first request is held at the sensor manager.
    const auto askedBy = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    for (const ServedKind& kind : served) {
        // The eight seconds are one deadline for both kinds together, polled every 20 ms.
        while (requestsTo(targetOf(kind)) == 0 && std::chrono::steady_clock::now() < askedBy) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Exactly one request is wanted: none would mean the settle did not run, and two that it
        // did not wait for the first.
        ASSERT_EQ(requestsTo(targetOf(kind)), 1) << kind.kind->name << ": the settle asked nothing";
    }
    const auto held = std::chrono::steady_clock::now();
    for (const ServedKind& kind : served) {
        for (const auto& [name, call] : kind.calls) {
            const auto began = std::chrono::steady_clock::now();
            const grpc::Status status = call();
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
            EXPECT_TRUE(status.ok()) << name << ": " << status.error_message();
            EXPECT_LT(took, kBound) << name << " waited on the settle's request";
            // Puts the time of each call into the test report, so a slow drift can be seen before
            // it reaches the bound.
            RecordProperty(name, std::to_string(took.count()) + " ms");
        }
    }
    // Eight calls of less than one second each fit into the ten seconds. Had they taken longer,
    // the last ones would have run with nothing held and shown nothing.
    ASSERT_LT(std::chrono::steady_clock::now() - held, kClientWait) << "the calls ended after the hold";

    // The held pass ends with the sensor manager's wait; the next waits its pause from there.
    std::this_thread::sleep_until(held + kClientWait + std::chrono::milliseconds(2500));
    for (const ServedKind& kind : served) {
        // Checked 2.5 seconds after the wait has run out. The count is still one only if the pause
        // is measured from the end of the slow pass, not from its start.
        EXPECT_EQ(requestsTo(targetOf(kind)), 1) << kind.kind->name << ": a slow pass was tried again at once";
        // The sensor manager gave no answer, so nothing was learned and the result must still be
        // in the directory.
        EXPECT_EQ(PendingCalibrationResults(kind.dir, kind.kind->type).records().size(), 1u)
            << kind.kind->name << ": a result not known to be held or not is kept";
    }
    // The hosts stop taking calls before the managers behind their services are released.
    for (ServedKind& kind : served) kind.host->uninitialize();
    // Drops the managers and the stubs held by the calls, and with them the stores and their
    // connections, so the names below can be removed without a connection still in use.
    served.clear();
    for (const char* name : {"HeldTurbSettings", "HeldTurbResults", "HeldPhSettings", "HeldPhResults"}) {
        QSqlDatabase::removeDatabase(name);
    }
}

}  // namespace
