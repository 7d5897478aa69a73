/*
 * Tests the turbidity calibration, the real one against a fake sensor and the mock against a
 * settable clock. With the fake, each command raises a status bit that the calibration polls for,
 * and the fake records the stored records, menu marks, cancels and pauses that the tests then
 * check. Points are taken in order from 1, each settled before the next, and a normal accept needs
 * at least two; a factory-state accept needs none. Time is simulated in both halves, so long waits
 * cost no real time. The mock's results are read back from the calibration store.
 */
#include "../../store/tests/StoreTestSupport.h"

#include "calibration/TurbidityCalibration.h"
#include "store/CalibrationHistoryStore.h"
#include "store/CalibrationNames.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace sensorstore;

namespace {

// A turbidity sensor that raises each step's status bit for one poll after the command.
struct FakeTurbiditySensor {
    // Guards the status bit, the sensor's record and the lists of stored records and menu marks,
    // which the callbacks share with the test.
    std::mutex mutex;
    uint64_t pendingBit = 0;
    bool bitShown = false;
    // When false, commands still succeed but their bit does not appear, which leaves the
    // calibration waiting until its time-out.
    bool answerBits = true;
    // The quality reported for a point: 1 lets it pass, 0 makes it an invalid point.
    uint8_t rating = 1;
    bool hasRecord = false;
    tagTrbCal record;
    std::vector<tagTrbCal> stored;
    std::vector<bool> menuMarks;
    std::atomic<int> cancels{0};
    std::atomic<int> pauses{0};
    std::atomic<int64_t> clock{0};
    std::string failing;  // the one command that fails

    // Showing starts afresh with each command, even if the bit of the previous one was not polled
    // to its end.
    void raise(uint64_t bit) {
        std::lock_guard<std::mutex> lock(mutex);
        pendingBit = answerBits ? bit : 0;
        bitShown = false;
    }

