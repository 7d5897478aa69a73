/*
 * Checks the sensor wrappers against a fake sensor manager whose clock, read times, values and
 * failures each test sets. Most tests follow one path: set up the fake, call refreshLiveData() to
 * fetch a record, then ask TakeCurrentLiveData() whether that record may be used as a measurement.
 * The caller owns the time of the last reading taken and passes it in again, so the order of calls
 * within a test matters. The other tests cover the calibration wait, the AutoRead answers and the
 * status code conversion.
 */
#include "FakeSensorManager.h"

#include "sensors/VexSensors.h"

#include "calculation/ValueCurrency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace korvane::core::lib::measurement::vex;
using korvane::testing::FakeSensorManager;

TEST(VexSensors, LiveDataAndAvailability) {
    FakeSensorManager manager;
    manager.plug("P1", "pH", 6.5);
    manager.setReadTime("P1", 123456789012);
    VexpHSensor sensor(manager.client(), "P1");
    // Constructing a wrapper reads nothing: until the first refresh there is no record, and the
    // message form comes without sensor info.
    EXPECT_EQ(sensor.GetLiveData(), nullptr);
    EXPECT_FALSE(sensor.GetSensorLiveData().has_sensor_info());
    ASSERT_EQ(sensor.refreshLiveData(), VexApiStatus::kSuccess);
    EXPECT_EQ(sensor.GetAvailability(), kAvailable);
    const auto first = sensor.GetLiveData();
    EXPECT_EQ(first->parameters[0].modes[0].value, 6.5);
    // Read after the answer that carries it: no read time on this host.
    EXPECT_EQ(first->sentMeasuredAtMs, 123456789012);
    EXPECT_EQ(first->measuredAtMs, 0);
    EXPECT_EQ(sensor.GetSensorLiveData().sensor_info().sensor_type(), vexpb::kSensor_Ph);
    manager.breakLiveData("P1", true);
    EXPECT_EQ(sensor.refreshLiveData(), VexApiStatus::kFailed);
    EXPECT_EQ(sensor.GetAvailability(), kNotAvailable);
    // This compares pointers: a failed read leaves the very same record in place. The failure
    // shows only in the availability and in the connection state of the message.
    EXPECT_EQ(sensor.GetLiveData(), first);
    EXPECT_EQ(sensor.GetSensorLiveData().sensor_info().connection_info().connection_state(), vexpb::kState_Unknown);
}

// The sensor's one check before a reading is used as measured: each reading is taken once, a
// reading older than the one taken last or than the limit is not, nor one of a sensor whose read failed.
TEST(VexSensors, TakesOnlyCurrentReadingsEachOnce) {
    namespace calc = korvane::calculation;
    FakeSensorManager manager;
    manager.plug("P1", "pH", 6.5);
    VexpHSensor sensor(manager.client(), "P1");
    // The caller's mark of the last reading taken, 0 for none. It moves when a reading is taken
    // and stays put on a refusal, which the loop below checks for each case.
    int64_t lastTaken = 0;
    std::string why;
    EXPECT_EQ(sensor.TakeCurrentLiveData(lastTaken, &why), nullptr);  // nothing read yet
    EXPECT_EQ(why, "sensor not connected");

    const int64_t now = calc::monotonicNowMs();
    // The cases share lastTaken, so their order is part of the test. After now - 300 is taken, the
    // same time is refused as a repeat, now - 600 is refused as 300 ms too old, and now - 100 is
    // taken as 200 ms newer. The last case breaks both the order and the age limit, and the order
    // is the reason given.
    struct Case {
        const char* what;
        int64_t readAt;
        bool taken;
        const char* why;
    } cases[] = {
        {"fresh", now - 300, true, ""},
        {"the same reading again", now - 300, false, "the same reading again"},
        {"older than the one taken", now - 600, false, "older than the reading taken before"},
        {"the next one", now - 100, true, ""},
        {"read before a stall", now - calc::kMaxValueAgeMs - 500, false, "older than the reading taken before"},
    };
    for (const auto& c : cases) {
        manager.setReadTime("P1", c.readAt);
        ASSERT_EQ(sensor.refreshLiveData(), VexApiStatus::kSuccess) << c.what;
        // A reading that is taken has to leave the reason empty, so the text of the case before
        // must not linger here.
        why.clear();
        const int64_t before = lastTaken;
        const auto taken = sensor.TakeCurrentLiveData(lastTaken, &why);
        EXPECT_EQ(taken != nullptr, c.taken) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
        // The read time is carried over to this host's clock by way of the answer, so it may be a
        // few milliseconds off; 50 ms allows for that. The check after this one permits an error
        // towards older only.
        if (c.taken)
            EXPECT_NEAR(static_cast<double>(lastTaken), static_cast<double>(c.readAt), 50.0) << c.what;
        else
            EXPECT_EQ(lastTaken, before) << c.what;
        EXPECT_LE(sensor.GetLiveData()->measuredAtMs, c.readAt) << c.what;  // never newer than it is
    }
    // For a user that took nothing yet, the stale reading is too old.
    int64_t none = 0;
    // The record is still the one from the last case. With a mark of 0 there is no earlier reading
    // to compare with, so the age limit decides this time.
    EXPECT_EQ(sensor.TakeCurrentLiveData(none, &why), nullptr);
    EXPECT_EQ(why, "older than the limit");
    EXPECT_EQ(none, 0);

    // A failed read keeps the last record, and that record is not current.
    manager.setReadTime("P1", std::nullopt);
    // A good, fresh read comes first, so that only the failed read after it can be the reason for
    // the refusal.
    ASSERT_EQ(sensor.refreshLiveData(), VexApiStatus::kSuccess);
    manager.breakLiveData("P1", true);
    EXPECT_EQ(sensor.refreshLiveData(), VexApiStatus::kFailed);
    int64_t fresh = 0;
    EXPECT_EQ(sensor.TakeCurrentLiveData(fresh, &why), nullptr);
    EXPECT_EQ(why, "sensor not connected");
    manager.breakLiveData("P1", false);
    // One good read is enough to make the sensor usable again. The reason argument may be left
    // out, as the next line does.
    ASSERT_EQ(sensor.refreshLiveData(), VexApiStatus::kSuccess);
    EXPECT_NE(sensor.TakeCurrentLiveData(fresh), nullptr);
}

