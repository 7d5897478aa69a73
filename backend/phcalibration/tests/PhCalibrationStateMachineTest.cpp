/*
 * Takes the pH calibration state machine through whole runs by posting events and waiting for the
 * states they lead to. A run goes from initialisation through one step per calibration point to
 * finalising and transferring; the transfer writes the details to the sensor manager, reads the
 * sensor's calibration list for the new id and stores the result. Steps and transfers work on
 * after post() has returned, so a test waits with reaches() or eventually() before it posts the
 * next event or reads an outcome. Most failures are made by changing the shared sensor, the faked
 * sensor manager or the set of devices known to the database. The last tests add a folder of kept
 * results, which the run and a separate settle both work on.
 */
#include "PhCalibrationFixture.h"

#include "calibrationdata/LeftCalibrationResults.h"
#include "phcalibration/PhExecutorCalculator.h"

#include <QTemporaryDir>

#include <thread>

#include <gtest/gtest.h>

namespace korvane::phcal::test {
namespace {

using proto::korvane::ds::phcal::PhCalibrationResultInfo;

// Counts the writes of calibration details the faked sensor manager has received so far, whatever
// it answered: refused and late ones count too. Reads of single records share the path but are
// GETs, so they are left out.
int detailsPosts(korvane::testing::FakeSensorManager& fake) {
    int posts = 0;
    for (const auto& r : fake.server.received()) posts += r.method == "POST" && r.target.find("/phCalibration") != std::string::npos;
    return posts;
}

// The full course of a run, from which the other tests leave at some point. Two points mean two
// steps, and the second step ends in kCalibrating_CalibrationCompleted where the first ends in
// kCalibrating_StepCompleted.
TEST_F(PhMachineTest, TwoPointRunSucceedsAndStoresTheSensorsFirstCalibrationId) {
    machine = makeMachine();
    ASSERT_EQ(initialize(request(2)), cal::kOk);
    ASSERT_EQ(machine->getCurrentState(), cal::kInitialized);
    ASSERT_EQ(post(cal::kOnCalibStart), cal::kOk);
    ASSERT_TRUE(reaches(cal::kCalibrating_StepCompleted));
    EXPECT_EQ(machine->getContext()->getStatusMessage(), "pH Calibration step completed");
    // Changed between the steps, while nothing is measuring, so that the second measurement can be
    // told from the first in the result.
    sensor->millivolts = 175.5;
    ASSERT_EQ(post(cal::kOnCalibContinueToNextStep), cal::kOk);
    ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted));
    EXPECT_EQ(calculator->steps, (std::vector<std::int32_t>{1, 2}));
    ASSERT_EQ(post(cal::kOnFinalizeAndGenerateCalibResult), cal::kOk);
    ASSERT_EQ(post(cal::kOnTransferResult), cal::kOk);
    ASSERT_TRUE(reaches(cal::kSucceeded));

    const auto result = machine->getContext()->getResult();
    EXPECT_EQ(result->sensor_calibration_internal_id(), "cal-7");
    // A uuid has 36 characters and the two braces make 38, so this checks the braced form.
    EXPECT_EQ(result->header().itemuuid().size(), 38u);
    EXPECT_NE(result->header().itemuuid(), result->header().itemversionuuid());
    EXPECT_EQ(result->methodname(), "pH Calibration");
    PhCalibrationResultInfo info;
    ASSERT_TRUE(result->calib_data().UnpackTo(&info));
    // The id from the sensor's list is entered in two places, the result itself and the packed
    // details, and both must agree.
    EXPECT_EQ(info.payload().calid(), "cal-7");
    EXPECT_DOUBLE_EQ(info.payload().dslope(), -57.5);
    EXPECT_DOUBLE_EQ(info.payload().doffset(), 3.0);
    ASSERT_EQ(info.payload().measurements_size(), 2);
    EXPECT_DOUBLE_EQ(info.payload().measurements(1).drawvalue(), 175.5);
    EXPECT_EQ(info.payload().completedat(), result->header().createdatts());
    EXPECT_EQ(detailsPosts(fake), 1);

    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(result->header().itemuuid());
    cal::CalibrationResult stored;
    proto::korvane::ds::status::RequestStatus status;
    // Reads the result back from the database, as the one in the machine's context would look
    // right even if nothing had been stored.
    calibrationDb->GetASpecificCalibrationResult(id, &stored, &status);
    ASSERT_TRUE(status.successfull()) << status.error().DebugString();
    EXPECT_EQ(stored.device_id(), kSensorId);
}


