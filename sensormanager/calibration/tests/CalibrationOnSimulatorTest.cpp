// Turbidity and BOD-probe calibrations run through the port layer of this process against
// sensors of the simulator on real pseudo-terminals.
#include "../../VEX_Comm/tests/SimulatedAdapters.h"
#include "VEX_Comm/SensorAccess.h"
#include "VEX_Comm/StorePortFacade.h"
#include "VEX_Comm/SensorState.h"
#include "VEX_Comm/SerialLine.h"
#include "VEX_Comm/SimpleSerial.h"
#include "VEX_Comm/VEX_Comm.h"
#include "calibration/SensorCalibrationAccess.h"
#include "sensors/SensorManager.h"
#include "sensors/SensorManagerNeeds.h"
#include "store/CalibrationHistoryStore.h"
#include "store/CalibrationNames.h"
#include "store/RuntimeSettings.h"
#include "store/SensorDataDirectory.h"
#include "store/SensorNeeds.h"
#include "store/CalibrationRecords.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

using namespace std::chrono_literals;
using namespace sensorstore;
using sensorstatetest::waitUntil;

namespace {

// The adapters of the simulator with a scenario; `await` waits for a first positive reading.
class SimulatedSensors : public sensorstatetest::SimulatedAdapters {
public:
    using SimulatedAdapters::SimulatedAdapters;
    // A sensor that is not found yet counts as not ready, so this can be called before discovery
    // has finished. Zero does not end the wait either, so every scenario here gives the awaited
    // sensor a positive value. After 20 seconds the result is false and the caller's ASSERT stops
    // the test.
    bool await(const std::string& id) {
        return waitUntil([&] { return VEX_FindSensor(id) && VEX_FindSensor(id)->latestMeasurement().value > 0; }, 20s);
    }
};

// Polls the status until its state is none of the busy ones. Status appears only in the return
// type and cannot be deduced, so callers name both template arguments.
template <typename Calibration, typename Status>
Status settle(Calibration& c, const std::string& id, std::initializer_list<int> busy) {
    Status s;
    // The result of the wait is dropped on purpose: after 30 seconds the last status is returned
    // still busy, and the caller's check of the state reports it.
    waitUntil(
        [&] {
            c.GetCalibStatus(id, s);
            for (int state : busy)
                if (s.state == state) return false;
            return true;
        },
        30s);
    return s;
}

}  // namespace