TEST(VexSensors, TurbidityWaitForCalibrationIdle) {
    FakeSensorManager manager;
    manager.plug("T1", "Turbidity");
    VexTurbiditySensor sensor(manager.client(), "T1");
    const auto status = [](const char* state, const char* error) {
        return std::string(R"({"payload":{"state":")") + state + R"(","calPoint":1,"standardInNTU":10,"error":")" + error + "\"}}";
    };
    // The results are 0 for idle, 1 for an error reported by the sensor, 2 for a failed request, 3
    // for a time-out and 4 for a cancelled wait. On a time-out the api status is still kSuccess,
    // since the polls themselves were answered; there the 5 ms limit is shorter than the 50 ms
    // poll interval, so the wait ends without an idle state.
    struct Case {
        int httpStatus;
        std::string body;
        int64_t timeoutMs, pollMs;
        bool cancel;
        int result;
        VexApiStatus api;
    } cases[] = {
        {200, status("IDLE", ""), 1000, 10, false, 0, VexApiStatus::kSuccess},
        {200, status("CAL_ERROR", "invalid cal point"), 1000, 10, false, 1, VexApiStatus::kSuccess},
        {418, "", 1000, 10, false, 2, VexApiStatus::kInvalidSensorType},
        {200, status("CALPOINT_IN_PROGRESS", ""), 5, 50, false, 3, VexApiStatus::kSuccess},
        {200, status("CALPOINT_IN_PROGRESS", ""), 1000, 10, true, 4, VexApiStatus::kFailed},
    };
    for (const auto& c : cases) {
        manager.setRouteBody("/turbidity/calibration/status", c.httpStatus, c.body);
        std::string error;
        VexApiStatus api = VexApiStatus::kFailed;
        // Left empty unless the case cancels. The wait must accept an empty function, as calling
        // one would throw.
        std::function<bool()> cancel;
        if (c.cancel) cancel = [] { return true; };
        EXPECT_EQ(sensor.WaitForCalibrationIdle(c.timeoutMs, c.pollMs, cancel, error, &api), c.result) << c.body;
        EXPECT_EQ(api, c.api) << c.body;
        if (c.result == 1) { EXPECT_EQ(error, "invalid cal point"); }
    }
}