// A transfer consists of the details write, the list read and the store, and a retry resumes after
// what is already done. Here the list read fails first, the store second, and the third attempt
// goes through.
TEST_F(PhMachineTest, TransferRetriesSkipWhatSucceeded) {
    const std::string unknownDevice = "ph-sensor-unknown";
    // The same sensor object under an id the database does not know. Measuring works as usual, and
    // only the store runs into the foreign key on known devices.
    sensors->add_sensor(unknownDevice, sensor);
    machine = makeMachine();
    ASSERT_EQ(initialize(request(1, unknownDevice)), cal::kOk);
    ASSERT_EQ(post(cal::kOnCalibStart), cal::kOk);
    ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted));
    ASSERT_EQ(post(cal::kOnFinalizeAndGenerateCalibResult), cal::kOk);

    // The list read fails: the details are written once and kept.
    sensor->failLists = 1;
    ASSERT_EQ(post(cal::kOnTransferResult), cal::kOk);
    ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed));
    EXPECT_EQ(machine->getContext()->getStatus(), cal::kFailed_SensorCommunication);
    EXPECT_EQ(machine->getContext()->getStatusMessage(), "pH Calibration FetchCalibrationList failed.");
    EXPECT_EQ(machine->getContext()->getSensorCommErrorCode(), 9);

    // The store fails (the device is unknown to the database).
    ASSERT_EQ(post(cal::kOnRetryTransferResult), cal::kOk);
    ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed));
    EXPECT_EQ(machine->getContext()->getStatus(), cal::kFailed_ToPersistData);
    const std::string persistFailure = machine->getContext()->getStatusMessage();
    EXPECT_EQ(persistFailure.rfind("pH Calibration result persist failed. Db: ", 0), 0u) << persistFailure;
    // The constraint's name has to come through in the message, so that the user or support can
    // see which rule the database applied.
    EXPECT_NE(persistFailure.find("fk_t_calibrationresults_relationship_with_known_device"), std::string::npos)
        << "the database's reason: " << persistFailure;

    knowDevice(unknownDevice);
    ASSERT_EQ(post(cal::kOnRetryTransferResult), cal::kOk);
    ASSERT_TRUE(reaches(cal::kSucceeded));
    // Three attempts, one write: the details went out in the first and were not sent again.
    EXPECT_EQ(detailsPosts(fake), 1);
    // The list is read in each attempt: once failing, once before the refused store and once
    // before the successful one. The id from an earlier read is not relied on.
    EXPECT_EQ(sensor->listReads, 3);
}

TEST_F(PhMachineTest, EmptyCalibrationListFailsLikeAFailedReadAndLeavesTheResult) {
    sensor->calibrationIds.clear();
    // The helper contains fatal assertions, which would only leave the helper. This wrapper ends
    // the test as well, so the checks below do not run on a machine that did not get that far.
    ASSERT_NO_FATAL_FAILURE(runToAFailedTransfer());
    EXPECT_EQ(machine->getContext()->getStatus(), cal::kFailed_SensorCommunication);
    // With no entry in the list there is no id to take, and the result's id must stay empty
    // instead of getting a made-up one.
    EXPECT_EQ(machine->getContext()->getResult()->sensor_calibration_internal_id(), "");
}

TEST_F(PhMachineTest, CancelDuringAStepStopsTheTaskWithoutAVerdict) {
    std::atomic<int> reads{0};
    sensor->onRead = [&] { ++reads; };
    calculator->verdict = cal::kCalib_Step_Completed;
    machine = makeMachine();
    // Readings that never settle.
    std::atomic<bool> flip{false};
    sensor->onRead = [&] {
        ++reads;
        flip = !flip;
        sensor->millivolts = flip ? 50.0 : 150.0;
    };
    ASSERT_EQ(initialize(request(2)), cal::kOk);
    ASSERT_EQ(post(cal::kOnCalibStart), cal::kOk);
    // Waiting for more than three reads makes sure the cancel arrives while the step is measuring
    // and not before it has begun.
    ASSERT_TRUE(calib::test::eventually([&] { return reads > 3; }));
    ASSERT_EQ(post(cal::kOnCancel), cal::kOk);
    // Checked without waiting: the cancel has taken effect when post() returns, even though the
    // step task may still be finishing.
    EXPECT_EQ(machine->getCurrentState(), cal::kCancelled);
    ASSERT_TRUE(calib::test::eventually([&] { return !machine->getContext()->getStepTask()->isRunning(); }));
    // The ending task may still have posted an event. Once no transition is pending, such an event
    // has been dealt with, and the check below proves that it did not move the machine out of
    // kCancelled.
    ASSERT_TRUE(calib::test::eventually([&] { return machine->pendingTransitionCount() == 0; }));
    EXPECT_EQ(machine->getCurrentState(), cal::kCancelled);
    EXPECT_EQ(machine->getContext()->getStatus(), cal::kOk);
    // No verdict was asked for, so the cancelled step leaves no trace in the calculator.
    EXPECT_TRUE(calculator->steps.empty());
}