    TurbiditySensorAccess access() {
        TurbiditySensorAccess a;
        a.sensorExists = [](const std::string& id) { return id == "T1"; };
        a.pauseMeasurement = [this](const std::string&, bool on) { pauses += on ? 1 : -1; };
        a.readStatusFlags = [this](const std::string&, uint64_t& flags) {
            std::lock_guard<std::mutex> lock(mutex);
            // After raise(0x10) the first poll gives 0x10 and marks it as shown; the second gives
            // 0 and forgets the bit. The flags must be taken before the mark is set, or the bit
            // would not be seen at all.
            flags = bitShown ? 0 : pendingBit;
            if (pendingBit) bitShown = true;
            if (flags == 0) pendingBit = 0;
            return true;
        };
        a.turbStartCal = [this](const std::string&, VT_CALSETTING&) {
            if (failing == "turbStartCal") return false;
            raise(0x10);
            return true;
        };
        a.turbStartCalPoint = [this](const std::string&, int, float) {
            if (failing == "turbStartCalPoint") return false;
            raise(0x20);
            return true;
        };
        a.turbReadCalQuality = [this](const std::string&, VEX_VT_CALDATA& q) {
            if (failing == "turbReadCalQuality") return false;
            q.quality = rating;
            return true;
        };
        a.turbCompleteCal = [this](const std::string&, int32_t) {
            if (failing == "turbCompleteCal") return false;
            raise(0x02);
            return true;
        };
        // Counted only: a cancel does not touch a pending bit.
        a.turbCancelCal = [this](const std::string&) {
            ++cancels;
            return true;
        };
        // Raises the same bit as the start of a calibration.
        a.turbCalFactoryReset = [this](const std::string&) {
            if (failing == "turbCalFactoryReset") return false;
            raise(0x10);
            return true;
        };
        a.readCalibrationRecord = [this](const std::string&, tagTrbCal& r) {
            std::lock_guard<std::mutex> lock(mutex);
            // Without a record the caller's argument is left as it was and the result is false.
            if (hasRecord) r = record;
            return hasRecord;
        };
        a.turbStoreCalibration = [this](const std::string&, const tagTrbCal& r) {
            if (failing == "turbStoreCalibration") return false;
            std::lock_guard<std::mutex> lock(mutex);
            stored.push_back(r);
            // What is stored becomes the sensor's current record, so a later calibration reads it
            // back.
            record = r;
            hasRecord = true;
            return true;
        };
        a.readMenuMode = [](const std::string&, bool& ntu) {
            ntu = true;
            return true;
        };
        a.turbSetCalibratedInMenu = [this](const std::string&, bool calibrated) {
            if (failing == "turbSetCalibratedInMenu") return false;
            std::lock_guard<std::mutex> lock(mutex);
            menuMarks.push_back(calibrated);
            return true;
        };
        // Moves the clock instead of waiting: a sleep of 1 ms adds 1,000,000 ns.
        a.sleepMs = [this](int64_t ms) { clock += ms * 1000000; };
        a.now = [this] { return clock.load(); };
        return a;
    }
};

// Waits for about two seconds at the least before giving up. A step still busy then is returned as
// such and fails the caller's check.
TurbidityCalibrationStatus settled(ITurbidityCalibration& calibration, const std::string& id) {
    TurbidityCalibrationStatus status;
    for (int i = 0; i < 2000; ++i) {
        calibration.GetCalibStatus(id, status);
        if (status.state != kTurbCalPointInProgress && status.state != kTurbAcceptInProgress) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return status;
}

}  // namespace

TEST(TurbidityCalibrationTest, TwoPointsOverAThreePointRecordKeepTheThirdPoint) {
    FakeTurbiditySensor sensor;
    sensor.hasRecord = true;
    turbidityCalibrationFromJson(parsed(R"({"completedAt":"2010-01-01T00:00:00Z","bValid":true,
        "calPoints":[{"standardInNTU":1},{"standardInNTU":2},{"standardInNTU":3}]})"),
                                 sensor.record);
    TurbidityCalibrationReal calibration(sensor.access());
    // Points cannot be skipped: point 2 without point 1, and below point 3 straight after point 1,
    // are refused with 3.
    EXPECT_EQ(calibration.DoCalPoint("T1", 2, 10), 3);
    EXPECT_EQ(calibration.DoCalPoint("T1", 1, 0.02), 0);
    EXPECT_EQ(settled(calibration, "T1").state, kTurbCalPointDone);
    EXPECT_EQ(calibration.DoCalPoint("T1", 3, 100), 3);
    // One point is not enough to accept, so the state does not allow it yet and the answer is 2.
    EXPECT_EQ(calibration.AcceptCalibration("T1", "2003-01-01T00:00:00Z", "op", false), 2);
    EXPECT_EQ(calibration.DoCalPoint("T1", 2, 20), 0);
    EXPECT_EQ(settled(calibration, "T1").state, kTurbCalPointDone);
    // A time that cannot be parsed is refused without harm to the session: the accept right after
    // it still finds both points.
    EXPECT_EQ(calibration.AcceptCalibration("T1", "not a time", "op", false), 2);
    EXPECT_EQ(calibration.AcceptCalibration("T1", "2003-01-01T00:00:00Z", "a-very-long-user-name", false), 0);
    EXPECT_EQ(settled(calibration, "T1").state, kTurbIdle);