TEST(VexSensors, BodAutoReadChecks) {
    FakeSensorManager manager;
    manager.plug("B1", "Ralvix_Oxygen");
    VexBodSensor sensor(manager.client(), "B1");
    // An error text outweighs the state: AR_DONE with "sensor timeout" is a failure and not done.
    // The last body has its state at the top level, without a payload around it, and is read all
    // the same.
    struct Case {
        const char* body;
        VexApiStatus status;
        bool done;
    } states[] = {
        {R"({"payload":{"state":"AR_DONE","error":"sensor timeout"}})", VexApiStatus::kFailed, false},
        {R"({"payload":{"state":"AR_TIMEOUT"}})", VexApiStatus::kFailed, false},
        {R"({"payload":{"state":"AR_DONE"}})", VexApiStatus::kSuccess, true},
        {R"({"state":"AR_IN_PROGRESS"})", VexApiStatus::kSuccess, false},
    };
    for (const auto& c : states) {
        manager.setRouteBody("/kelRalvik/measurement/status", 200, c.body);
        // Starts as the opposite of what is expected, so a call that leaves it unwritten fails the
        // test. This holds for the failing states too: they must set it to false.
        bool done = !c.done;
        EXPECT_EQ(sensor.GetBodAutoReadState(done), c.status) << c.body;
        EXPECT_EQ(done, c.done) << c.body;
    }
    const std::string result =
        R"({"MeasureInfo":{"sensor":{"type":"Ralvix_Oxygen"}},"parameters":[{"name":"DissolvedOxygen","modes":[{"name":"PartialPressure","units":["UNIT"],"values":[201.5]}]},{"name":"Temperature","modes":[{"name":"Temperature","units":["°C"],"values":[21.0]}]}]})";
    // Values the body does not contain, to show that a refused result leaves the pressure
    // untouched.
    double pressure = -1, temperature = -1;
    // hPa and mbar are the same size, yet only mbar is accepted: the unit is matched by its name
    // and nothing is converted. The replacement works on a copy, so the placeholder is still there
    // for the second body.
    manager.setRouteBody("/kelRalvik/measurement/autoreadResult", 200, std::string(result).replace(result.find("UNIT"), 4, "hPa"));
    EXPECT_EQ(sensor.GetBodAutoReadResult(pressure, temperature), VexApiStatus::kFailed);
    EXPECT_EQ(pressure, -1);
    manager.setRouteBody("/kelRalvik/measurement/autoreadResult", 200, std::string(result).replace(result.find("UNIT"), 4, "mbar"));
    EXPECT_EQ(sensor.GetBodAutoReadResult(pressure, temperature), VexApiStatus::kSuccess);
    EXPECT_EQ(pressure, 201.5);
    EXPECT_EQ(temperature, 21.0);
}

TEST(VexSensors, InterfaceStatusCodes) {
    EXPECT_EQ(toInterfaceStatusCode(VexApiStatus::kSuccess), vexpb::kStatus_Successfull);
    EXPECT_EQ(toInterfaceStatusCode(VexApiStatus::kCommunicationError), vexpb::kStatus_Error_Communication);
    // Settings changed since their read: the write failed, nothing is wrong with the link.
    EXPECT_EQ(toInterfaceStatusCode(VexApiStatus::kChangedSinceRead), vexpb::kStatus_Failed);
    // Numbers without a status of their own become the general error instead of being passed
    // through.
    EXPECT_EQ(toInterfaceStatusCode(static_cast<VexApiStatus>(11)), vexpb::kStatus_Error);
    EXPECT_EQ(toInterfaceStatusCode(static_cast<VexApiStatus>(-1)), vexpb::kStatus_Error);
    // Coming back unchanged means that these ten statuses have ten different interface codes; two
    // sharing a code would fail here.
    for (int status = 0; status <= 9; ++status)
        EXPECT_EQ(fromInterfaceStatusCode(toInterfaceStatusCode(static_cast<VexApiStatus>(status))),
                  static_cast<VexApiStatus>(status));
    EXPECT_EQ(fromInterfaceStatusCode(4), VexApiStatus::kSensorNotFound);
    EXPECT_EQ(fromInterfaceStatusCode(12), VexApiStatus::kFailed);
}