// Bad requests are not refused by the call: initialize() returns kOk because the event was taken,
// and the refusal appears afterwards as the state kFailed with a status and a message.
TEST_F(PhMachineTest, InitialisationRefusals) {
    struct Case {
        int points;
        std::string sensorId;
        cal::Status status;
        std::string message;
    };
    const Case cases[] = {
        {0, kSensorId, cal::kFailed_CalibInitalization, "pH Calibration Initialization failed: Invalid number of calibration points."},
        {7, kSensorId, cal::kFailed_CalibInitalization, "pH Calibration Initialization failed: Invalid number of calibration points."},
        {2, "nobody", cal::kFailed_SensorNotFound, "pH Calibration Initialization failed: Sensor not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A new machine per case, so that a status or message left by the previous one cannot
        // satisfy the checks.
        machine = makeMachine();
        ASSERT_EQ(initialize(request(c.points, c.sensorId)), cal::kOk);
        ASSERT_TRUE(reaches(cal::kFailed));
        EXPECT_EQ(machine->getContext()->getStatus(), c.status);
        EXPECT_EQ(machine->getContext()->getStatusMessage(), c.message);
    }
}

// A step the calculator rejects does not end the run. The machine stays in kCalibrating_StepFailed
// and takes a repeat of the same step.
TEST_F(PhMachineTest, FailedVerdictLeavesTheStepForARepeat) {
    calculator->verdict = cal::kCalib_Failed_WrongBuffer;
    machine = makeMachine();
    ASSERT_EQ(initialize(request(2)), cal::kOk);
    ASSERT_EQ(post(cal::kOnCalibStart), cal::kOk);
    ASSERT_TRUE(reaches(cal::kCalibrating_StepFailed));
    EXPECT_EQ(machine->getContext()->getStatus(), cal::kCalib_Failed_WrongBuffer);
    EXPECT_EQ(machine->getContext()->getStatusMessage(), "pH Calibration step completed with error");
    // The running machine uses this same calculator object, so the new verdict applies to the
    // repeat without another initialisation.
    calculator->verdict = cal::kCalib_Step_Completed;
    ASSERT_EQ(post(cal::kOnCalibRepeatStep), cal::kOk);
    ASSERT_TRUE(reaches(cal::kCalibrating_StepCompleted));
    // Step 1 is judged twice. A repeat that moved on would give {1, 2}, as in the run without a
    // failure.
    EXPECT_EQ(calculator->steps, (std::vector<std::int32_t>{1, 1}));
}

void addBuffer(proto::korvane::ds::phcal::PhCalibrationInitRequest& r, const std::string& name, double ph) {
    auto& buffer = *r.mutable_phbufferlist()->add_buffers();
    buffer.mutable_header()->set_name(name);
    buffer.mutable_header()->set_itemuuid("{buffer-" + name + "}");
    buffer.set_active(true);
    // Index 1 is the middle of the three points below, the one at 25 °C. All three carry the same
    // pH, so the temperature of the reading does not change the pH the calculator should expect.
    buffer.set_refrencebufferpointindex(1);
    for (double t : {20.0, 25.0, 30.0}) {
        auto& point = *buffer.add_bufferpoints();
        point.set_phvalue(ph);
        point.set_tempincelsius(t);
    }
}

TEST_F(PhMachineTest, TwoPointRunWithTheRealCalculatorFindsSlopeAndOffset) {
    machine = makeMachine(phExecutorCalculatorFactory());
    auto r = request(2);
    r.mutable_bufferset()->mutable_header()->set_name("Set");
    addBuffer(r, "4.01", 4.01);
    addBuffer(r, "7.00", 7.00);
    // An ideal electrode with a slope of -57.5 mV per pH and 3 mV at pH 7. At pH 4.01 it gives 3.0
    // + 57.5 * 2.99 = 174.925 mV and at pH 7.00 it gives 3.0 mV; the line through both leads back
    // to the slope and offset checked at the end.
    auto millivoltsAt = [](double ph) { return 3.0 - 57.5 * (ph - 7.0); };
    sensor->millivolts = millivoltsAt(4.01);
    ASSERT_EQ(initialize(r), cal::kOk);
    ASSERT_EQ(post(cal::kOnCalibStart), cal::kOk);
    ASSERT_TRUE(reaches(cal::kCalibrating_StepCompleted)) << machine->getContext()->getStatusMessage();
    // The electrode has to be in the second buffer before the continue event, because the next
    // step starts reading on it.
    sensor->millivolts = millivoltsAt(7.00);
    ASSERT_EQ(post(cal::kOnCalibContinueToNextStep), cal::kOk);
    ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted)) << machine->getContext()->getStatusMessage();
    ASSERT_EQ(post(cal::kOnFinalizeAndGenerateCalibResult), cal::kOk);
    ASSERT_EQ(post(cal::kOnTransferResult), cal::kOk);
    ASSERT_TRUE(reaches(cal::kSucceeded)) << machine->getContext()->getStatusMessage();
    PhCalibrationResultInfo info;
    ASSERT_TRUE(machine->getContext()->getResult()->calib_data().UnpackTo(&info));
    // The calculator works on measured values in floating point, so the constants are matched
    // within 0.05 and not exactly.
    EXPECT_NEAR(info.payload().dslope(), -57.5, 0.05);
    EXPECT_NEAR(info.payload().doffset(), 3.0, 0.05);
    EXPECT_TRUE(info.payload().bvalid());
    EXPECT_EQ(info.payload().calid(), "cal-7");
}