    ASSERT_EQ(sensor.stored.size(), 1u);
    const tagTrbCal& r = sensor.stored[0];
    EXPECT_EQ(getU32(r.bytes.data(), 0), 86400u);
    EXPECT_FLOAT_EQ(getF32(r.bytes.data(), 4), 0.02f);
    EXPECT_FLOAT_EQ(getF32(r.bytes.data(), 8), 20.0f);
    // Comes from the old record's standards 1, 2 and 3; the first two were replaced by 0.02 and
    // 20.
    EXPECT_FLOAT_EQ(getF32(r.bytes.data(), 12), 3.0f);
    EXPECT_EQ(r.bytes[16], 1);
    EXPECT_EQ(r.bytes[17], 0x13);  // NTU, three points: the sensor keeps its third
    // The field has 16 bytes, one of them for the terminating zero, so 15 characters of the name
    // are kept.
    EXPECT_EQ(getText(r.bytes.data(), 20, 16), "a-very-long-use");
    EXPECT_EQ(sensor.menuMarks, std::vector<bool>{true});
    EXPECT_EQ(sensor.pauses.load(), 0);
}

// What a two-point calibration keeps of the sensor's current record.
TEST(TurbidityCalibrationTest, TwoPointsCountWhatTheCurrentRecordHolds) {
    const struct {
        const char* current;  // null: no record
        int count;
        float third;
    } cases[] = {
        {R"({"completedAt":"2010-01-01T00:00:00Z","bValid":true,"calPoints":[{"standardInNTU":1},{"standardInNTU":2},{"standardInNTU":3}]})", 3, 3.0f},
        {R"({"completedAt":"2010-01-01T00:00:00Z","bValid":true,"calPoints":[{"standardInNTU":1}]})", 2, 0.0f},
        {R"({"completedAt":"2010-01-01T00:00:00Z","bDefault":true})", 2, 0.0f},
        {nullptr, 2, 0.0f},
    };
    for (const auto& c : cases) {
        FakeTurbiditySensor sensor;
        sensor.hasRecord = c.current != nullptr;
        if (c.current) turbidityCalibrationFromJson(parsed(c.current), sensor.record);
        TurbidityCalibrationReal calibration(sensor.access());
        for (int point = 1; point <= 2; ++point) {
            ASSERT_EQ(calibration.DoCalPoint("T1", point, 10.0 * point), 0);
            ASSERT_EQ(settled(calibration, "T1").state, kTurbCalPointDone);
        }
        ASSERT_EQ(calibration.AcceptCalibration("T1", "2003-01-01T00:00:00Z", "op", false), 0);
        EXPECT_EQ(settled(calibration, "T1").state, kTurbIdle);
        ASSERT_EQ(sensor.stored.size(), 1u);
        const uint8_t* b = sensor.stored[0].bytes.data();
        // Streaming a null char pointer is undefined, so the case without a record gets a name of
        // its own.
        const char* name = c.current ? c.current : "no record";
        EXPECT_EQ(b[17] & 3, c.count) << name;
        EXPECT_FLOAT_EQ(getF32(b, 8), 20.0f) << name;
        EXPECT_FLOAT_EQ(getF32(b, 12), c.third) << name;
        // Byte 18 marks the factory state; it is 1 after a factory-state accept.
        EXPECT_EQ(b[18], 0) << name;
    }
}