TEST(CalibrationOnSimulator, TurbidityAndOpticalBodProbeFromStartToAccept) {
    // The serial of a slot is the part after the dash in the sensor id: T1 is awaited as 9001-T1
    // and B1 as 7781-B1.
    SimulatedSensors sensors(R"({"slots": {
        "A1": {"kind": "turbidity", "serial": "T1", "value": 1.5},
        "B1": {"kind": "bod", "serial": "B1", "value": 200, "temperature": 20}}})");
    ASSERT_TRUE(sensors.started);
    ASSERT_TRUE(sensors.await("9001-T1"));
    ASSERT_TRUE(sensors.await("7781-B1"));
    // The facade is shared by the whole process, so the test sets it back to null at its end.
    setSensorPortFacade(std::make_shared<StorePortFacade>());
    SensorNeeds needs;
    // The record the API lists first and returns as the current calibration.
    auto currentPayload = [&](const std::string& id) {
        std::vector<std::string> ids;
        needs.ListCalibrations(id, ids);
        std::string current, newest;
        EXPECT_FALSE(ids.empty());
        EXPECT_TRUE(needs.GetCalibration(id, kCurrentCalibrationName, current));
        // EXPECT_FALSE above does not leave the lambda, and front() of an empty vector is
        // undefined, hence the second check. ASSERT macros cannot be used here because the lambda
        // returns a string.
        if (!ids.empty()) { EXPECT_TRUE(needs.GetCalibration(id, ids.front(), newest)); }
        // Compares the raw texts, so the lookup by name and the lookup by id must give the same
        // document down to its formatting.
        EXPECT_EQ(current, newest);
        JsonDocument document;
        EXPECT_TRUE(parseJson(current, document)) << current;
        // The compact form has no spaces, which is what the searches below for texts such as
        // "calPointCount":2 rely on.
        return toCompactJson(document["payload"]);
    };

    TurbidityCalibrationReal turbidity(makeTurbiditySensorAccess());
    using TS = TurbidityCalibrationStatus;
    // A return of 0 only says that the step was started. Its outcome comes through the status, so
    // each step is settled before the next one is asked for.
    ASSERT_EQ(turbidity.DoCalPoint("9001-T1", 1, 0.02), 0);
    TS s = settle<TurbidityCalibrationReal, TS>(turbidity, "9001-T1", {kTurbCalPointInProgress});
    ASSERT_EQ(s.state, kTurbCalPointDone) << turbidityCalErrorName(s.error);
    ASSERT_EQ(turbidity.DoCalPoint("9001-T1", 2, 20), 0);
    s = settle<TurbidityCalibrationReal, TS>(turbidity, "9001-T1", {kTurbCalPointInProgress});
    ASSERT_EQ(s.state, kTurbCalPointDone) << turbidityCalErrorName(s.error);
    ASSERT_EQ(turbidity.AcceptCalibration("9001-T1", "2024-05-01T10:00:00Z", "op", false), 0);
    s = settle<TurbidityCalibrationReal, TS>(turbidity, "9001-T1", {kTurbAcceptInProgress});
    EXPECT_EQ(s.state, kTurbIdle) << turbidityCalErrorName(s.error);
    // Layout as read below: the three standards are floats at bytes 4, 8 and 12, the point count
    // is in byte 17 and the user name takes 16 bytes from byte 20.
    uint8_t record[40] = {};
    ASSERT_NE(VEX_GetCalibrationRecord4("9001-T1", record, 0), 0);
    // The count is in the two low bits and the mask drops the rest of the byte; 0x13, for example,
    // gives 3.
    EXPECT_EQ(record[17] & 3, 2);
    EXPECT_FLOAT_EQ(getF32(record, 8), 20.0f);
    EXPECT_EQ(getText(record, 20, 16), "op");
    const std::string turbidityCal = currentPayload("9001-T1");
    EXPECT_NE(turbidityCal.find(R"("calPointCount":2)"), std::string::npos) << turbidityCal;
    EXPECT_NE(turbidityCal.find(R"("userName":"op")"), std::string::npos) << turbidityCal;

    // Three points, then two: the sensor's record keeps the third standard and counts three.
    auto calibrate = [&](std::initializer_list<double> standards) {
        int point = 0;
        for (double standard : standards) {
            ASSERT_EQ(turbidity.DoCalPoint("9001-T1", ++point, standard), 0);
            TS step = settle<TurbidityCalibrationReal, TS>(turbidity, "9001-T1", {kTurbCalPointInProgress});
            ASSERT_EQ(step.state, kTurbCalPointDone) << turbidityCalErrorName(step.error);
        }
        ASSERT_EQ(turbidity.AcceptCalibration("9001-T1", "2024-05-02T10:00:00Z", "op", false), 0);
        TS accepted = settle<TurbidityCalibrationReal, TS>(turbidity, "9001-T1", {kTurbAcceptInProgress});
        ASSERT_EQ(accepted.state, kTurbIdle) << turbidityCalErrorName(accepted.error);
    };
    calibrate({0.02, 20, 200});
    calibrate({0.05, 30});
    ASSERT_NE(VEX_GetCalibrationRecord4("9001-T1", record, 0), 0);
    EXPECT_EQ(record[17] & 3, 3);
    EXPECT_FLOAT_EQ(getF32(record, 4), 0.05f);
    EXPECT_FLOAT_EQ(getF32(record, 8), 30.0f);
    EXPECT_FLOAT_EQ(getF32(record, 12), 200.0f);

    // A cancel in the middle of a point stops the sensor's calibration.
    ASSERT_EQ(turbidity.DoCalPoint("9001-T1", 1, 0.02), 0);
    // Sent without settling the point first. The state is idle as soon as the cancel returns, so
    // one status read is enough.
    EXPECT_EQ(turbidity.DoCancel("9001-T1"), 0);
    turbidity.GetCalibStatus("9001-T1", s);
    EXPECT_EQ(s.state, kTurbIdle);

    // Shortens the sampling interval alone; the other timing fields keep their defaults.
    BodCalibrationTiming fast;
    fast.sampleInterval = 20ms;
    RalvixCalibrationReal bod(makeRalvixSensorAccess(), fast);
    using BS = RalvixCalibrationStatus;
    // The standard 0 asks for a zero point. It is reached although the simulated reading is 200,
    // since a zero point is judged by the phase and not by the measured pressure.
    ASSERT_EQ(bod.DoCalPoint("7781-B1", 1, 0), 0);
    BS b = settle<RalvixCalibrationReal, BS>(bod, "7781-B1", {kBodCalPointInProgress});
    ASSERT_EQ(b.state, kBodCalPointDone) << bodCalErrorName(b.error);
    ASSERT_EQ(bod.AcceptCalibration("7781-B1", "2024-05-01T10:00:00Z", "op", false), 0);
    b = settle<RalvixCalibrationReal, BS>(bod, "7781-B1", {kBodAcceptInProgress});
    EXPECT_EQ(b.state, kBodIdle) << bodCalErrorName(b.error);
    // The accept before has used up the point and the state is idle again, so a repeated accept is
    // refused with 2.
    EXPECT_EQ(bod.AcceptCalibration("7781-B1", "2024-05-01T10:00:00Z", "op", false), 2);
    uint8_t bodRecord[52] = {};
    ASSERT_NE(VEX_GetCalibrationRecord9("7781-B1", bodRecord, 0), 0);
    // Byte 31 tells the kinds of point apart: 2 for a zero point, 0 for a 100 % point. Byte 34 is
    // 1 for either kind.
    EXPECT_EQ(bodRecord[31], 2);  // zero point
    EXPECT_EQ(bodRecord[34], 1);
    const std::string bodCal = currentPayload("7781-B1");
    EXPECT_NE(bodCal.find(R"("calPointCount":1)"), std::string::npos) << bodCal;
    setSensorPortFacade(nullptr);
}

