/*
 * Exercises the manager that the pH calibration service calls: its run commands, its stored
 * results, and its buffers, buffer sets and settings. The manager's calls answer by filling a
 * message the test passes in, so success, extended status and error text are read from there. One
 * manager is built per test on the fixture's databases and sensors, and it must be released before
 * the fixture tears down, because runs hold the calibration database as well. The storage tests
 * chain calls: the item id that a create answers with is used to read, change or delete the item,
 * and the read shows which version is in force. One test goes through a real gRPC server and stub
 * instead of calling the manager directly.
 */
#include "PhCalibrationFixture.h"

#include "calibration/ClientResultCheck.h"
#include "grpcserver/GrpcHost.h"
#include "korvane_phcalibration_service.grpc.pb.h"
#include "phcalibration/PhCalibrationManager.h"
#include "phcalibration/PhCalibrationServiceImpl.h"
#include "usermanagement/ActingUserCheck.h"
#include "usermanagement/ManagerStatus.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <grpcpp/create_channel.h>

namespace korvane::phcal::test {
namespace {

// Answers a definite false and not an empty optional, so the acting-user check has a known setting
// to work from while the tests pass made-up user ids and names.
class UserManagementOff : public usermanagement::UserManagementSetting {
public:
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

// Gets the calibration code out of the Any in extended_status. If the Any is absent or holds
// another message type, UnpackTo returns false, which is recorded as a failure here, and the
// caller still receives the enum's default value to compare.
cal::Status codeOf(const proto::korvane::ds::status::RequestStatus& status) {
    cal::CalibRequestStatus extended;
    EXPECT_TRUE(status.extended_status().UnpackTo(&extended));
    return extended.status();
}

class PhManagerTest : public PhMachineTest {
protected:
    void SetUp() override {
        PhMachineTest::SetUp();
        // The calculator lambda captures this and reads the member when it is called, not when the
        // manager is built. A test that replaces the calculator before a run therefore has the new
        // one used.
        manager = std::make_shared<PhCalibrationManager>(
            phCalibrationDb, calibrationDb, sensors, nullptr, [this](const auto&) { return calculator; },
            std::make_shared<usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>()),
            PhStepTiming{std::chrono::milliseconds(2), 179});
    }
    void TearDown() override {
        // The manager holds its own reference to calibrationDb, so it has to go first; otherwise
        // the use count waited for below could not drop to the fixture's single one.
        manager.reset();
        // Retired runs end with their step tasks and release the database layer.
        EXPECT_TRUE(calib::test::eventually([&] { return calibrationDb.use_count() == 1; }));
        // The base teardown comes last so that step tasks of replaced runs have had their chance
        // to finish with the database it takes down.
        PhMachineTest::TearDown();
    }
    // Asks the manager anew on each call and returns a copy, which lets the tests poll it inside
    // eventually().
    proto::korvane::ds::phcal::PhCalibrationStatusResponse status() {
        proto::korvane::ds::phcal::PhCalibrationStatusResponse response;
        manager->GetCurrentPhCalibrationStatus(response);
        return response;
    }
    std::shared_ptr<PhCalibrationManager> manager;
};

// Without a run the queries differ: the status query succeeds and describes an idle manager with
// the sensor id "Unknown", while the result query fails and carries no data. The start command is
// refused with a calibration code in its extended status.
TEST_F(PhManagerTest, BeforeAnyRunCommandsAreRefusedAndStatusIsIdle) {
    proto::korvane::ds::status::RequestStatus start;
    manager->StartPhCalibration(start);
    EXPECT_FALSE(start.successfull());
    EXPECT_EQ(codeOf(start), cal::kEventNotHandled);
    const auto s = status();
    EXPECT_EQ(s.current_state(), cal::kIdle);
    EXPECT_EQ(s.sensor_id(), "Unknown");
    EXPECT_TRUE(s.status().successfull());
    proto::korvane::ds::common::GenericResponse result;
    manager->GetCurrentPhCalibrationResult(result);
    EXPECT_FALSE(result.status().successfull());
    EXPECT_FALSE(result.has_data());
}

// Starting over must not depend on the old run coming to an end. The first run is held in its step
// by readings that do not settle, then a second initialisation has to take its place.
TEST_F(PhManagerTest, InitialisationDuringAStepReplacesTheRunAtOnce) {
    std::atomic<bool> flip{false};
    // Each read inverts flip and uses the new value, so the first read gives 50 mV, the second 150
    // mV, the third 50 mV again. With 100 mV between neighbours the step finds no stable voltage
    // and stays in progress.
    sensor->onRead = [&] { sensor->millivolts = (flip = !flip) ? 50.0 : 150.0; };
    proto::korvane::ds::phcal::PhCalibrationInitResponse init;
    manager->InitializePhCalibration(request(2), init);
    ASSERT_TRUE(init.status().successfull());
    proto::korvane::ds::status::RequestStatus start;
    manager->StartPhCalibration(start);
    // The start is answered before the step is under way, so the test waits for the state; without
    // the wait the second initialisation could meet a run that is not measuring yet.
    ASSERT_TRUE(calib::test::eventually([&] { return status().current_state() == cal::kCalibrating_StepInProgress; }));

    const auto started = std::chrono::steady_clock::now();
    manager->InitializePhCalibration(request(3), init);
    // The bound catches an initialisation that blocks until the old step task has ended.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
    EXPECT_TRUE(init.status().successfull());
    // The status now describes the new run: kInitialized, where the replaced one was in
    // kCalibrating_StepInProgress.
    EXPECT_EQ(status().current_state(), cal::kInitialized);
    EXPECT_EQ(status().sensor_id(), kSensorId);
}

TEST_F(PhManagerTest, AddNewResultWithBadJsonStoresNothing) {
    proto::korvane::ds::phcal::AddPhCalibrationResult add;
    add.set_sensor_uniqueid(kSensorId);
    int added = 0;
    // The callback serves as the witness for storing: it has to stay silent for refused texts and
    // fire once for the accepted one.
    manager->onCalibrationResultAdded = [&](const std::string&) { ++added; };
    proto::korvane::ds::phcal::PhCalibrationResultResponse response;
    // Protobuf's reader alone would take the single quotes and the unquoted key.
    for (const char* bad : {"{not json", "{'payload': {'bHmkCal': true, 'dSlope': -58.1}}",
                            "{payload: {\"bHmkCal\": true, \"dSlope\": -58.1}}"}) {
        add.set_resultjsonstd(bad);
        manager->AddNewPhCalibrationResult(add, response);
        EXPECT_FALSE(response.status().successfull()) << bad;
    }
    EXPECT_EQ(added, 0);

    // The same members as in the refused texts, now in strict JSON. The flag bHmkCal set to true
    // selects the method name "pH HMK Calibration"; with false the name is "pH Calibration".
    add.set_resultjsonstd(R"({"payload":{"bHmkCal":true,"dSlope":-58.1}})");
    manager->AddNewPhCalibrationResult(add, response);
    ASSERT_TRUE(response.status().successfull());
    EXPECT_EQ(added, 1);
    EXPECT_EQ(response.calibrationresult().methodname(), "pH HMK Calibration");
    EXPECT_EQ(response.calibrationresult().header().version(), "1");
}

// Over the service on loopback: a result whose numbers are no finite numbers, whose texts hold a
// NUL, whose times name no instant, that is too long or does not read is refused with its reason
// and stores nothing; the sound one beside them is stored and read back.
TEST_F(PhManagerTest, AClientsResultIsStoredOnlyWhenEveryReaderCanShowIt) {
    auto host = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"pH results test"});
    host->addService(std::make_shared<phCalibrationServiceImpl>(manager, false));
    ASSERT_TRUE(host->initialize());
    // The channel needs the address the host reports, so it is created after initialize() has
    // succeeded.
    auto stub = grpc::korvane::phcalibration::PhCalibrationService::NewStub(
        ::grpc::CreateChannel(host->address(), ::grpc::InsecureChannelCredentials()));
    int added = 0;
    manager->onCalibrationResultAdded = [&](const std::string&) { ++added; };
    // Sends one result and returns the reply. A refusal is not a gRPC error: the call itself must
    // be ok in each case, and the verdict is in the reply's status. A ClientContext serves a
    // single call, hence a new one each time.
    const auto add = [&](const std::string& json) {
        proto::korvane::ds::phcal::AddPhCalibrationResult request;
        request.set_sensor_uniqueid(kSensorId);
        request.set_resultjsonstd(json);
        ::grpc::ClientContext context;
        proto::korvane::ds::phcal::PhCalibrationResultResponse reply;
        EXPECT_TRUE(stub->AddNewPhCalibrationResult(&context, request, &reply).ok());
        return reply;
    };
    // Puts the members between completedAt and buffersetName, so the text must end with a comma. A
    // member that repeats dSlope, dOffset or completedAt becomes a duplicate key after the sound
    // one, and the cases rely on the later value being judged: -58.1 followed by "NaN" is refused
    // for "NaN".
    const auto payload = [](const std::string& members) {
        return R"({"payloadType":"ph","payload":{"dSlope":-58.1,"dOffset":2.5,"completedAt":"2026-01-04T01:00:00+0000",)" +
               members + R"("buffersetName":"Set 1"}})";
    };
    // 50,000 nested arrays make 100,000 characters. The expected reason is that the text does not
    // read, not its length, so the nesting itself has to be turned down.
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    // Two layers refuse here. The quoted "NaN" and "Infinity" are valid doubles in protobuf's JSON
    // form, so they parse and are caught by the check on values, which names the member. A bare
    // NaN or 1e999 already fails in the reading.
    const struct {
        std::string json;
        const char* reason;  // the start of the refusal's text
    } cases[] = {
        {payload(R"("dSlope":"NaN",)"), "The result's payload.dSlope is no finite number."},
        {payload(R"("dOffset":"-Infinity",)"), "The result's payload.dOffset is no finite number."},
        {payload(R"("measurements":[{"dRawValue":"Infinity"}],)"), "The result's payload.measurements.dRawValue is no"},
        {payload("\"comment\":\"a\\u0000b\","), "The result's payload.comment holds a NUL character."},
        {payload(R"("completedAt":"2026-13-40T25:61:61",)"), "The result's payload.completedAt names no instant"},
        {payload(R"("completedAt":"yesterday",)"), "The result's payload.completedAt names no instant"},
        {payload(R"("comment":")" + std::string(calib::MAX_RESULT_JSON_BYTES, 'c') + "\","), "The result holds "},
        {R"({"payload":{"dSlope":NaN}})", "The result does not read: "},
        {R"({"payload":{"dSlope":1e999}})", "The result does not read: "},
        {R"({"payload":{"device":{"@type":"type.googleapis.com/google.protobuf.Duration","value":"1s","x":1}}})",
         "The result does not read: "},
        {R"({"payload":)" + deep + "}", "The result does not read: "},
        {"", "The result does not read: "},
    };
    for (const auto& c : cases) {
        const auto reply = add(c.json);
        EXPECT_FALSE(reply.status().successfull()) << c.json.substr(0, 120);
        // rfind with position 0 can match at the start only, so this is a prefix test that does
        // not search the rest of a possibly long text.
        EXPECT_EQ(reply.status().error().text().rfind(c.reason, 0), 0u)
            << c.json.substr(0, 120) << ": " << reply.status().error().text().substr(0, 200);
        // For the texts that do not read, this demands something after the colon, that is, a cause
        // and not just the fixed prefix.
        EXPECT_GT(reply.status().error().text().size(), std::string("The result does not read: ").size());
    }
    EXPECT_EQ(added, 0);

    // Uses the members the refused cases abused, now with sound values, to show that the checks
    // object to the values and not to the members. A negative raw value is accepted.
    const auto stored = add(payload(R"("measurements":[{"dRawValue":-12.5,"dRefPhValue":7.0}],"comment":"fine",)"));
    ASSERT_TRUE(stored.status().successfull()) << stored.status().error().text();
    EXPECT_EQ(added, 1);
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(stored.calibrationresult().header().itemuuid());
    ::grpc::ClientContext context;
    proto::korvane::ds::common::GenericResponse read;
    ASSERT_TRUE(stub->GetASpecificCalibrationResult(&context, id, &read).ok());
    EXPECT_TRUE(read.status().successfull());
    cal::CalibrationResult result;
    // Two Any layers have to be opened: the response's data holds the CalibrationResult, and its
    // calib_data holds the pH details.
    ASSERT_TRUE(read.data().UnpackTo(&result));
    proto::korvane::ds::phcal::PhCalibrationResultInfo info;
    ASSERT_TRUE(result.calib_data().UnpackTo(&info));
    EXPECT_EQ(info.payload().dslope(), -58.1);
    EXPECT_EQ(info.payload().buffersetname(), "Set 1");
    host->uninitialize();
}