using korvane::testing::liveParameter;

// The step takes the voltage in mV and the temperature of "Temperature", else of
// "auxiliaryTemperature", else of the temperature source; it measures only a connected sensor.
TEST_F(PhMachineTest, StepReadsTheVoltageAndTheTemperatureItCanFind) {
    const auto voltage = liveParameter("pH", "Voltage", "mV", 3.0);
    const auto temperature = liveParameter("Temperature", "Temperature", "°C", 25.0);
    const auto auxiliary = liveParameter("auxiliaryTemperature", "Temperature", "°C", 30.0);
    const std::string notFound = "pH Calibration step failed: Required parameters not found in live data.";
    const struct Case {
        const char* what;
        std::vector<dto::ParameterDto> parameters;
        std::optional<double> source;
        int availability;
        float takenTemperature;  // of the judged reading; 0 when the step fails
        cal::Status status;
        std::string message;
    } cases[] = {
        {"voltage in V", {liveParameter("pH", "Voltage", "V", 3.0), temperature}, {}, 1, 0, cal::kFailed_InternalError, notFound},
        {"auxiliary only", {voltage, auxiliary}, {}, 1, 30.0f, cal::kCalib_Step_Completed, "pH Calibration step completed"},
        {"both temperatures", {auxiliary, voltage, temperature}, 21.5, 1, 25.0f, cal::kCalib_Step_Completed,
         "pH Calibration step completed"},
        {"no temperature, no source", {voltage}, {}, 1, 0, cal::kFailed_InternalError, notFound},
        {"no temperature, a source", {voltage}, 21.5, 1, 21.5f, cal::kCalib_Step_Completed, "pH Calibration step completed"},
        {"not connected", {voltage, temperature}, {}, 0, 0, cal::kFailed_SensorCommunication,
         "pH Calibration step failed: Sensor is not connected."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The machines of all cases share one sensor, so the old run is retired before the script
        // it might read is exchanged.
        if (machine) machine->retire();
        // A new calculator per case starts with an empty list of readings, which the count of
        // exactly one below depends on.
        calculator = std::make_shared<FixedCalculator>();
        sensor->scripted = std::make_shared<dto::LiveDataDto>();
        sensor->scripted->parameters = c.parameters;
        sensor->availability = c.availability;
        PhCalibrationStateMachine::TemperatureSource source;
        // The value is copied into the lambda, so the source does not depend on the case table.
        // Without a value the source stays an empty function, which stands for a machine that has
        // no temperature source.
        if (c.source) source = [value = *c.source] { return std::optional<double>(value); };
        machine = makeMachine(nullptr, source);
        ASSERT_EQ(initialize(request(2)), cal::kOk);
        ASSERT_EQ(post(cal::kOnCalibStart), cal::kOk);
        // Waits for either ending, since the cases differ in it. An unexpected ending then shows
        // up as a wrong status and message and not as a bare timeout.
        ASSERT_TRUE(calib::test::eventually([&] {
            const auto state = machine->getCurrentState();
            return state == cal::kCalibrating_StepCompleted || state == cal::kCalibrating_StepFailed;
        }));
        EXPECT_EQ(machine->getContext()->getStatus(), c.status);
        EXPECT_EQ(machine->getContext()->getStatusMessage(), c.message);
        // The calculator's readings are filled from the step's side, so they are read under its
        // mutex.
        std::lock_guard<std::mutex> lock(calculator->mutex);
        if (c.takenTemperature == 0) {
            EXPECT_TRUE(calculator->readings.empty());
        } else {
            ASSERT_EQ(calculator->readings.size(), 1u);
            EXPECT_FLOAT_EQ(static_cast<float>(calculator->readings[0].temperature), c.takenTemperature);
        }
    }
}

// 179 unstable readings end the step; there is no 180th.
TEST_F(PhMachineTest, AStepThatNeverSettlesTimesOutAfter179Readings) {
    // The counter and the flag are atomic because onRead runs during the step while the test
    // thread reads the counter.
    std::atomic<int> reads{0};
    std::atomic<bool> flip{false};
    sensor->onRead = [&] {
        ++reads;
        sensor->millivolts = (flip = !flip) ? 50.0 : 150.0;
    };
    machine = makeMachine();
    ASSERT_EQ(initialize(request(2)), cal::kOk);
    ASSERT_EQ(post(cal::kOnCalibStart), cal::kOk);
    ASSERT_TRUE(reaches(cal::kCalibrating_StepFailed));
    EXPECT_EQ(machine->getContext()->getStatus(), cal::kFailed_InternalError);
    EXPECT_EQ(machine->getContext()->getStatusMessage(), "pH Calibration step failed: Auto read timeout.");
    // The failed state can be seen before the task has wound down. Counting only after the task
    // has ended makes sure that a further reading would be included.
    ASSERT_TRUE(calib::test::eventually([&] { return !machine->getContext()->getStepTask()->isRunning(); }));
    EXPECT_EQ(reads, 1 + 179);  // the preparation's refresh and the readings
    EXPECT_TRUE(calculator->steps.empty());
}

// A step on the sensor manager's answers as they come over HTTP: a sensor manager an hour ahead
// gives current readings; a record whose voltage or temperature is no number is no reading, the
// step never completes on it and its status says why it waits. The pH the sensor shows is not
// the step's: a sensor whose pH is no number (its calibration out of bounds) is still calibrated.
TEST_F(PhMachineTest, AStepTakesOnlyReadingsThatAreCurrentNumbersOfAnyClock) {
    const std::string id = "ph-over-http";
    // An empty text means no override, so each case shows only what it changes. The table
    // separates the shown pH, which may be missing, from the voltage and the temperature, which
    // may not.
    struct Case {
        const char* what;
        int64_t clockOffset;
        const char* valueText;     // both modes of the pH
        const char* pHText;        // the shown pH alone
        const char* voltageText;   // the voltage alone
        const char* temperatureText;  // a "Temperature" parameter; empty: none
        const char* waitsFor;      // empty: completes
    } cases[] = {
        {"an hour ahead", 3'600'000, "", "", "", "", ""},
        {"a temperature", 0, "", "", "", "24.5", ""},
        {"the pH no number, the voltage one", 0, "", "null", "", "24.5", ""},
        {"null values", 0, "null", "", "", "", "no value: Voltage"},
        {"the stand-in for no value", 0, "1e99", "", "", "", "no value: Voltage"},
        {"the voltage null", 0, "", "", "null", "24.5", "no value: Voltage"},
        {"the temperature null", 0, "", "", "", "null", "no value: temperature"},
        {"the temperature NaN as text", 0, "", "", "", "\"NaN\"", "no value: temperature"},
    };
    fake.plug(id, "pH", 3.0);
    knowDevice(id);
    // A sensor that really asks over HTTP takes the place of the scripted one, so the parsing of
    // the answers is part of what is tested.
    sensors->add_sensor(id, std::make_shared<vex::VexpHSensor>(fake.client(), id));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fake is shared by all cases, so the clock and all four texts are set each time;
        // otherwise an override from the previous case would live on.
        fake.setClock(c.clockOffset);
        fake.setValueText(id, c.valueText);
        fake.setModeText(id, "pH", c.pHText);
        fake.setModeText(id, "Voltage", c.voltageText);
        fake.setModeText(id, "Temperature", c.temperatureText);
        if (machine) machine->retire();
        // The source offers 25 °C, so a sensor without a "Temperature" parameter can complete its
        // step. It does not stand in for a parameter that is present but has no number: those
        // cases wait and time out despite the source.
        machine = makeMachine(nullptr, [] { return std::optional<double>(25.0); });
        ASSERT_EQ(initialize(request(2, id)), cal::kOk);
        ASSERT_EQ(post(cal::kOnCalibStart), cal::kOk);
        // Looks at the first character, which is the terminating zero for an empty text, so only
        // the cases that should wait enter here.
        if (*c.waitsFor) {
            const std::string waiting = std::string("pH Calibration step waits for a current reading (") + c.waitsFor + ").";
            EXPECT_TRUE(calib::test::eventually([&] { return machine->getContext()->getStatusMessage() == waiting; }))
                << machine->getContext()->getStatusMessage();
            // Waiting is not yet failing: the step stays in progress with its reason in the status
            // message, and only running out of readings turns it into the timeout expected below.
            EXPECT_EQ(machine->getCurrentState(), cal::kCalibrating_StepInProgress);
        }
        ASSERT_TRUE(reaches(*c.waitsFor ? cal::kCalibrating_StepFailed : cal::kCalibrating_StepCompleted))
            << machine->getContext()->getStatusMessage();
        EXPECT_EQ(machine->getContext()->getStatusMessage(),
                  *c.waitsFor ? "pH Calibration step failed: Auto read timeout." : "pH Calibration step completed");
        // The next case changes the fake's answers, so this step's task must have stopped reading
        // them first.
        ASSERT_TRUE(calib::test::eventually([&] { return !machine->getContext()->getStepTask()->isRunning(); }));
    }
}