// Settings the sensor manager keeps itself and calibrations of its store outlive a restart of
// the port layer and of the runtime-settings cache.
TEST(CalibrationOnSimulator, SettingsAndCalibrationsSurviveARestart) {
    // Declared first so that it is destroyed last: the directory is still there while the sensors
    // and the needs below are torn down.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    setSensorManagerDataDirectory(data.path().toStdString());
    setSensorPortFacade(std::make_shared<StorePortFacade>());
    const char* scenario = R"({"slots": {"A1": {"kind": "orp", "serial": "R1", "value": 120},
        "A2": {"kind": "turbidity", "serial": "T2", "value": 1.5}}})";
    SensorNeeds needs;
    {
        // The end of this block is the restart: the first simulator is destroyed there, before a
        // second one is built from the same scenario.
        SimulatedSensors sensors(scenario);
        ASSERT_TRUE(sensors.started);
        ASSERT_TRUE(sensors.await("6123-R1"));
        ASSERT_TRUE(needs.SetSettings("6123-R1", "orpSettings", "json", R"({"measurementMode":"SHEP"})"));
        JsonDocument calibration;
        ASSERT_TRUE(parseJson(R"({"payloadType":"turbidityCalibration","payload":{"completedAt":"2024-05-01T10:00:00Z",
            "bValid":true,"calPointCount":2}})", calibration));
        // Goes straight into the store, without a calibration on the sensor, which is why 9001-T2
        // is not awaited.
        storeCalibration("9001-T2", calibration);
    }
    // Without this the settings could be answered from memory, and the check below would prove
    // nothing about what was kept on disk.
    resetRuntimeSettingsCache();
    SimulatedSensors sensors(scenario);
    ASSERT_TRUE(sensors.started);
    ASSERT_TRUE(sensors.await("6123-R1"));
    std::string out;
    ASSERT_TRUE(needs.GetSettings("6123-R1", "orpSettings", "json", out));
    EXPECT_NE(out.find(R"("measurementMode":"SHEP")"), std::string::npos) << out;
    JsonDocument current;
    ASSERT_TRUE(loadCalibration("9001-T2", kCurrentCalibrationName, current));
    EXPECT_EQ(current["payload"]["calPointCount"].GetInt(), 2);
    setSensorPortFacade(nullptr);
}

