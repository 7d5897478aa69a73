/*
 * Exercises the calibration routes over HTTP: listing and reading records, storing new ones,
 * running the calibration sessions of two device kinds, and the rules for deadlines and turns.
 * Tests add fake sensors to the fixture's manager, set what the fakes hold or return, send
 * requests, and then check the answers together with what the fakes recorded. Most checks are
 * tables whose rows run in order against the same fakes, so the records build up from row to row
 * and the closing checks depend on that order.
 */
#include "HttpApiFixture.h"

#include "VEX_HttpServer/ApiJson.h"
#include "VEX_HttpServer/WriteDeadlines.h"

#include <chrono>
#include <future>

using namespace korvane::testing;

namespace {

// Wraps members in a pH envelope with a valid completedAt. The argument is a list of members
// without braces or a leading comma, and it must not be empty, or the comma after completedAt
// would make the JSON invalid.
std::string phStore(const std::string& payload) {
    return R"({"payloadType":"phCalibration","payloadVersion":"0.0.1","payload":{"completedAt":"2026-03-01T10:00:00+01:00",)" +
           payload + "}}";
}

// The same for the lyr kind, with a capSerial already filled in; capName is left to the caller,
// because rows test it with and without text.
std::string lyrStore(const std::string& payload) {
    return R"({"payloadType":"lyrCalibration","payload":{"completedAt":"2026-03-01T10:00:00Z","capSerial":"C1",)" +
           payload + "}}";
}

}  // namespace

TEST_F(HttpApiTest, CalibrationListsAndRecords) {
    auto ph = manager->addSensor("PH", 1, 1);
    auto reply = get("sensors/PH/calibrationList");
    ASSERT_EQ(reply.status, 200);
    RequestDocument empty(reply.body);
    EXPECT_STREQ(empty.Root()["payloadType"].GetString(), "calibrationList");
    EXPECT_STREQ(empty.Root()["payloadVersion"].GetString(), "0.1.0");
    // A sensor without records answers 200 with an empty array, not 404.
    EXPECT_EQ(ToCompactJson(empty.Root()["payload"]), "[]");

    ph->calibrations["Cal_2026-03-01T10:00:00Z"] = R"({"payload":{"dSlope":-58.5}})";
    // Not JSON on purpose: the list only names records, so it still shows this one, and the fault
    // appears when the record itself is read.
    ph->calibrations["broken"] = "{not json";
    // The segment before "calibration" is not checked when listing, so any word there gives the
    // same list as calibrationList.
    reply = get("sensors/PH/anything/calibration");
    RequestDocument list(reply.body);
    EXPECT_EQ(ToCompactJson(list.Root()["payload"]), R"(["Cal_2026-03-01T10:00:00Z","broken"])");

    reply = get("sensors/PH/phCalibration/Cal_2026-03-01T10:00:00Z");
    EXPECT_EQ(reply.status, 200);
    // A record that parses is laid out anew with two-space indents, so the answer differs from the
    // compact text in the store.
    EXPECT_EQ(reply.body, "{\n  \"payload\": {\n    \"dSlope\": -58.5\n  }\n}");
    reply = get("sensors/PH/phCalibration/broken");
    EXPECT_EQ(reply.status, 500);
    // A record that does not parse comes back as stored, with status 500, so the caller can still
    // see its text.
    EXPECT_EQ(reply.body, "{not json");
    reply = get("sensors/PH/phCalibration/initialHmkCal");
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.body, "");
    // The kind in the path is compared with the sensor's kind before the record is looked up: the
    // same name gave 404 under phCalibration and gives 418 here.
    EXPECT_EQ(get("sensors/PH/lyrCalibration/initialHmkCal").status, 418);
}