// After a refused store, Repeat finds the run's own record by what the run wrote: a record another
// client wrote meanwhile, of the same user and second, is never stored as the run's. The kept
// result's fate says whether the stored record is the one in force.
TEST_F(PhMachineTest, RepeatAfterARefusedStoreNeverTakesAForeignRecordForTheRunsOwn) {
    struct Case {
        const char* what;
        std::vector<std::string> list;
        cal::Status status;
        // The sensor's calibration id in the stored row; empty means that no row may exist.
        std::string storedAs;
        cal::KeptResultFate::Fate fate;
    };
    const Case cases[] = {
        {"the run's record behind the foreign one", {"cal-8", "cal-7"}, cal::kCalib_Stored_ForeignCalibrationInSensor,
         "cal-7", cal::KeptResultFate::STORED},
        {"the run's record no longer listed", {"cal-8", "cal-6"}, cal::kCalib_Failed_ForeignCalibrationInSensor, "",
         cal::KeptResultFate::NOT_TAKEN},
    };
    QTemporaryDir keptDir;
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own device id, unknown to the database at first. That makes the first
        // store fail, and a device made known in one case does not spoil the next.
        const std::string device = "ph-foreign-" + std::to_string(++n);
        sensors->add_sensor(device, sensor);
        { std::lock_guard<std::mutex> lock(sensor->mutex); sensor->calibrationIds = {"cal-7", "cal-6"}; }
        machine = makeMachine();
        // A folder per case, named by the counter, so the question about fates below meets the
        // results of one run only.
        const auto kept = std::make_shared<sensor::PendingCalibrationResults>(
            keptDir.filePath(QString::number(n)).toStdString(), cal::kPh);
        machine->keepResultsIn(kept);
        ASSERT_EQ(initialize(request(1, device)), cal::kOk) << c.what;
        ASSERT_EQ(post(cal::kOnCalibStart), cal::kOk);
        ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted));
        ASSERT_EQ(post(cal::kOnFinalizeAndGenerateCalibResult), cal::kOk);
        ASSERT_EQ(post(cal::kOnTransferResult), cal::kOk);
        ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed));
        ASSERT_EQ(machine->getContext()->getStatus(), cal::kFailed_ToPersistData) << c.what;

        PhCalibrationResultInfo info;
        const auto result = machine->getContext()->getResult();
        ASSERT_TRUE(result->calib_data().UnpackTo(&info));
        // The foreign record copies the run's offset, completion time and user name, and differs
        // in its slope by 1.0, so -57.5 would become -56.5. Matching by user and time alone would
        // take it for the run's own.
        fake.setRouteBody("/phCalibration/cal-8", 200,
                          R"({"payloadType":"phCalibration","payload":{"calId":"cal-8","bDefault":false,"dSlope":)" +
                              std::to_string(info.payload().dslope() + 1.0) + R"(,"dOffset":)" +
                              std::to_string(info.payload().doffset()) + R"(,"completedAt":")" +
                              info.payload().completedat() + R"(","userName":")" + info.payload().username() +
                              R"(","device":{"type":"pH","serial_no":"S1"}}})");
        fake.setRouteBody("/phCalibration/cal-6", 200,
                          R"({"payloadType":"phCalibration","payload":{"calId":"cal-6","bDefault":true,"dSlope":-59.16,)"
                          R"("dOffset":0,"completedAt":"2020-01-01T00:00:00+0000","userName":"","device":{"type":"pH","serial_no":"S1"}}})");
        { std::lock_guard<std::mutex> lock(sensor->mutex); sensor->calibrationIds = c.list; }
        // Clears the cause of the first refusal, so what the retry does next depends on the
        // sensor's list alone.
        knowDevice(device);
        ASSERT_EQ(post(cal::kOnRetryTransferResult), cal::kOk);
        // The run ends in kFailed in both cases, even when its record is found and stored, because
        // the newest calibration in the sensor is another client's. The status tells the two
        // apart.
        ASSERT_TRUE(reaches(cal::kFailed)) << c.what << ": " << machine->getContext()->getStatusMessage();
        EXPECT_EQ(machine->getContext()->getStatus(), c.status) << c.what;
        EXPECT_NE(machine->getContext()->getStatusMessage().find("the sensor now holds a calibration made elsewhere"),
                  std::string::npos)
            << machine->getContext()->getStatusMessage();

        const QString storedAs = scalar(QString("SELECT sensor_internal_calibration_id FROM t_CalibrationResults "
                                                "WHERE id = '%1'").arg(QString::fromStdString(result->header().itemuuid())));
        // scalar() answers "<no row>" when nothing matches, which is mapped to the empty text the
        // table uses for not stored.
        EXPECT_EQ(storedAs == "<no row>" ? "" : storedAs.toStdString(), c.storedAs) << c.what;
        cal::KeptResultFatesRequest asked;
        asked.set_sensor_id(device);
        cal::KeptResultFatesResponse told;
        kept->answerFates(asked, told);
        ASSERT_EQ(told.fates_size(), 1) << c.what;
        // The names are compared instead of the enum values, so a failure prints readable words.
        EXPECT_EQ(cal::KeptResultFate::Fate_Name(told.fates(0).fate()), cal::KeptResultFate::Fate_Name(c.fate)) << c.what;
        // The flag goes with a stored record that is not the one in force. A record that was not
        // taken has no such flag.
        EXPECT_EQ(told.fates(0).elsewhere_in_force(), c.fate == cal::KeptResultFate::STORED) << c.what;
    }
}