// The amperometric BOD probe (device class 2): a 100 % point measured on the simulated probe,
// judged and kept by the manager, read back through the sensor needs as the API does.
TEST(CalibrationOnSimulator, AmperometricBodProbeFromItsPointToTheStoredCalibration) {
    // A fresh directory also makes the count below exact: the one calibration listed must be the
    // one made here.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    setSensorManagerDataDirectory(data.path().toStdString());
    setSensorPortFacade(std::make_shared<StorePortFacade>());
    SetWiredNeeds(std::make_shared<WiredSensorManagerNeeds>());
    SimulatedSensors sensors(R"({"slots": {"A1": {"kind": "ralvik", "serial": "R2", "value": 4456, "temperature": 20}}})");
    ASSERT_TRUE(sensors.started);
    const std::string id = "2781-R2";
    ASSERT_TRUE(sensors.await(id));
    SensorNeeds needs;
    std::string runtime;
    // The test has written no settings, so this is what a newly found probe reports.
    ASSERT_TRUE(needs.GetSettings(id, "kelRalvikRuntimeSettings", "json", runtime));
    EXPECT_NE(runtime.find(R"("capCoeffs":"RalVIK Yellow")"), std::string::npos) << runtime;

    BodCalibrationTiming fast;
    fast.sampleInterval = 20ms;
    // The amperometric calibration has its own class but shares the status type and the state
    // values of the optical one.
    RalVIKAmperometricCalibration bod(makeAmperometricProbeLookup(), fast);
    using BS = RalvixCalibrationStatus;
    ASSERT_EQ(bod.DoCalPoint(id, 1, 100), 0);
    BS b = settle<RalVIKAmperometricCalibration, BS>(bod, id, {kBodCalPointInProgress});
    ASSERT_EQ(b.state, kBodCalPointDone) << bodCalErrorName(b.error);
    ASSERT_EQ(bod.AcceptCalibration(id, "2024-05-01T10:00:00Z", "op", false), 0);
    b = settle<RalVIKAmperometricCalibration, BS>(bod, id, {kBodAcceptInProgress});
    EXPECT_EQ(b.state, kBodIdle) << bodCalErrorName(b.error);

    std::vector<std::string> ids;
    needs.ListCalibrations(id, ids);
    ASSERT_EQ(ids.size(), 1u);
    std::string current, byId;
    ASSERT_TRUE(needs.GetCalibration(id, kCurrentCalibrationName, current));
    ASSERT_TRUE(needs.GetCalibration(id, ids.front(), byId));
    EXPECT_EQ(current, byId);
    JsonDocument document;
    ASSERT_TRUE(parseJson(current, document));
    const JsonValue& payload = document["payload"];
    EXPECT_TRUE(payload["bValid"].GetBool()) << current;
    // About 4456 nA at the partial pressure of air-saturated water: near the nominal 22.28 nA/mbar.
    EXPECT_NEAR(payload["slopeInNanoAmperePerMilliBar"].GetDouble(), 22.28, 3.0) << current;
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(payload["userName"].GetString(), "op");
    setSensorPortFacade(nullptr);
}