TEST(TurbidityCalibrationTest, FailuresEndInCalError) {
    FakeTurbiditySensor sensor;
    sensor.rating = 0;
    TurbidityCalibrationReal calibration(sensor.access());
    ASSERT_EQ(calibration.DoCalPoint("T1", 1, 1), 0);
    TurbidityCalibrationStatus status = settled(calibration, "T1");
    EXPECT_EQ(status.state, kTurbCalError);
    EXPECT_EQ(status.error, kTurbErrorInvalidCalPoint);
    // The sensor had already started its calibration when the rating came back unusable, so it has
    // to be told to stop.
    EXPECT_EQ(sensor.cancels.load(), 1);
    // Unlike the optical BOD calibration, this one does not take a new point from the error state.
    EXPECT_EQ(calibration.DoCalPoint("T1", 1, 1), 2);

    // A factory-state accept works from the error state.
    ASSERT_EQ(calibration.AcceptCalibration("T1", "2020-01-01T00:00:00Z", "op", true), 0);
    EXPECT_EQ(settled(calibration, "T1").state, kTurbIdle);
    ASSERT_EQ(sensor.stored.size(), 1u);
    EXPECT_EQ(sensor.stored[0].bytes[18], 1);
    EXPECT_EQ(sensor.stored[0].bytes[17] & 3, 0);
    // The factory state clears the calibrated mark in the sensor's menu, where a normal accept
    // sets it.
    EXPECT_EQ(sensor.menuMarks, std::vector<bool>{false});

    sensor.answerBits = false;  // the sensor never confirms: time-out
    sensor.rating = 1;
    ASSERT_EQ(calibration.DoCalPoint("T1", 1, 1), 0);
    status = settled(calibration, "T1");
    EXPECT_EQ(status.state, kTurbCalError);
    EXPECT_EQ(status.error, kTurbErrorSensorTimeout);
    // 60 seconds in nanoseconds, on the simulated clock. That clock runs from the start of the
    // test, so the earlier steps are included, hence the lower bound only.
    EXPECT_GE(sensor.clock.load(), 60000LL * 1000000);
}

// Each failing command ends its step in CAL_ERROR; the calibration is cancelled in the sensor
// only where the sensor had started one and nothing was stored yet.
TEST(TurbidityCalibrationTest, EachFailingCommandGivesItsErrorAndCancel) {
    enum Step { kPoint, kAccept, kFactory };
    const struct {
        const char* failing;
        Step step;
        int error;
        int cancels;
    } cases[] = {
        {"turbStartCal", kPoint, kTurbErrorSensorTimeout, 0},
        {"turbStartCalPoint", kPoint, kTurbErrorSensorTimeout, 1},
        {"turbReadCalQuality", kPoint, kTurbErrorSensorTimeout, 1},
        {"turbCompleteCal", kAccept, kTurbErrorAcceptFailed, 1},
        {"turbStoreCalibration", kAccept, kTurbErrorAcceptFailed, 0},
        {"turbSetCalibratedInMenu", kAccept, kTurbErrorAcceptFailed, 0},
        {"turbCalFactoryReset", kFactory, kTurbErrorAcceptFailed, 0},
        {"turbStoreCalibration", kFactory, kTurbErrorAcceptFailed, 0},
    };
    // Each case gets a new sensor and calibration, so the counts checked below belong to one
    // failure.
    for (const auto& c : cases) {
        FakeTurbiditySensor sensor;
        TurbidityCalibrationReal calibration(sensor.access());
        if (c.step == kPoint) {
            sensor.failing = c.failing;
            ASSERT_EQ(calibration.DoCalPoint("T1", 1, 1), 0);
        } else if (c.step == kAccept) {
            for (int point = 1; point <= 2; ++point) {
                ASSERT_EQ(calibration.DoCalPoint("T1", point, point), 0);
                ASSERT_EQ(settled(calibration, "T1").state, kTurbCalPointDone);
            }
            // Set only after both points are done, so that the failure falls into the accept and
            // not into a point.
            sensor.failing = c.failing;
            ASSERT_EQ(calibration.AcceptCalibration("T1", "2020-01-01T00:00:00Z", "op", false), 0);
        } else {
            sensor.failing = c.failing;
            ASSERT_EQ(calibration.AcceptCalibration("T1", "2020-01-01T00:00:00Z", "op", true), 0);
        }
        const TurbidityCalibrationStatus status = settled(calibration, "T1");
        EXPECT_EQ(status.state, kTurbCalError) << c.failing;
        EXPECT_EQ(status.error, c.error) << c.failing;
        EXPECT_EQ(sensor.cancels.load(), c.cancels) << c.failing;
        // Measuring has to be resumed on each of these error paths too.
        EXPECT_EQ(sensor.pauses.load(), 0) << c.failing;
        if (c.step != kPoint) {
            // Shows the order of an accept: the menu is marked last, so a failure in completing,
            // resetting or storing leaves it untouched.
            EXPECT_TRUE(sensor.menuMarks.empty()) << c.failing;
        }
    }
}