// A new version counts the item's stored versions; the answer is the request with only the new
// version id. An unreadable count stores nothing and leaves the response empty.
TEST_F(PhManagerTest, ResultVersionsCountTheStoredOnesAndAnUnreadableCountStoresNothing) {
    proto::korvane::ds::phcal::AddPhCalibrationResult add;
    add.mutable_header()->set_createdbyuseruuid("{00000000-0000-4000-8000-000000000001}");
    add.set_sensor_uniqueid(kSensorId);
    add.set_resultjsonstd(R"({"payload":{"bHmkCal":false,"dSlope":-58.1}})");
    proto::korvane::ds::phcal::PhCalibrationResultResponse added;
    manager->AddNewPhCalibrationResult(add, added);
    ASSERT_TRUE(added.status().successfull()) << added.ShortDebugString();
    const auto& created = added.calibrationresult();
    EXPECT_EQ(created.methodname(), "pH Calibration");
    EXPECT_EQ(created.calib_type(), cal::kPh);
    EXPECT_EQ(created.header().createdatts(), created.header().editedatts());

    // The copy keeps the item's uuid, which ties the updates to the stored item. Its version text
    // stays "1" through all three updates, since edit is not refreshed from the answers.
    cal::CalibrationResult edit = created;
    edit.mutable_header()->set_editedbyuseruuid("{00000000-0000-4000-8000-000000000002}");
    proto::korvane::ds::phcal::PhCalibrationResultResponse updated;
    for (int i = 0; i < 3; ++i) {
        updated.Clear();
        manager->UpdatePhCalibrationResult(edit, updated);
        ASSERT_TRUE(updated.status().successfull()) << updated.ShortDebugString();
    }
    // The answer repeats the "1" of the request, while the store below says "4": one version from
    // the creation plus three updates. A client that wants the stored number has to read the item
    // again.
    EXPECT_EQ(updated.calibrationresult().header().version(), "1");
    EXPECT_NE(updated.calibrationresult().header().itemversionuuid(), created.header().itemversionuuid());
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(created.header().itemuuid());
    proto::korvane::ds::common::GenericResponse stored;
    manager->GetASpecificCalibrationResult(id, stored);
    cal::CalibrationResult current;
    ASSERT_TRUE(stored.data().UnpackTo(&current));
    EXPECT_EQ(current.header().version(), "4");
    // The version id in the answer is the real one, so it matches the stored item although the
    // version number beside it does not.
    EXPECT_EQ(current.header().itemversionuuid(), updated.calibrationresult().header().itemversionuuid());

    const QString versions = scalar("SELECT count(*) FROM t_CalibrationResults_version");
    // This text is no uuid, so the item's versions cannot be counted. The row count taken just
    // before shows that no version was written.
    edit.mutable_header()->set_itemuuid("not-an-item");
    proto::korvane::ds::phcal::PhCalibrationResultResponse refused;
    manager->UpdatePhCalibrationResult(edit, refused);
    // Zero bytes means that not even a status was set; a caller sees the default, which is not
    // successful.
    EXPECT_EQ(refused.ByteSizeLong(), 0u) << refused.ShortDebugString();
    EXPECT_EQ(scalar("SELECT count(*) FROM t_CalibrationResults_version"), versions);
}