TEST_F(HttpApiTest, RecordNamesFromTheUrlNeverReachTheStoreUnchecked) {
    auto ph = manager->addSensor("PH", 1, 1);
    ph->calibrations["Cal_1"] = "{}";
    // Once percent-decoded, these names contain slashes, a run of dots or a zero byte.
    for (const char* name : {"..%2F..%2Fetc%2Fpasswd", "a%2Fb", "..%2E", "x%00y", "%2Fetc%2Fshadow"}) {
        const auto reply = get(std::string("sensors/PH/phCalibration/") + name);
        EXPECT_EQ(reply.status, 404) << name;
    }
    // The 404 alone would not show this, since an unknown name gives it too; the empty list proves
    // that the store was not asked.
    EXPECT_TRUE(ph->calibrationReads.empty());
    EXPECT_EQ(get("sensors/PH/phCalibration/Cal_1").status, 200);
    // An ordinary name does get recorded, which shows that the empty list above was not due to a
    // fake that records nothing.
    EXPECT_EQ(ph->calibrationReads, std::vector<std::string>{"Cal_1"});
}

TEST_F(HttpApiTest, CalibrationStoresValidateTheirPayload) {
    manager->addSensor("PH", 1, 1);
    manager->addSensor("LYR", 2, 2);
    manager->addSensor("COND", 3, 3);
    // The slope and offset rules apply only when bValid is true: dSlope 3 without an offset is
    // stored with bValid false, while a missing dOffset is refused with bValid true. For lyr,
    // dSlopeAdjust has to be written as a decimal, so 1 is refused and 1.0 is taken, and an empty
    // capName is refused even with bDefault. A time zone of +15:00 is refused and -12:00 with
    // milliseconds is accepted.
    struct Case {
        const char* path;
        std::string body;
        int status;
        std::string answer;
    } cases[] = {
        {"sensors/PH/phCalibration", phStore(R"("bDefault":true)"), 200, "Calibration successfully stored"},
        {"sensors/PH/ph/calibration", phStore(R"("bValid":true,"dSlope":-58.0,"dOffset":100.5)"), 400,
         "Invalid JSON payload"},
        {"sensors/PH/phCalibration", phStore(R"("bValid":true,"dSlope":0.5,"dOffset":1)"), 400, "Invalid JSON payload"},
        {"sensors/PH/phCalibration", phStore(R"("bValid":false,"dSlope":3)"), 200, "Calibration successfully stored"},
        {"sensors/PH/phCalibration", phStore(R"("bValid":"x")"), 400, "Invalid JSON payload JSON Exception: IsBool()"},
        {"sensors/PH/phCalibration", phStore(R"("bValid":true,"dSlope":-58.0)"), 400,
         "Invalid JSON payload JSON Exception: false"},
        {"sensors/PH/phCalibration", R"({"payloadType":"phCalibration","payload":{"completedAt":"2026-13-01T10:00:00Z"}})",
         500, "Failed to store the calibration"},
        {"sensors/PH/phCalibration", R"({"payloadType":"phCalibration","payload":{"bDefault":true}})", 400,
         "Invalid JSON payload"},
        {"sensors/LYR/lyrCalibration", lyrStore(R"("capName":"N","bValid":true,"dSlopeAdjust":1)"), 400,
         "Invalid JSON payload"},
        {"sensors/LYR/lyr/calibration", lyrStore(R"("capName":"N","bValid":true,"dSlopeAdjust":1.0)"), 200,
         "Calibration successfully stored"},
        {"sensors/LYR/lyrCalibration", lyrStore(R"("capName":"","bDefault":true)"), 400, "Invalid JSON payload"},
        {"sensors/COND/condCalibration",
         R"({"payloadType":"condCalibration","payload":{"completedAt":"2026-03-01T10:00:00+15:00"}})", 400,
         "Invalid JSON payload"},
        {"sensors/COND/cond/calibration",
         R"({"payloadType":"condCalibration","payload":{"completedAt":"2026-03-01T10:00:00.250-12:00"}})", 200,
         "Calibration successfully stored"},
        {"sensors/COND/phCalibration", phStore(R"("bDefault":true)"), 418, "Sensor is not a ph Sensor"},
    };
    for (const auto& c : cases) {
        const auto reply = post(c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.path << " " << c.body;
        EXPECT_EQ(reply.body, c.answer) << c.path << " " << c.body;
    }
    // The whole document, envelope included, goes to the store.
    auto ph = manager->sensors["PH"];
    // Two of the PH rows expect 200, the bDefault one and the bValid false one, so no refused
    // document reached the store. The check is an ASSERT because the next line reads element 0.
    ASSERT_EQ(ph->stored.size(), 2u);
    RequestDocument stored(ph->stored[0]);
    EXPECT_STREQ(stored.Root()["payloadType"].GetString(), "phCalibration");
    // From here the document is valid and the store itself fails.
    ph->storeOk = false;
    const auto reply = post("sensors/PH/phCalibration", phStore(R"("bDefault":true)"));
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.body, "Failed to store the calibration");
}