// Read times of another host's clock are judged by their age at the answer; a read time after its
// answer, an answer without its own time and a value that is no number are no reading.
TEST(VexSensors, JudgesAReadingByItsAgeAtTheAnswerAndItsNumber) {
    namespace calc = korvane::calculation;
    constexpr int64_t kHour = 3'600'000;
    // 50 minutes behind, or as far as this host's clock allows.
    const int64_t behind = -std::min<int64_t>(50 * 60'000, calc::monotonicNowMs() / 2);
    struct Case {
        const char* what;
        int64_t clockOffset;
        // Counted back from the answer, so a negative number lies after it: -3000 is a read time 3
        // s later than the answer.
        std::optional<int64_t> readBeforeAnswer;  // unset: read just now
        bool answerTime;
        const char* valueText;
        const char* why;  // empty: taken
    } cases[] = {
        {"an hour ahead, fresh", kHour, std::nullopt, true, "", ""},
        {"an hour ahead, stalled", kHour, kHour, true, "", "older than the limit"},
        {"50 minutes behind, fresh", behind, std::nullopt, true, "", ""},
        {"50 minutes behind, 300 ms old", behind, 300, true, "", ""},
        {"read 3 s after its answer", 0, -3000, true, "", "read time later than the sensor manager's answer"},
        {"no answer time", 0, std::nullopt, false, "", "no time of the sensor manager's answer"},
        {"null", 0, std::nullopt, true, "null", "no value: pH"},
        {"NaN as text", 0, std::nullopt, true, "\"NaN\"", "no value: pH"},
        {"the stand-in for infinity", 0, std::nullopt, true, "1e99", "no value: pH"},
        {"the stand-in for minus infinity", 0, std::nullopt, true, "-1e99", "no value: pH"},
    };
    for (const auto& c : cases) {
        FakeSensorManager manager;
        manager.plug("P1", "pH", 6.5);
        manager.setClock(c.clockOffset, c.answerTime);
        // The read time is given in the fake's shifted clock. In the stalled case that clock is an
        // hour ahead and the reading an hour old, so its raw time is about this host's present and
        // would pass for fresh. Only the difference to the answer's own time shows the real age.
        if (c.readBeforeAnswer) manager.setReadTime("P1", manager.nowMs() - *c.readBeforeAnswer);
        if (*c.valueText) manager.setValueText("P1", c.valueText);
        VexpHSensor sensor(manager.client(), "P1");
        ASSERT_EQ(sensor.refreshLiveData(), VexApiStatus::kSuccess) << c.what;
        int64_t lastTaken = 0;
        std::string why;
        const auto taken = sensor.TakeCurrentLiveData(lastTaken, &why);
        EXPECT_EQ(taken != nullptr, !*c.why) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
        // The mark has to be in this host's time. If the hour of offset got into it, later
        // readings would count as older until that hour had passed.
        EXPECT_LE(lastTaken, calc::monotonicNowMs()) << c.what;
        // The refresh succeeds with such values and stores NaN; the refusal comes only when the
        // reading is to be taken.
        if (*c.valueText) EXPECT_TRUE(std::isnan(sensor.GetLiveData()->parameters[0].modes[0].value)) << c.what;
    }
}

// Read times after the answer (3 s of them) never become the last one taken: the real readings
// after them are.
TEST(VexSensors, ReadTimesAfterTheAnswerDoNotBlockTheRealOnesAfterThem) {
    FakeSensorManager manager;
    manager.plug("P1", "pH", 6.5);
    VexpHSensor sensor(manager.client(), "P1");
    int64_t lastTaken = 0;
    std::string why;
    for (int i = 0; i < 3; ++i) {
        // The read times lie 3, 2 and 1 s ahead. Were the first one taken, the mark would stand 3
        // s in the future and the real readings below would be refused as older.
        manager.setReadTime("P1", manager.nowMs() + 3000 - i * 1000);
        ASSERT_EQ(sensor.refreshLiveData(), VexApiStatus::kSuccess);
        EXPECT_EQ(sensor.TakeCurrentLiveData(lastTaken, &why), nullptr);
        EXPECT_EQ(lastTaken, 0);
    }
    manager.setReadTime("P1", std::nullopt);
    for (int i = 0; i < 3; ++i) {
        const int64_t before = lastTaken;
        ASSERT_EQ(sensor.refreshLiveData(), VexApiStatus::kSuccess);
        EXPECT_NE(sensor.TakeCurrentLiveData(lastTaken, &why), nullptr) << why;
        // Each real reading must move the mark forward, beginning from the 0 that the refused ones
        // left.
        EXPECT_GT(lastTaken, before);
    }
}

// A reading is one only when the quantity its user reads (by default the one the record shows:
// the mode its measurement mode names, else the pH) and the temperature it carries are numbers.
TEST(VexSensors, AReadingNeedsItsUsedQuantityAndItsTemperatureAsNumbers) {
    namespace calc = korvane::calculation;
    const double none = std::nan("");
    const LiveQuantity voltage{"pH", "Voltage", "mV"};
    // An absent temperature passes, but one that is present without a number refuses the reading,
    // the auxiliary one included. With the measurement mode "Voltage" the shown quantity is the
    // 3.0 mV, so a NaN pH does no harm; with an empty mode the pH is the shown one and the same
    // NaN refuses. If several quantities are asked for, each has to be a number.
    struct Case {
        const char* what;
        const char* measurementMode;
        double pH, millivolts;
        std::optional<double> temperature, auxiliary;
        std::vector<LiveQuantity> used;
        const char* why;  // empty: taken
    } cases[] = {
        {"all numbers", "", 7.0, 3.0, 25.0, std::nullopt, {kShownQuantity}, ""},
        {"no temperature at all", "", 7.0, 3.0, std::nullopt, std::nullopt, {kShownQuantity}, ""},
        {"the shown pH no number", "", none, 3.0, 25.0, std::nullopt, {kShownQuantity}, "no value: pH"},
        {"the stand-in as the pH", "pH", 1e99, 3.0, 25.0, std::nullopt, {kShownQuantity}, "no value: pH"},
        {"shown in mV, the pH no number", "Voltage", none, 3.0, 25.0, std::nullopt, {kShownQuantity}, ""},
        {"shown in mV, the voltage no number", "Voltage", 7.0, none, 25.0, std::nullopt, {kShownQuantity},
         "no value: Voltage"},
        {"the temperature no number", "", 7.0, 3.0, none, std::nullopt, {kShownQuantity}, "no value: temperature"},
        {"the auxiliary temperature no number", "", 7.0, 3.0, std::nullopt, -1e99, {kShownQuantity},
         "no value: temperature"},
        {"a step on the voltage, the pH no number", "", none, 3.0, 25.0, std::nullopt, {voltage}, ""},
        {"a step on the voltage, the voltage no number", "", 7.0, none, 25.0, std::nullopt, {voltage},
         "no value: Voltage"},
        {"both asked, the voltage no number", "", 7.0, none, 25.0, std::nullopt, {kShownQuantity, voltage},
         "no value: Voltage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSensorManager manager;
        VexpHSensor sensor(manager.client(), "P1");
        // The record is built by hand and handed to the wrapper, so nothing is fetched and no
        // sensor is plugged in; the fake only supplies the client.
        auto live = std::make_shared<dto::LiveDataDto>();
        live->measurementMode = c.measurementMode;
        dto::ParameterDto pH;
        pH.name = "pH";
        auto mode = [](const char* name, const char* unit, double value) {
            dto::ParameterModeDto reading;
            reading.name = name;
            reading.unit = unit;
            reading.value = value;
            return reading;
        };
        // These values bypass the conversion a refresh does, so 1e99 arrives as it is and must be
        // recognised as no number when the reading is taken.
        pH.modes = {mode("pH", "pH", c.pH), mode("Voltage", "mV", c.millivolts)};
        live->parameters.push_back(pH);
        auto addTemperature = [&](const char* name, std::optional<double> value) {
            // Unset means no such parameter in the record, which is a different case from a
            // parameter holding NaN.
            if (!value) return;
            dto::ParameterDto parameter;
            parameter.name = name;
            parameter.modes = {mode("Temperature", "\u00b0C", *value)};
            live->parameters.push_back(parameter);
        };
        addTemperature("Temperature", c.temperature);
        addTemperature("auxiliaryTemperature", c.auxiliary);
        // No answer supplies a read time here. The present moment rules out age as a reason for
        // refusal.
        live->measuredAtMs = calc::monotonicNowMs();
        sensor.SetLiveData(live);
        // Without a refresh the wrapper has to be told that it is available; otherwise the refusal
        // would be for the connection and not for the values.
        sensor.SetAvailability(kAvailable);
        int64_t lastTaken = 0;
        std::string why;
        EXPECT_EQ(sensor.TakeCurrentLiveData(lastTaken, &why, c.used) != nullptr, !*c.why);
        EXPECT_EQ(why, c.why);
        // The mark is the record's own time exactly, with no tolerance, because no conversion
        // between clocks takes place here.
        EXPECT_EQ(lastTaken, *c.why ? 0 : live->measuredAtMs);
    }
}