TEST_F(PhManagerTest, ResetToDefaultWritesOnlyIntoAPhSensor) {
    sensors->add_sensor("cond-1", std::make_shared<vex::VexConductivitySensor>(fake.client(), "cond-1"));
    // Returns the success flag, after checking that neither an error nor an extended status
    // accompanies it. That holds for the refusals as well, so the flag is all a client learns.
    const auto reset = [&](const std::string& id) {
        proto::korvane::ds::phcal::CalibCmdReq request;
        request.set_uuid(id);
        request.set_currentuser("Lab User");
        proto::korvane::ds::status::RequestStatus status;
        manager->ResetToDefaultPhCalibrationResult(request, status);
        EXPECT_FALSE(status.has_error());
        EXPECT_FALSE(status.has_extended_status());
        return status.successfull();
    };
    EXPECT_FALSE(reset("no-such-sensor"));
    // This sensor is registered but measures conductivity, so being found is not enough; the type
    // has to match too.
    EXPECT_FALSE(reset("cond-1"));
    EXPECT_TRUE(reset(kSensorId));
    // The sensor that just accepted the reset now gets a 500 from the faked sensor manager, so the
    // last refusal comes from the failed write and not from the lookup.
    fake.setRouteBody("/phCalibration", 500, "{}");
    EXPECT_FALSE(reset(kSensorId));
}