// A kept-results folder with its settle, what the backend answers became of the one result kept
// there, and two records of another client in the sensor's list (cal-7, cal-6).
struct KeptRecords {
    // The settle gets a function that asks the sensor whether it holds a result. The lambda keeps
    // its own shared pointer to the sensors, so it does not depend on the reference passed in
    // here.
    KeptRecords(const std::shared_ptr<dblayer::DbCalibrationManagement>& calibrationDb,
                const std::shared_ptr<vex::VexSensorManager>& sensors, korvane::testing::FakeSensorManager& fake)
        : kept(std::make_shared<sensor::PendingCalibrationResults>(keptDir.path().toStdString(), cal::kPh)),
          left(kept, calibrationDb,
               [sensors](cal::CalibrationResult& result) { return PhCalibrationStateMachine::sensorHolds(*sensors, result); },
               "test", std::chrono::milliseconds(0)) {
        const std::string foreign =
            R"({"payloadType":"phCalibration","payload":{"calId":"cal-7","bDefault":true,"dSlope":-59.16,"dOffset":0,)"
            R"("completedAt":"2020-01-01T00:00:00+0000","userName":"","device":{"type":"pH","serial_no":"S1"}}})";
        fake.setRouteBody("/phCalibration/cal-7", 200, foreign);
        fake.setRouteBody("/phCalibration/cal-6", 200, foreign);
    }
    // Opens the folder a second time instead of asking the object the run uses, so the answer
    // comes from what was written to disk. If there is not exactly one fate, the whole response is
    // returned and appears in the failed comparison.
    std::string fate() const {
        cal::KeptResultFatesRequest asked;
        asked.set_sensor_id(kSensorId);
        cal::KeptResultFatesResponse told;
        sensor::PendingCalibrationResults(kept->directory(), cal::kPh).answerFates(asked, told);
        return told.fates_size() == 1 ? cal::KeptResultFate::Fate_Name(told.fates(0).fate()) : told.DebugString();
    }
    // The order of these members matters: the folder must exist before the results that use its
    // path, and those before the settle that works on them. Destruction runs backwards, so the
    // folder goes last.
    QTemporaryDir keptDir;
    std::shared_ptr<sensor::PendingCalibrationResults> kept;
    sensor::LeftCalibrationResults left;
};