TEST_F(HttpApiTest, BodProbeAndTurbiditySessions) {
    manager->addSensor("BOD", 9, 1);
    manager->addSensor("TRB", 4, 2);
    // State 4 is reported as "CALPOINT_IN_PROGRESS" and error 3 as "sensor timeout"; the middle
    // values are the calibration point and its standard.
    ralvix->status = {4, 1, 100.0, 3};
    auto reply = get("sensors/BOD/kelRalvik/calibration/status");
    EXPECT_EQ(reply.body, "{\n  \"payloadType\": \"kelRalvik/calibration/status\",\n  \"payloadVersion\": \"0.0.1\",\n"
                          "  \"payload\": {\n    \"state\": \"CALPOINT_IN_PROGRESS\",\n    \"calPoint\": 1,\n"
                          "    \"standardValue\": 100.0,\n    \"error\": \"sensor timeout\"\n  }\n}");
    turbidity->state = 2;
    turbidity->calPoint = 1;
    turbidity->standard = 20.0;
    reply = get("sensors/TRB/turbidity/calibration/status");
    RequestDocument trb(reply.body);
    EXPECT_STREQ(trb.Root()["payloadType"].GetString(), "turbidityCalibration/status");
    EXPECT_STREQ(trb.Root()["payload"]["state"].GetString(), "CALPOINT_DONE");
    EXPECT_DOUBLE_EQ(trb.Root()["payload"]["standardInNTU"].GetDouble(), 20.0);
    // The turbidity routes can be spelled in two ways, "turbidity/calibration/..." and
    // "turbidityCalibration/..."; the rows below use both.
    EXPECT_EQ(get("sensors/TRB/turbidityCalibration/status").status, 200);

    const std::string bodPoint = R"({"payloadType":"kelRalvik/calibration/doCalPoint","payload":{"calPoint":1,"standardValue":100}})";
    const std::string trbPoint = R"({"payloadType":"turbidityCalibration/doCalPoint","payload":{"calPoint":2,"standardInNTU":20}})";
    // Here result is the code the fake device returns. Each device has its own mapping: 3 from the
    // BOD probe means an unsupported point and gives 400, while 3 from the turbidity sensor gives
    // 409. Rows refused for their body or sensor kind carry result 0, so their status can only
    // come from the request checks. An accept that succeeds gives 202 for the probe and 200 for
    // turbidity.
    struct Case {
        const char* path;
        std::string body;
        int result;
        int status;
        std::string answer;
    } cases[] = {
        {"sensors/BOD/kelRalvik/calibration/doCalPoint", bodPoint, 0, 202, "Calibration point measurement started"},
        {"sensors/BOD/kelRalvik/calibration/doCalPoint", bodPoint, 1, 200, "Calibration already in progress"},
        {"sensors/BOD/kelRalvik/calibration/doCalPoint", bodPoint, 3, 400,
         "Only calPoint 1 with standardValue 0 or 100 is supported"},
        {"sensors/BOD/kelRalvik/calibration/doCalPoint", bodPoint, 2, 409, "Cannot start calibration in current state"},
        {"sensors/BOD/kelRalvik/calibration/doCalPoint",
         R"({"payloadType":"kelRalvik/calibration/doCalPoint","payload":{"calPoint":1.5,"standardValue":0}})", 0, 400,
         "Invalid JSON payload: JSON Exception: data_.f.flags & kIntFlag"},
        {"sensors/BOD/kelRalvik/calibration/doCalPoint", trbPoint, 0, 400, "Invalid payload type"},
        {"sensors/TRB/turbidity/calibration/doCalPoint", trbPoint, 3, 409, "Cannot start calibration in current state"},
        {"sensors/TRB/turbidityCalibration/doCalPoint", trbPoint, 0, 202, "Calibration point measurement started"},
        {"sensors/BOD/kelRalvik/calibration/doCancel", "", 0, 200, "Calibration canceled"},
        {"sensors/TRB/turbidity/calibration/doCancel", "", 2, 409, "Cannot cancel calibration in current state"},
        {"sensors/BOD/kelRalvik/calibration", R"({"payloadType":"kelRalvik/calibration","payload":{}})", 0, 400,
         "Invalid timestamp"},
        {"sensors/BOD/kelRalvik/calibration",
         R"({"payloadType":"kelRalvik/calibration","payload":{"completedAt":"2026-03-01T10:00:00Z","userName":"ann"}})", 0,
         202, "Calibration accept started"},
        {"sensors/BOD/kelRalvik/calibration",
         R"({"payloadType":"kelRalvik/calibration","payload":{"completedAt":"2026-03-01T10:00:00Z","userName":"ann"}})", 4,
         500, "Failed to accept calibration"},
        {"sensors/TRB/turbidityCalibration",
         R"({"payloadType":"turbidityCalibration","payload":{"completedAt":"2026-03-01T10:00:00Z","userName":"ann","bDefault":true}})",
         0, 200, "Calibration accepted"},
        {"sensors/TRB/turbidity/calibration",
         R"({"payloadType":"turbidityCalibration","payload":{"completedAt":"2026-03-01T10:00:00Z","userName":"ann"}})", 2,
         409, "Cannot set calibration in current state"},
        {"sensors/TRB/kelRalvik/calibration/doCancel", "", 0, 418, "Sensor is not a Ralvix Sensor"},
    };
    for (const auto& c : cases) {
        // Both fakes get the code, because the row's path decides which of them is called.
        ralvix->result = c.result;
        turbidity->result = c.result;
        const auto reply = post(c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.path << " " << c.body;
        EXPECT_EQ(reply.body, c.answer) << c.path << " " << c.body;
    }
    // The first row's point arrives as a double although the body wrote the integer 100.
    EXPECT_EQ(ralvix->points.front(), (std::pair<int32_t, double>{1, 100.0}));
    // The row without completedAt comes earlier in the table, so finding the complete accept in
    // front shows that the refused one never reached the device.
    EXPECT_EQ(ralvix->accepts.front(), "2026-03-01T10:00:00Z|ann|0");
}

// A write is applied only while its caller still waits, counted from its arrival; one that
// names no time left is applied as before, and a time left that does not read is refused.
TEST_F(HttpApiTest, AWriteIsAppliedOnlyWithinItsCallersTimeLeft) {
    auto ph = manager->addSensor("PH", 1, 1);
    manager->addSensor("BOD", 9, 1);
    ralvix->status = {5, 1, 100.0, 0};
    const std::string phBody = phStore(R"("bDefault":true)");
    const std::string bodAccept =
        R"({"payloadType":"kelRalvik/calibration","payload":{"completedAt":"2026-03-01T10:00:00Z","userName":"u"}})";
    // A time left of 0 is refused however fast the server is, and 5000 ms leaves ample room on a
    // slow machine, so the rows do not depend on timing.
    struct Case {
        const char* what;
        const char* path;
        const std::string* body;
        std::map<std::string, std::string> headers;
        int status;
        bool applied;
    } cases[] = {
        {"no time left named", "sensors/PH/phCalibration", &phBody, {}, 200, true},
        {"5 s left", "sensors/PH/phCalibration", &phBody, {{"Korvane-Time-Left", "5000"}}, 200, true},
        {"nothing left", "sensors/PH/phCalibration", &phBody, {{"Korvane-Time-Left", "0"}}, 412, false},
        {"a time left that does not read", "sensors/PH/phCalibration", &phBody, {{"Korvane-Time-Left", "soon"}}, 400, false},
        {"an accept with nothing left", "sensors/BOD/kelRalvik/calibration", &bodAccept, {{"Korvane-Time-Left", "0"}}, 412, false},
        {"an accept with 5 s left", "sensors/BOD/kelRalvik/calibration", &bodAccept, {{"Korvane-Time-Left", "5000"}}, 202, true},
    };
    for (const auto& c : cases) {
        // The sum covers both fakes, so one comparison serves pH stores and probe accepts alike; a
        // refused write must leave it unchanged.
        const std::size_t storesBefore = ph->stored.size() + ralvix->accepts.size();
        const auto reply = httpRequest(port, "POST", std::string("/api/v1/") + c.path, *c.body, c.headers);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_EQ(ph->stored.size() + ralvix->accepts.size(), storesBefore + (c.applied ? 1 : 0)) << c.what;
        if (c.status == 412) EXPECT_EQ(reply.body, "The caller's deadline has passed; nothing was applied.") << c.what;
    }
}

// A list read that begins while a write to the same sensor is applied answers once the write is
// done: read after the write's deadline, it shows what the write did. A write that waits for the
// sensor's turn past its time left is refused; the turn of a sensor id lasts only while a
// request holds or waits for it.
TEST_F(HttpApiTest, ASensorsRequestsTakeTurnsAndTheWaitCountsAgainstAWritesTimeLeft) {
    using namespace std::chrono;
    auto ph = manager->addSensor("PH", 1, 1);
    manager->addSensor("PH2", 1, 1);
    // Holds the sensor's turn for 600 ms during each store, long enough for the requests below to
    // pile up behind it.
    ph->storeTakes = milliseconds(600);
    // Taken before the first write is sent, so the store cannot end earlier than 600 ms after it.
    const auto started = steady_clock::now();
    const auto write = [&](const char* timeLeft) {
        // The returned future has to be kept: one from std::async waits in its destructor, so
        // dropping it would make the writes run one after the other.
        return std::async(std::launch::async, [this, timeLeft] {
            return httpRequest(port, "POST", "/api/v1/sensors/PH/phCalibration", phStore(R"("bDefault":true)"),
                               {{"Korvane-Time-Left", timeLeft}});
        });
    };
    // Its deadline is checked just before the store begins, so it succeeds although the store then
    // runs far past its 200 ms.
    auto first = write("200");
    // Gives the first write time to take the turn, so the second is sure to queue behind it.
    std::this_thread::sleep_for(milliseconds(100));
    // Sent at about 100 ms, it gets its turn at about 600 ms; by then it has waited some 500 ms of
    // its 300 and is refused.
    auto second = write("300");  // waits for the first's 600 ms
    std::this_thread::sleep_for(milliseconds(200));
    // One write holds the turn and another waits, yet they share a single entry for "PH".
    EXPECT_EQ(SensorTurn::idsInUse(), 1u);
    // Another sensor's list does not wait.
    EXPECT_EQ(get("sensors/PH2/calibrationList").status, 200);
    // Below the 600 ms at which the store ends, so the other sensor's list cannot have waited for
    // it.
    EXPECT_LT(steady_clock::now() - started, milliseconds(550));
    EXPECT_EQ(get("sensors/PH/calibrationList").status, 200);
    // The list of the busy sensor came back only after the store was done.
    EXPECT_GE(steady_clock::now() - started, milliseconds(600));
    EXPECT_EQ(first.get().status, 200);
    const auto late = second.get();
    EXPECT_EQ(late.status, 412);
    // Only the first write was stored; the late one changed nothing.
    EXPECT_EQ(ph->stored.size(), 1u);

    // Ids that name no sensor get 404 for reads and writes, and must not leave entries behind that
    // would let the map grow with each new id.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(get("sensors/NONE" + std::to_string(i) + "/calibrationList").status, 404);
        EXPECT_EQ(post("sensors/NONE" + std::to_string(i) + "/phCalibration", phStore(R"("bDefault":true)")).status, 404);
    }
    EXPECT_EQ(SensorTurn::idsInUse(), 0u);
}