namespace phpb = proto::korvane::ds::phcal;
namespace common = proto::korvane::ds::common;

phpb::PhBuffer buffer(const std::string& name, double ph) {
    phpb::PhBuffer b;
    b.mutable_header()->set_name(name);
    b.mutable_header()->set_createdbyuseruuid("{00000000-0000-4000-8000-000000000001}");
    b.set_active(true);
    // Index 0 points at the single buffer point added below, so the index counts from zero.
    b.set_refrencebufferpointindex(0);
    auto& point = *b.add_bufferpoints();
    point.set_phvalue(ph);
    point.set_tempincelsius(25.0);
    return b;
}

class PhManagerStoreTest : public PhManagerTest {
protected:
    common::ItemVersionUuidPair createBuffer(const phpb::PhBuffer& b) {
        common::CreateUpateResponse created;
        manager->CreatePhBuffer(b, created);
        EXPECT_TRUE(created.status().successfull()) << created.ShortDebugString();
        return created.itemversionuuidpair();
    }
    // The response's status is not looked at here. If no buffer comes back, the result is a
    // default message with an empty header and active false, so a test should check more than the
    // active flag.
    phpb::PhBuffer currentBuffer(const std::string& itemId) {
        common::UniqueID id;
        id.set_uuid(itemId);
        phpb::PhBufferResponse response;
        manager->GetASpecificPhBuffer(id, response);
        return response.buffer();
    }
    phpb::PhBufferset currentSet(const std::string& itemId) {
        common::UniqueID id;
        id.set_uuid(itemId);
        phpb::PhBufferSetResponse response;
        manager->GetASpecificPhBufferset(id, response);
        return response.bufferset();
    }
    phpb::PhCalibrationSetting currentSetting(const std::string& itemId) {
        common::UniqueID id;
        id.set_uuid(itemId);
        phpb::PhCalibrationSettingResponse response;
        manager->GetPhCalibrationSetting(id, response);
        return response.phcalibrationsetting();
    }
    // Deletes as user ...002, while buffer() creates as user ...001, so the header shows which of
    // them made the last change.
    proto::korvane::ds::status::RequestStatus deleteBuffer(const std::string& itemId) {
        phpb::DeleteUniqueID request;
        request.set_uuid(itemId);
        request.set_deletebyuseruuid("{00000000-0000-4000-8000-000000000002}");
        proto::korvane::ds::status::RequestStatus status;
        manager->DeletePhBuffer(request, status);
        return status;
    }
};