// The sensor manager takes the record but answers after the client's deadline; the record shows
// in the sensor's list only later: until then the result stays kept and nothing is written twice.
// A Retry while the write may land still stands transferring until it can no longer land, then
// finds the record and stores it once.
TEST_F(PhMachineTest, ARecordWriteAnsweredAfterTheDeadlineIsKeptUntilTheListShowsItThenStoredOnce) {
    // Three parties meet here: the run with its retry, the settle, and a write that is still under
    // way. Neither the retry nor the settle may conclude from a list without the record that the
    // sensor refused it.
    KeptRecords records(calibrationDb, sensors, fake);
    auto& left = records.left;
    const auto fate = [&] { return records.fate(); };
    // The answer is held back for 2.6 seconds, longer than the client waits, which is why the run
    // reports kTimeout although the request was received.
    fake.stallTarget(std::string("/api/v1/sensors/") + kSensorId + "/phCalibration", std::chrono::milliseconds(2600));
    ASSERT_NO_FATAL_FAILURE(runToAFailedTransfer(records.kept));
    EXPECT_EQ(machine->getContext()->getStatus(), cal::kFailed_SensorCommunication);
    EXPECT_EQ(machine->getContext()->getSensorCommErrorCode(), static_cast<int>(vex::VexApiStatus::kTimeout));
    const auto mayLandUntil = machine->getContext()->getUnansweredWriteAt();
    // The run notes a time only for a write that got no answer. It has to be there before it is
    // dereferenced for the sleep below.
    ASSERT_TRUE(mayLandUntil);
    const std::string item = machine->getContext()->getResult()->header().itemuuid();
    // Counts by the run's own item id, so the foreign records cannot affect the number.
    const auto rows = [&] {
        return scalar(QString("SELECT COUNT(*) FROM t_CalibrationResults WHERE id = '%1'").arg(QString::fromStdString(item)))
            .toInt();
    };

    // The list does not show it yet: not known yet, for the settle and for the run's retry.
    left.pass(nullptr);
    EXPECT_EQ(fate(), "KEPT");
    ASSERT_EQ(post(cal::kOnRetryTransferResult), cal::kOk);
    // The retry neither fails nor writes again. It stays in the transferring state with the status
    // kOk, as the outcome is still open.
    ASSERT_TRUE(reaches(cal::kTransferring_TransferringResult));
    EXPECT_EQ(machine->getContext()->getStatus(), cal::kOk) << machine->getContext()->getStatusMessage();

    // It lands: the retry finds it once the write can no longer land, stored once under its own id.
    { std::lock_guard<std::mutex> lock(sensor->mutex); sensor->calibrationIds = {"cal-9", "cal-7", "cal-6"}; }
    // The record is listed now, but the retry keeps waiting until the write can no longer land, so
    // the result is still KEPT and no row exists.
    EXPECT_EQ(machine->getCurrentState(), cal::kTransferring_TransferringResult);
    EXPECT_EQ(fate(), "KEPT");
    EXPECT_EQ(rows(), 0);
    std::this_thread::sleep_until(*mayLandUntil);
    ASSERT_TRUE(reaches(cal::kSucceeded)) << machine->getContext()->getStatusMessage();
    EXPECT_EQ(fate(), "STORED");
    // A settle pass after the run has stored the result must find nothing left to do; a second
    // store would show in the row count.
    left.pass(nullptr);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(scalar(QString("SELECT sensor_internal_calibration_id FROM t_CalibrationResults WHERE id = '%1'")
                         .arg(QString::fromStdString(item))),
              "cal-9");
    // One write in all: the retry found the record in the list and did not send the details again.
    EXPECT_EQ(detailsPosts(fake), 1);
}

