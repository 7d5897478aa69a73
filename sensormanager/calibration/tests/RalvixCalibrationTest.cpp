/*
 * Exercises the calibration of optical and amperometric BOD probes against fakes, with sampling
 * cut to one millisecond. A test starts a step, which returns a code at once, lets settled() poll
 * the status until the step is over, and then accepts or cancels. The real optical calibration
 * talks to FakeRalvix through a table of callbacks, and the checks look at what the fake recorded.
 * The mock and the amperometric calibration take readings from sensors of the store fixture, and
 * their results are read back from the calibration store. A point has to be done before a normal
 * accept, whereas a factory-state accept needs none.
 */
#include "../../store/tests/StoreTestSupport.h"

#include "calibration/RalvixCalibration.h"
#include "store/CalibrationHistoryStore.h"
#include "store/CalibrationNames.h"
#include "store/CalibrationRecords.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace sensorstore;

namespace {

BodCalibrationTiming fastTiming(int64_t limitMs = 2000) {
    BodCalibrationTiming t;
    t.sampleInterval = std::chrono::milliseconds(1);
    // The limit is given in milliseconds and kept in nanoseconds: 2000 becomes 2,000,000,000. The
    // 64-bit parameter matters, since 60000 ms gives 60,000,000,000, which does not fit into 32
    // bits.
    t.stabilityLimitNs = limitMs * 1000000;
    return t;
}

// Gives a step 3000 polls of at least one millisecond each. If it is still busy then, the busy
// status is returned and fails the caller's comparison. Idle counts as settled too, so the start
// of the step has to be checked before this is called.
RalvixCalibrationStatus settled(IRalvixCalibration& c, const std::string& id) {
    RalvixCalibrationStatus s;
    for (int i = 0; i < 3000; ++i) {
        c.GetCalibStatus(id, s);
        if (s.state != kBodArInProgress && s.state != kBodCalPointInProgress && s.state != kBodAcceptInProgress) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return s;
}

// An optical probe whose readings and answers the test sets.
struct FakeRalvix {
    std::atomic<float> pO2{200.0f};
    // Makes the pressure climb by 1 with each read, so that the readings do not become steady.
    std::atomic<bool> ramp{false};
    // A zero point is judged by comparing this phase with t0; the tests move both.
    std::atomic<float> phase{100.0f};
    std::atomic<float> t0{100.0f};
    std::atomic<bool> baroWrites{true};
    std::atomic<uint64_t> flags{0x02};  // what the sensor answers a write with
    // Records in the order they were stored. The callbacks append under the mutex; the tests look
    // at the vector after the step has settled.
    std::vector<std::vector<uint8_t>> stored;
    std::vector<float> zeroPhases;
    // Goes up on a pause and down on a resume, so 0 after a step means that each pause was matched
    // by a resume.
    std::atomic<int> pauses{0};
    std::atomic<int64_t> readings{0};  // the read time of the sensor's last reading
    std::atomic<bool> stalled{false};  // no new reading: every read gives the last one again
    std::mutex mutex;
    // Simulated nanoseconds, moved by sleepMs alone. A time limit therefore passes in as many
    // calls as it takes, without real waiting.
    int64_t clock = 0;

    // The callbacks capture this, so the fake has to outlive the calibration that uses them. The
    // tests declare the probe before the calibration for that reason.
    RalvixSensorAccess access() {
        RalvixSensorAccess a;
        a.sensorExists = [](const std::string& id) { return id == "R1" || id == "R2"; };
        a.pauseMeasurement = [this](const std::string&, bool on) { pauses += on ? 1 : -1; };
        a.readMeasurementPair = [this](const std::string& id, float& p, float& t, int64_t& measuredAtMs) {
            if (id != "R1" && id != "R2") return false;
            // A new reading is recognised by its time, so the counter is raised once per read: 1,
            // 2, 3. While stalled, the same time is handed out again.
            measuredAtMs = stalled ? readings.load() : ++readings;
            // The raised value is written back to pO2, so a ramp goes on from where the last read
            // left it: 201, 202 and so on.
            p = ramp ? (pO2 = pO2 + 1.0f) : pO2.load();
            t = 20.0f;
            return true;
        };
        a.readCurrentPhase = [this](const std::string&, float& p) {
            p = phase;
            return true;
        };
        a.readFactoryT0 = [this](const std::string&, float& factoryT0) {
            factoryT0 = t0;
            return true;
        };
        a.uncalibrate = [](const std::string&) { return true; };
        a.writeZeroPhase = [this](const std::string&, float p) {
            std::lock_guard<std::mutex> lock(mutex);
            zeroPhases.push_back(p);
            return true;
        };
        a.writeDoSat = [](const std::string&, float) { return true; };
        // Can be made to fail on its own, to show that an accept gets by without this write.
        a.writeBaroPressure = [this](const std::string&, float) { return baroWrites.load(); };
        a.storeCalibration = [this](const std::string&, const std::vector<uint8_t>& r) {
            std::lock_guard<std::mutex> lock(mutex);
            stored.push_back(r);
            return true;
        };
        a.pollMeasurementFlags = [this](const std::string&, float& p, float& t, uint64_t& f) {
            p = 200;
            t = 20;
            f = flags;
            return true;
        };
        a.airPressure = [] { return 1013.25f; };
        a.sleepMs = [this](int64_t ms) { clock += ms * 1000000; };
        a.now = [this] { return clock; };
        return a;
    }
};

}  // namespace

using RalvixMockTest = StoreTest;

TEST_F(RalvixMockTest, PointAcceptAndTheStoredDocument) {
    FakeSensor& probe = addSensor("B1", 7, 30593);
    // Gives each read a new measurement; without it an AutoRead times out, as the test with B3
    // shows.
    probe.readsAnew = true;
    probe.first = 180.0f;
    probe.second = 21.0f;
    RalvixCalibrationMock calibration(fastTiming());
    // The one point takes the number 1 and a standard of 0 or 100; 50 and a point number of 2 are
    // refused with 3. The limits around 100 are not symmetric: 99.99 is refused while 100.01 below
    // starts the point.
    EXPECT_EQ(calibration.DoCalPoint("B1", 1, 50), 3);
    EXPECT_EQ(calibration.DoCalPoint("B1", 2, 100), 3);
    EXPECT_EQ(calibration.DoCalPoint("B1", 1, 99.99), 3);
    // Nothing has been measured yet. A step asked for in the wrong state gives 2, unlike the 3 for
    // a wrong argument.
    EXPECT_EQ(calibration.AcceptCalibration("B1", "2020-01-01T00:00:00Z", "op", false), 2);
    ASSERT_EQ(calibration.DoCalPoint("B1", 1, 100.01), 0);
    EXPECT_EQ(settled(calibration, "B1").state, kBodCalPointDone);
    // A finished point waits for its accept or cancel and cannot be measured over.
    EXPECT_EQ(calibration.DoCalPoint("B1", 1, 100), 2);
    ASSERT_EQ(calibration.AcceptCalibration("B1", "2020-01-01T00:00:00Z", "op", false), 0);
    EXPECT_EQ(settled(calibration, "B1").state, kBodIdle);
    JsonDocument d;
    ASSERT_TRUE(loadCalibration("B1", kCurrentCalibrationName, d));
    EXPECT_EQ(d["payload"]["calPointCount"].GetInt(), 1);
    EXPECT_FALSE(d["payload"]["zeroCal"].GetBool());
    // These members must be missing altogether from this document, not merely be null or zero.
    EXPECT_FALSE(d["payload"].HasMember("measuredCurrentInNanoAmpere"));
    EXPECT_FALSE(d["payload"].HasMember("standardValue"));
}

TEST_F(RalvixMockTest, AutoreadSettlesOrTimesOutAndCancels) {
    FakeSensor& probe = addSensor("B2", 7, 30593);
    probe.readsAnew = true;
    probe.first = 190.0f;
    probe.second = 20.0f;
    RalvixCalibrationMock calibration(fastTiming());
    ASSERT_EQ(calibration.DoAutoread("B2"), 0);
    EXPECT_EQ(settled(calibration, "B2").state, kBodArDone);
    AutoReadResult result;
    ASSERT_TRUE(calibration.GetAutoreadResult("B2", result));
    EXPECT_NEAR(result.pO2, 190.0f, 1e-3);
    // Cancelling a finished AutoRead also drops its result, so the same query that succeeded above
    // fails below.
    EXPECT_EQ(calibration.DoAutoreadCancel("B2"), 0);
    RalvixCalibrationStatus status;
    calibration.GetCalibStatus("B2", status);
    EXPECT_EQ(status.state, kBodIdle);
    EXPECT_FALSE(calibration.GetAutoreadResult("B2", result));

    // No live values: the point and the AutoRead fail at once.
    EXPECT_EQ(calibration.DoCalPoint("none", 1, 0), 0);
    status = settled(calibration, "none");
    EXPECT_EQ(status.state, kBodCalError);
    EXPECT_EQ(status.error, kBodErrorSensorTimeout);
    // The error state does not block a new AutoRead, so no cancel is needed in between.
    EXPECT_EQ(calibration.DoAutoread("none"), 0);
    EXPECT_EQ(settled(calibration, "none").state, kBodArTimeout);
    // The first cancel clears the time-out state. The second finds the session idle and is refused
    // with 2.
    EXPECT_EQ(calibration.DoCancel("none"), 0);
    EXPECT_EQ(calibration.DoCancel("none"), 2);
}

TEST(RalvixRealTest, ZeroPointPhaseRangeAndAccept) {
    FakeRalvix probe;
    RalvixCalibrationReal calibration(probe.access(), fastTiming());
    EXPECT_EQ(calibration.DoCalPoint("nobody", 1, 0), 2);
    // At a T0 of 100 or -100 the phase may lie up to 30 away, both ends included. For 100 that is
    // 70 to 130, and for -100 it is -130 to -70.
    const struct {
        float t0, phase;
        bool accepted;
    } cases[] = {{100, 69.9f, false}, {100, 130.1f, false}, {100, 70, true},
                 {-100, -130.1f, false}, {-100, -69.9f, false}, {-100, -130, true}, {-100, -70, true}};
    for (const auto& c : cases) {
        probe.t0 = c.t0;
        probe.phase = c.phase;
        ASSERT_EQ(calibration.DoCalPoint("R1", 1, 0), 0);
        const RalvixCalibrationStatus s = settled(calibration, "R1");
        EXPECT_EQ(s.state, c.accepted ? kBodCalPointDone : kBodCalError) << c.phase;
        EXPECT_EQ(s.error, c.accepted ? 0 : kBodErrorInvalidCalPoint) << c.phase;
        // One calibration serves all cases. A finished point has to be cancelled before the next
        // can start, while a rejected one leaves an error state from which DoCalPoint starts
        // directly.
        if (c.accepted) {
            EXPECT_EQ(calibration.DoCancel("R1"), 0);
        }
    }
    probe.t0 = 100.0f;
    probe.phase = 130.0f;
    ASSERT_EQ(calibration.DoCalPoint("R1", 1, 0), 0);
    ASSERT_EQ(settled(calibration, "R1").state, kBodCalPointDone);
    ASSERT_EQ(calibration.AcceptCalibration("R1", "2003-01-01T00:00:00Z", "op", false), 0);
    EXPECT_EQ(settled(calibration, "R1").state, kBodIdle);
    ASSERT_EQ(probe.stored.size(), 1u);
    const std::vector<uint8_t>& r = probe.stored[0];
    // The record counts seconds from 2002-12-31T00:00:00Z, so the start of 2003 is one day, 86400
    // seconds.
    EXPECT_EQ(getU32(r.data(), 0), 86400u);
    EXPECT_EQ(r[30], 4);
    EXPECT_EQ(r[31], 2);
    EXPECT_EQ(r[32], 0);
    EXPECT_EQ(r[34], 1);
    EXPECT_EQ(r[35], 4);
    // One write in total: the points cancelled in the loop above, at 70, -130 and -70, must not
    // have reached the sensor. The phase is written on accept.
    EXPECT_EQ(probe.zeroPhases, std::vector<float>{130.0f});
    EXPECT_EQ(probe.pauses.load(), 0);

    // With the last argument true the sensor goes back to its factory state. This starts from
    // idle, with no point measured.
    ASSERT_EQ(calibration.AcceptCalibration("R1", "2003-01-01T00:00:00Z", "op", true), 0);
    EXPECT_EQ(settled(calibration, "R1").state, kBodIdle);
    ASSERT_EQ(probe.stored.size(), 2u);
    EXPECT_EQ(probe.stored[1][32], 1);
    // The OR is 0 only if all four bytes are 0, so nothing of the earlier zero point is left in
    // the record.
    EXPECT_EQ(probe.stored[1][30] | probe.stored[1][31] | probe.stored[1][34] | probe.stored[1][35], 0);
}

// A 100 % accept: the air-pressure write is best effort, the sensor's answer is not.
TEST(RalvixRealTest, FullPointAcceptFollowsTheSensorsAnswer) {
    // The first case ends idle although the pressure write fails, since the sensor answers 0x02.
    // In the other two the write works, but an answer of 0x04 or of no bit at all ends in the
    // error state.
    const struct {
        bool baroWrites;
        uint64_t flags;
        int state;
    } cases[] = {{false, 0x02, kBodIdle}, {true, 0x04, kBodCalError}, {true, 0x00, kBodCalError}};
    for (const auto& c : cases) {
        // A new probe per case, so that the pause counter and the stored records start empty.
        FakeRalvix probe;
        probe.baroWrites = c.baroWrites;
        probe.flags = c.flags;
        RalvixCalibrationReal calibration(probe.access(), fastTiming());
        ASSERT_EQ(calibration.DoCalPoint("R2", 1, 100), 0);
        ASSERT_EQ(settled(calibration, "R2").state, kBodCalPointDone);
        ASSERT_EQ(calibration.AcceptCalibration("R2", "2003-01-01T00:00:00Z", "op", false), 0);
        const RalvixCalibrationStatus s = settled(calibration, "R2");
        EXPECT_EQ(s.state, c.state) << c.flags;
        EXPECT_EQ(probe.pauses.load(), 0) << c.flags;
        if (c.state == kBodIdle) {
            ASSERT_EQ(probe.stored.size(), 1u);
            EXPECT_EQ(probe.stored[0][31], 0);
            EXPECT_EQ(probe.stored[0][34], 1);
        } else {
            EXPECT_EQ(s.error, kBodErrorAcceptFailed) << c.flags;
            // A refused calibration leaves no record behind, so storing has to come after the
            // sensor's answer.
            EXPECT_TRUE(probe.stored.empty()) << c.flags;
        }
    }
}

TEST(RalvixRealTest, UnsettledReadingsTimeOutAndCancelEndsTheWorker) {
    FakeRalvix probe;
    probe.ramp = true;
    RalvixCalibrationReal calibration(probe.access(), fastTiming(30));
    ASSERT_EQ(calibration.DoAutoread("R1"), 0);
    EXPECT_EQ(settled(calibration, "R1").state, kBodArTimeout);

    // A second calibration object with its own session on the same probe. Its limit of 60000 ms is
    // long enough that the cancel, not a time-out, should end the point.
    RalvixCalibrationReal slow(probe.access(), fastTiming(60000));
    ASSERT_EQ(slow.DoCalPoint("R1", 1, 0), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(slow.DoCancel("R1"), 0);
    // Measured on the real clock, not the simulated one: the cancel may not wait for the point to
    // run its course.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    RalvixCalibrationStatus s;
    slow.GetCalibStatus("R1", s);
    EXPECT_EQ(s.state, kBodIdle);
}

// The sensor's last reading read again and again is one reading: a stalled sensor never settles,
// and neither does a probe whose last measurement stays the same.
TEST(RalvixRealTest, OnlyReadingsMadeSinceThePreviousOneCount) {
    FakeRalvix probe;
    probe.stalled = true;
    // Every read now carries the time 1. The pressure itself is a constant 200, which would look
    // perfectly steady, so the repeated time alone keeps the AutoRead from settling.
    probe.readings = 1;
    RalvixCalibrationReal calibration(probe.access(), fastTiming(300));
    ASSERT_EQ(calibration.DoAutoread("R1"), 0);
    EXPECT_EQ(settled(calibration, "R1").state, kBodArTimeout);
    probe.stalled = false;
    ASSERT_EQ(calibration.DoAutoread("R1"), 0);
    EXPECT_EQ(settled(calibration, "R1").state, kBodArDone);
}

TEST_F(RalvixMockTest, AProbeWithoutNewReadingsDoesNotSettle) {
    FakeSensor& probe = addSensor("B3", 7, 30593);
    probe.first = 190.0f;
    probe.second = 20.0f;
    // A fixed measurement time with steady values: nothing but the missing new readings can cause
    // the time-out.
    probe.measuredAtMs = 5000;
    RalvixCalibrationMock calibration(fastTiming(300));
    ASSERT_EQ(calibration.DoAutoread("B3"), 0);
    EXPECT_EQ(settled(calibration, "B3").state, kBodArTimeout);
    probe.readsAnew = true;
    ASSERT_EQ(calibration.DoAutoread("B3"), 0);
    EXPECT_EQ(settled(calibration, "B3").state, kBodArDone);
}

TEST(AmperometricCalibrationTest, JudgesZeroCurrentAndRelativeSlope) {
    RalvixAcceptRecord zero;
    zero.zeroCal = true;
    zero.points = {{1, 0}};
    AmperometricCalResult result;
    // The limit for the zero current is inclusive: 150.0 nA passes and 150.1 does not.
    zero.measuredCurrent = 150.0;
    EXPECT_TRUE(RalVIKAmperometricCalibration::judge(zero, false, result));
    zero.measuredCurrent = 150.1;
    EXPECT_FALSE(RalVIKAmperometricCalibration::judge(zero, false, result));

    float pO2 = 0;
    ASSERT_TRUE(calcOxygenPartialPressure(1013.25f, 20.0f, pO2));
    struct Case {
        bool black;
        double relative;
        bool valid;
    } cases[] = {{true, 0.24, false}, {true, 0.25, true}, {true, 2.84, true}, {true, 2.9, false},
                 {false, 1.35, true}, {false, 1.36, false}, {false, 0.57, false}, {false, 0.58, true}};
    // The slope is judged relative to the nominal one of the probe type. Black probes pass from
    // 0.25 to 2.84, the others from 0.58 to 1.35; the neighbouring cases lie just outside.
    for (const Case& c : cases) {
        RalvixAcceptRecord full;
        full.points = {{1, 100}};
        full.temperature = 20.0f;
        full.airPressure = 1013.25f;
        // Works backwards from the wanted ratio, so that dividing by the pressure and the nominal
        // slope gives it again. At 200 mbar, a ratio of 0.58 on a probe that is not black would be
        // about 2584 nA.
        full.measuredCurrent = c.relative * (c.black ? 66.09 : 22.28) * pO2;
        AmperometricCalResult r;
        EXPECT_EQ(RalVIKAmperometricCalibration::judge(full, c.black, r), c.valid) << c.black << " " << c.relative;
    }
}

namespace {

// Fixed at 200 mbar with a current the test sets. It reports no earlier slope or zero current, so
// a calibration has no previous fit to build on.
struct FakeAmperometricProbe : IAmperometricProbe {
    std::string runtime;
    void feedRawValues(double, double) override {}
    double partialPressureMbar() override { return 200; }
    double currentAt20C() override { return current; }
    bool readStoredSettings(const std::string&, const std::string&, std::string& text) override {
        text = runtime;
        return true;
    }
    std::optional<std::pair<double, double>> slopeAndZeroCurrent() override { return std::nullopt; }
    double current = 10;
};

}  // namespace

TEST_F(RalvixMockTest, InvalidAmperometricCalibrationIsFiledAsInvalid) {
    FakeSensor& live = addSensor("K1", 7, 10113);
    live.readsAnew = true;
    live.first = 500;
    live.second = 20;
    // The lookup holds a copy of this pointer, so a current set later in the loop reaches the
    // probe the calibration reads.
    auto probe = std::make_shared<FakeAmperometricProbe>();
    probe->current = 500.0;  // far above what a zero point may show
    auto amperometric = std::make_shared<RalVIKAmperometricCalibration>(
        [probe](const std::string& id) { return id == "K1" ? probe : nullptr; }, fastTiming());
    // K1 has to end up in the amperometric part: the zero current checked below comes from the
    // fake probe, which the mock does not know.
    RalvixCalibrationRouter router(std::make_shared<RalvixCalibrationMock>(fastTiming()), amperometric);
    const struct {
        double current;
        bool valid;
        const char* completedAt;
    } cases[] = {{500.0, false, "2020-01-01T00:00:00Z"}, {20.0, true, "2020-01-02T00:00:00Z"}};
    // 500 nA is above the 150 nA limit and 20 nA is below it. A bad result is not a failed accept:
    // both runs end idle with error 0, and the verdict is found in bValid of the stored document.
    for (const auto& c : cases) {
        probe->current = c.current;
        ASSERT_EQ(router.DoCalPoint("K1", 1, 0), 0);
        ASSERT_EQ(settled(router, "K1").state, kBodCalPointDone);
        ASSERT_EQ(router.AcceptCalibration("K1", c.completedAt, "op", false), 0);
        const RalvixCalibrationStatus s = settled(router, "K1");
        EXPECT_EQ(s.state, kBodIdle) << c.current;
        EXPECT_EQ(s.error, 0) << c.current;
        JsonDocument d;
        ASSERT_TRUE(loadCalibration("K1", kCurrentCalibrationName, d));
        EXPECT_EQ(d["payload"]["bValid"].GetBool(), c.valid) << c.current;
        EXPECT_TRUE(d["payload"]["zeroCal"].GetBool());
        EXPECT_FLOAT_EQ(d["payload"]["zeroCurrentInNanoAmpere"].GetDouble(), c.current);  // a single-precision fit
    }
    std::vector<std::string> ids;
    listStoredCalibrations("K1", ids);
    // The invalid calibration stays listed beside the valid one.
    EXPECT_EQ(ids.size(), 2u);
}