TEST(TurbidityCalibrationTest, CancelOnlyWhatRuns) {
    FakeTurbiditySensor sensor;
    TurbidityCalibrationReal calibration(sensor.access());
    // With nothing running the cancel is refused with 2 and no command goes to the sensor.
    EXPECT_EQ(calibration.DoCancel("T1"), 2);
    EXPECT_EQ(sensor.cancels.load(), 0);
    ASSERT_EQ(calibration.DoCalPoint("T1", 1, 1), 0);
    settled(calibration, "T1");
    EXPECT_EQ(calibration.DoCancel("T1"), 0);
    EXPECT_EQ(sensor.cancels.load(), 1);  // the sensor had started a calibration
    TurbidityCalibrationStatus status;
    calibration.GetCalibStatus("T1", status);
    EXPECT_EQ(status.state, kTurbIdle);
}

using TurbidityMockTest = StoreTest;

TEST_F(TurbidityMockTest, PlaysByTimeAndStoresTheRecord) {
    // Captured by reference in the clock below, so the clock has to be taken out again before this
    // variable goes out of scope.
    int64_t now = 0;
    TurbidityCalibrationMock::setClock([&now] { return now; });
    // With no calibration installed, the getter supplies the mock; the cast below makes sure of
    // that before the test relies on its clock.
    setTurbidityCalibration(nullptr);
    auto calibration = getTurbidityCalibration();
    ASSERT_TRUE(dynamic_cast<TurbidityCalibrationMock*>(calibration.get()));
    calibration->ClearSession("M1");
    EXPECT_EQ(turbidityDoCalPoint("M1", 1, 0.02), 0);
    TurbidityCalibrationStatus status;
    // 9 seconds into the point it is still running; 2 seconds more, at 11, it is done.
    now += 9000000000LL;
    turbidityGetCalibStatus("M1", status);
    EXPECT_EQ(status.state, kTurbCalPointInProgress);
    now += 2000000000LL;
    turbidityGetCalibStatus("M1", status);
    EXPECT_EQ(status.state, kTurbCalPointDone);
    EXPECT_EQ(turbidityAcceptCalibration("M1", "2020-01-01T00:00:00Z", "op", false), 2);
    EXPECT_EQ(turbidityDoCalPoint("M1", 2, 20), 0);
    // One nanosecond past 10 seconds. No status is read in between, so the accept itself has to
    // notice that the second point is over.
    now += 10000000001LL;
    EXPECT_EQ(turbidityAcceptCalibration("M1", "2020-01-01T00:00:00Z", "op", false), 0);
    now += 2000000000LL;
    turbidityGetCalibStatus("M1", status);
    EXPECT_EQ(status.state, kTurbIdle);
    JsonDocument stored;
    ASSERT_TRUE(loadCalibration("M1", kCurrentCalibrationName, stored));
    EXPECT_EQ(stored["payload"]["calPointCount"].GetInt(), 2);

    EXPECT_EQ(turbidityAcceptCalibration("M1", "2020-01-02T00:00:00Z", "op", true), 0);
    now += 2000000000LL;
    // Read for its effect: it lets the mock see that the time for the accept has passed before the
    // stored document is checked.
    turbidityGetCalibStatus("M1", status);
    ASSERT_TRUE(loadCalibration("M1", kCurrentCalibrationName, stored));
    EXPECT_EQ(stored["payload"]["calPointCount"].GetInt(), 0);
    EXPECT_TRUE(stored["payload"]["bDefault"].GetBool());
    // The factory-state accept has finished and the session is idle, so there is nothing to
    // cancel.
    EXPECT_EQ(turbidityDoCancel("M1"), 2);
    TurbidityCalibrationMock::setClock(nullptr);
}