// The first record write is refused (404): the result stays kept, as the Retry writes it again.
// The Retry keeps the same result again, and its write is taken but answered after the client's
// deadline: what the backend answers became of the result is kept, then stored once it lands,
// never not taken.
TEST_F(PhMachineTest, ARetryAfterARefusedWriteIsAnsweredByItsOwnFate) {
    // The same result is kept twice, first for a write that was refused and then for one that was
    // not answered. The fate has to follow the second, not the earlier refusal.
    KeptRecords records(calibrationDb, sensors, fake);
    auto& left = records.left;
    const auto fate = [&] { return records.fate(); };
    fake.setRouteBody("/phCalibration", 404, "Sensor not connected");
    ASSERT_NO_FATAL_FAILURE(runToAFailedTransfer(records.kept));
    EXPECT_EQ(fate(), "KEPT");

    // The retry a user taps, a tick of the file system's clock later.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    fake.setRouteBody("/phCalibration", 200, "{}");
    // From here on the write is accepted but answered too late, so the retry fails with a timeout
    // where the first attempt failed with the 404.
    fake.stallTarget(std::string("/api/v1/sensors/") + kSensorId + "/phCalibration", std::chrono::milliseconds(2600));
    ASSERT_EQ(post(cal::kOnRetryTransferResult), cal::kOk);
    ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed));
    EXPECT_EQ(machine->getContext()->getSensorCommErrorCode(), static_cast<int>(vex::VexApiStatus::kTimeout));
    EXPECT_EQ(fate(), "KEPT");
    // The list still shows only the two foreign records. The settle must leave the result kept,
    // since the write may yet appear.
    left.pass(nullptr);
    EXPECT_EQ(fate(), "KEPT");

    // It lands: the retry's keep is stored, and so answered.
    { std::lock_guard<std::mutex> lock(sensor->mutex); sensor->calibrationIds = {"cal-9", "cal-7", "cal-6"}; }
    // This time the settle stores the result, while the run still stands in its failed transfer.
    left.pass(nullptr);
    EXPECT_EQ(fate(), "STORED");
    // The run catches up with what the settle did: its retry ends in kSucceeded for a result that
    // is already stored.
    ASSERT_EQ(post(cal::kOnRetryTransferResult), cal::kOk);
    ASSERT_TRUE(reaches(cal::kSucceeded)) << machine->getContext()->getStatusMessage();
    const std::string item = machine->getContext()->getResult()->header().itemuuid();
    EXPECT_EQ(scalar(QString("SELECT sensor_internal_calibration_id FROM t_CalibrationResults WHERE id = '%1'")
                         .arg(QString::fromStdString(item))),
              "cal-9");
    // The refused write and the late one make two. The last retry added none, because the record
    // was already there.
    EXPECT_EQ(detailsPosts(fake), 2);
}

}  // namespace
}  // namespace korvane::phcal::test