// A deletion keeps the item and marks it inactive, which frees its name. Creating a buffer under
// that name again revives the old item with the new content and does not make a second one.
TEST_F(PhManagerStoreTest, BufferNamesDeletionAndRevival) {
    const auto first = createBuffer(buffer("Lab 4.00", 4.00));
    common::CreateUpateResponse again;
    manager->CreatePhBuffer(buffer("Lab 4.00", 4.05), again);
    // A second buffer under an active name is refused, saying why.
    EXPECT_FALSE(again.status().successfull());
    EXPECT_EQ(usermanagement::extendedStatusOf(again.status()), proto::korvane::ds::usermanagement::kAlreadyExists);
    EXPECT_EQ(again.status().error().text(), "Buffer name already exists");
    EXPECT_FALSE(again.has_itemversionuuidpair()) << "a second buffer under an active name was stored";

    EXPECT_TRUE(deleteBuffer(first.itemuuid()).successfull());
    const phpb::PhBuffer deleted = currentBuffer(first.itemuuid());
    EXPECT_FALSE(deleted.active());
    EXPECT_EQ(deleted.header().editedbyuseruuid(), "{00000000-0000-4000-8000-000000000002}");
    // Deleting an inactive buffer is neither a success nor an error: the flag is false and no
    // error is set.
    EXPECT_FALSE(deleteBuffer(first.itemuuid()).has_error()) << "a second deletion was attempted";
    EXPECT_FALSE(deleteBuffer(first.itemuuid()).successfull());

    const auto revived = createBuffer(buffer("Lab 4.00", 4.05));
    // The item id is the deleted one's, so whatever refers to the item by that id still finds it;
    // the pH of 4.05 below shows that the content is the new one.
    EXPECT_EQ(revived.itemuuid(), first.itemuuid());
    const phpb::PhBuffer current = currentBuffer(first.itemuuid());
    EXPECT_TRUE(current.active());
    EXPECT_EQ(current.header().version(), "2");  // after the inactive version 1
    EXPECT_DOUBLE_EQ(current.bufferpoints(0).phvalue(), 4.05);
}

TEST_F(PhManagerStoreTest, BufferSetsAndTheSettingPinTheVersionsInForce) {
    const auto acid = createBuffer(buffer("Lab 4.01", 4.01));
    const auto neutral = createBuffer(buffer("Lab 7.00", 7.00));
    phpb::PhBufferset set;
    set.mutable_header()->set_name("Lab set");
    set.set_active(true);
    // The first reference names the item alone and the second below brings its version too, so one
    // set covers both the resolved and the pinned case.
    set.add_bufferuuids()->set_itemuuid(acid.itemuuid());
    *set.add_bufferuuids() = neutral;
    common::CreateUpateResponse created;
    manager->CreatePhBufferset(set, created);
    ASSERT_TRUE(created.status().successfull()) << created.ShortDebugString();
    phpb::PhBufferset stored = currentSet(created.itemversionuuidpair().itemuuid());
    ASSERT_EQ(stored.bufferuuids_size(), 2);
    EXPECT_EQ(stored.bufferuuids(0).versionuuid(), acid.versionuuid()) << "the unpinned buffer was not resolved";
    EXPECT_EQ(stored.bufferuuids(1).versionuuid(), neutral.versionuuid());

    // A newer buffer version does not move a set whose references are all pinned.
    phpb::PhBuffer changed = currentBuffer(acid.itemuuid());
    common::CreateUpateResponse updated;
    manager->UpdatePhBuffer(changed, updated);
    ASSERT_TRUE(updated.status().successfull());
    // The set is sent back as it was read, with both versions filled in. That is why it stays on
    // the older acid buffer.
    manager->UpdatePhBufferset(stored, updated);
    ASSERT_TRUE(updated.status().successfull());
    EXPECT_EQ(currentSet(stored.header().itemuuid()).bufferuuids(0).versionuuid(), acid.versionuuid());

    // The setting's buffer-set reference without a version is pinned to the set's current one.
    phpb::PhCalibrationSetting setting;
    setting.mutable_header()->set_name("Lab setting");
    setting.mutable_header()->set_version("1");
    setting.set_calibrationtype("2");
    *setting.mutable_buffersetuuid() = created.itemversionuuidpair();
    common::CreateUpateResponse settingCreated;
    // The setting is created straight in the database layer, with its ids made here, since the
    // manager is only needed for the update under test. The header is then read back so that the
    // update addresses the stored item.
    phCalibrationDb->CreatePhCalibrationSetting(setting, &settingCreated, QUuid::createUuid(), QUuid::createUuid());
    ASSERT_TRUE(settingCreated.status().successfull()) << settingCreated.ShortDebugString();
    *setting.mutable_header() = currentSetting(settingCreated.itemversionuuidpair().itemuuid()).header();
    // Drops the version but leaves the item id, which is the form of reference the update has to
    // resolve.
    setting.mutable_buffersetuuid()->clear_versionuuid();
    common::CreateUpateResponse settingUpdated;
    manager->UpdatePhCalibrationSetting(setting, settingUpdated);
    ASSERT_TRUE(settingUpdated.status().successfull()) << settingUpdated.ShortDebugString();
    // The expected version is read from the set as it stands now and not taken from the pair its
    // creation returned, because the set was updated in between.
    EXPECT_EQ(currentSetting(settingCreated.itemversionuuidpair().itemuuid()).buffersetuuid().versionuuid(),
              currentSet(stored.header().itemuuid()).header().itemversionuuid());
}

}  // namespace
}  // namespace korvane::phcal::test
