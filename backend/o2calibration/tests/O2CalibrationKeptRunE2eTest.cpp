// What an oxygen calibration keeps for its sensor, against the real sensor manager: a transfer
// cut at each of its points ends with the sensor's calibration, its runtime settings and the
// history in agreement, and a kept record goes back only onto the sensor it fits.
#include "O2CalibrationFixture.h"
#include "UnreadableKeptRecords.h"

#include "calibration/CalibrationManagerBase.h"
#include "calibrationdata/LeftCalibrationResults.h"
#include "o2calibration/SavedRuntimeSettingsStore.h"
#include "sensors/SensorConversions.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <thread>

namespace korvane::o2cal::test {
namespace {

constexpr double kSlopeBefore = 0.98545;
constexpr double kT90Before = 60.0;

class O2CalibrationKept : public O2CalibrationService {
protected:
    // The sensor reads 1.03 times air-saturated water; its settings are slopeAdjust 0.98545, t90 60.
    void startCalibratedSensor() {
        startBackend(0.0);
        if (HasFatalFailure()) return;
        const double saturated = saturatedPartialPressure();
        ASSERT_EQ(control("sensor A1 value=" + std::to_string(saturated * 1.03) + ",temperature=25"), "ok\n");
        setRuntimeSettings(kSlopeBefore, kT90Before);
    }

    // A run up to its result, ready for the transfer.
    void runToResult() {
        ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull());
        ASSERT_TRUE(command(&Stub::StartO2Calibration));
        ASSERT_TRUE(reaches(cal::kCalibrating_StepCompleted, 30s)) << describe();
        ASSERT_TRUE(command(&Stub::ContinueToNextO2CalibrationStep));
        ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted)) << describe();
        ASSERT_TRUE(command(&Stub::GenerateO2CalibrationResult));
    }

    // A transfer whose store the database refuses; the stores are taken again afterwards.
    void transferRefusedByTheDatabase() {
        refuseStores(true);
        ASSERT_TRUE(command(&Stub::TransferO2CalibrationResult));
        ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed)) << describe();
        refuseStores(false);
    }

    std::vector<std::string> calibrationList() {
        dto::CalibrationListDto list;
        EXPECT_EQ(sensor->FetchCalibrationList(list), vex::VexApiStatus::kSuccess);
        return list.payload;
    }

    std::optional<cal::CalibrationResult> storedResult() {
        const auto ids = storedResults();
        if (ids.size() != 1) return std::nullopt;
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(ids.front());
        proto::korvane::ds::common::GenericResponse reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->GetASpecificO2CalibrationResult(&context, id, &reply).ok());
        cal::CalibrationResult stored;
        if (!reply.status().successfull() || !reply.data().UnpackTo(&stored)) return std::nullopt;
        return stored;
    }

    // What the backend answers of the sensor's kept results: the fates recorded (newest last
    // is not promised, so a test's one run leaves one) and whether one is still kept.
    struct Fates {
        std::vector<cal::KeptResultFate> settled;
        bool kept = false;
    };
    Fates fates() {
        Fates answered;
        const auto told = keptResultFates(kSensorId);
        for (const auto& fate : told.fates()) {
            if (fate.fate() == cal::KeptResultFate::KEPT) {
                answered.kept = true;
            } else {
                answered.settled.push_back(fate);
            }
        }
        return answered;
    }

    // Once settled, the backend answers the one fate of the run's result.
    void expectFate(cal::KeptResultFate::Fate fate, bool elsewhereInForce) {
        ASSERT_TRUE(eventually([&] { return !fates().settled.empty(); }, 20s));
        const Fates answered = fates();
        ASSERT_EQ(answered.settled.size(), 1u);
        EXPECT_FALSE(answered.kept);
        const auto& settled = answered.settled.front();
        EXPECT_EQ(settled.fate(), fate) << settled.DebugString();
        EXPECT_EQ(settled.elsewhere_in_force(), elsewhereInForce) << settled.DebugString();
        EXPECT_EQ(settled.calib_type(), cal::kLyr);
        EXPECT_FALSE(settled.kept_at().empty());
        if (fate == cal::KeptResultFate::STORED) {
            const auto stored = storedResult();
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(settled.item_uuid(), stored->header().itemuuid());
            EXPECT_EQ(settled.sensor_calibration_id(), lyrResultOf(*stored).lyr_calibration_details().calid());
        }
    }

    // The new calibration in all three: the sensor's newest record is the stored result, the
    // sensor's runtime slope is its slope, and the t90 is the one before the run.
    void expectNewCalibrationInAll(const std::vector<std::string>& listBefore) {
        ASSERT_TRUE(eventually([&] { return storedResult().has_value(); }, 40s)) << storedResults().size();
        const auto stored = *storedResult();
        const auto details = lyrResultOf(stored).lyr_calibration_details();
        const auto list = calibrationList();
        ASSERT_EQ(list.size(), listBefore.size() + 1);
        EXPECT_EQ(details.calid(), list.front());
        dto::LyrCalibrationDetailsDto record;
        ASSERT_EQ(sensor->FetchLyrCalibrationDetails(list.front(), record), vex::VexApiStatus::kSuccess);
        EXPECT_NEAR(record.dSlopeAdjust, details.slope(), 1e-6);
        EXPECT_TRUE(sensorSettingsBecome(details.slope(), kT90Before)) << runtimeSettings().slopeAdjust;
        EXPECT_NEAR(details.slope(), 1.03, 0.01);
        // Nothing is left to settle, and nothing writes the settings before the run back.
        EXPECT_TRUE(eventually([&] { return SavedRuntimeSettingsStore(dir + "/o2-restore").sensors().empty(); }, 5s));
        std::this_thread::sleep_for(2s);
        EXPECT_NEAR(runtimeSettings().slopeAdjust, details.slope(), 1e-4);
    }

    // The new calibration in none: the sensor's newest record, its settings and the history as before.
    void expectNewCalibrationInNone(const std::vector<std::string>& listBefore) {
        EXPECT_TRUE(sensorSettingsBecome(kSlopeBefore, kT90Before));
        EXPECT_EQ(calibrationList(), listBefore);
        EXPECT_TRUE(storedResults().empty());
    }
};

void writeText(const std::string& path, const std::string& text) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.c_str(), static_cast<qint64>(text.size()));
}

// Where the transfer is cut, and how the run then ends; what else happens before it ends.
enum class Fault { DetailsRefused, SettingsRefused, ListReadFailed, StoreRefused, CapSwappedBefore };
enum class End { Cancel, BackendCut };
enum class Then {
    Nothing,
    CapSwapped,      // another cap fitted before the settle
    FatesUnwritable, // the fate cannot be written until the settle is over
};
struct TransferCut {
    const char* name;
    Fault fault;
    End end;
    bool sensorTookIt;
    Then then = Then::Nothing;
};

class O2CalibrationTransferCut : public O2CalibrationKept, public ::testing::WithParamInterface<TransferCut> {};

TEST_P(O2CalibrationTransferCut, LeavesTheSensorItsSettingsAndTheHistoryInAgreement) {
    startCalibratedSensor();
    if (HasFatalFailure()) return;
    const auto listBefore = calibrationList();
    runToResult();
    if (HasFatalFailure()) return;
    const TransferCut& cut = GetParam();
    switch (cut.fault) {
        case Fault::DetailsRefused: client->detailsWritesRefused = true; break;
        case Fault::SettingsRefused: client->runtimeWritesRefused = true; break;
        case Fault::ListReadFailed: client->history = SwitchableSensorManagerClient::History::Failed; break;
        case Fault::StoreRefused: refuseStores(true); break;
        case Fault::CapSwappedBefore: client->fitCap("CAP-FITTED-SINCE"); break;
    }
    ASSERT_TRUE(command(&Stub::TransferO2CalibrationResult));
    // Another cap ends the run at once; any other fault leaves the transfer to be retried.
    const bool capSwapped = cut.fault == Fault::CapSwappedBefore;
    ASSERT_TRUE(reaches(capSwapped ? cal::kFailed : cal::kTransferring_ResultTransferFailed)) << describe();
    if (capSwapped) {
        EXPECT_EQ(status().current_status(), cal::kFailed_SensorCapChanged) << describe();
        EXPECT_NE(status().current_status_message().find("Sensor cap change detected"), std::string::npos) << describe();
        EXPECT_FALSE(fates().kept);
    }
    client->runtimeWritesRefused = false;
    client->detailsWritesRefused = false;
    client->history = SwitchableSensorManagerClient::History::Real;
    const std::string fatesDirectory = dir + "/o2-restore-settled";
    if (cut.then == Then::FatesUnwritable) writeText(fatesDirectory, "no folder");
    if (cut.then == Then::CapSwapped) {
        setRuntimeSettings(1.0, 180.0);
        client->fitCap("CAP-FITTED-SINCE");
    }
    if (cut.end == End::Cancel) {
        // A run the cap change ended has nothing left to cancel.
        ASSERT_EQ(command(&Stub::CancelO2Calibration), !capSwapped);
        ASSERT_TRUE(reaches(capSwapped ? cal::kFailed : cal::kCancelled)) << describe();
        if (cut.fault == Fault::StoreRefused) {
            // The sensor keeps it; the database takes it once it can.
            EXPECT_NE(status().current_status_message().find("settled as soon as"), std::string::npos) << describe();
            std::this_thread::sleep_for(2s);
            EXPECT_TRUE(storedResults().empty());
        }
    } else {
        // The backend goes while the sensor cannot be asked, and comes back.
        client->history = SwitchableSensorManagerClient::History::Failed;
        startManager(dir + "/o2-restore");
        client->history = SwitchableSensorManagerClient::History::Real;
    }
    refuseStores(false);
    if (cut.then == Then::FatesUnwritable) {
        // Settled only once its fate can be told: until then the result is kept, and answered so.
        std::this_thread::sleep_for(3s);
        EXPECT_EQ(SavedRuntimeSettingsStore(dir + "/o2-restore").sensors(), std::vector<std::string>{kSensorId});
        EXPECT_TRUE(fates().kept);
        ASSERT_TRUE(QFile::remove(QString::fromStdString(fatesDirectory)));
        EXPECT_TRUE(eventually([&] { return SavedRuntimeSettingsStore(dir + "/o2-restore").sensors().empty(); }, 30s));
    }
    if (capSwapped) {
        // Ended before anything was kept or written: nothing to tell but that nothing was taken.
        std::this_thread::sleep_for(3s);
        EXPECT_EQ(calibrationList(), listBefore);
        EXPECT_TRUE(storedResults().empty());
        const Fates answered = fates();
        EXPECT_FALSE(answered.kept);
        EXPECT_TRUE(answered.settled.empty());
        return;
    }
    if (cut.then == Then::CapSwapped) {
        // The sensor took it: stored, and told so; the settings kept for the cap of before stay
        // off the one fitted since, marked for the user.
        ASSERT_TRUE(eventually([&] { return storedResult().has_value(); }, 40s)) << storedResults().size();
        EXPECT_EQ(lyrResultOf(*storedResult()).lyr_calibration_details().calid(), calibrationList().front());
        expectFate(cal::KeptResultFate::STORED, false);
        const auto marked = SavedRuntimeSettingsStore(dir + "/o2-restore").load(kSensorId);
        ASSERT_EQ(marked.found, SavedRuntimeSettingsStore::Found::Record);
        EXPECT_EQ(marked.record.unrestored().cause(), kept::Unrestored::OTHER_CAP) << marked.record.DebugString();
        EXPECT_NE(marked.record.unrestored().why().find("is stored"), std::string::npos);
        EXPECT_EQ(runtimeSettings().capSerial, "CAP-FITTED-SINCE");
        EXPECT_DOUBLE_EQ(runtimeSettings().t90, 180.0);
        return;
    }
    if (cut.sensorTookIt) {
        expectNewCalibrationInAll(listBefore);
        expectFate(cal::KeptResultFate::STORED, false);
    } else {
        expectNewCalibrationInNone(listBefore);
        expectFate(cal::KeptResultFate::NOT_TAKEN, false);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, O2CalibrationTransferCut,
    ::testing::Values(TransferCut{"DetailsRefusedThenCancel", Fault::DetailsRefused, End::Cancel, false},
                      TransferCut{"DetailsRefusedThenBackendCut", Fault::DetailsRefused, End::BackendCut, false},
                      TransferCut{"SensorTookTheRecordThenCancel", Fault::SettingsRefused, End::Cancel, true},
                      TransferCut{"SensorTookTheRecordThenBackendCut", Fault::SettingsRefused, End::BackendCut, true},
                      TransferCut{"AfterTheSettingsThenCancel", Fault::ListReadFailed, End::Cancel, true},
                      TransferCut{"AfterTheSettingsThenBackendCut", Fault::ListReadFailed, End::BackendCut, true},
                      TransferCut{"StoreRefusedThenCancel", Fault::StoreRefused, End::Cancel, true},
                      TransferCut{"StoreRefusedThenBackendCut", Fault::StoreRefused, End::BackendCut, true},
                      TransferCut{"SensorTookTheRecordThenCapSwappedThenCancel", Fault::SettingsRefused, End::Cancel,
                                  true, Then::CapSwapped},
                      TransferCut{"SensorTookTheRecordThenCapSwappedThenBackendCut", Fault::SettingsRefused,
                                  End::BackendCut, true, Then::CapSwapped},
                      TransferCut{"CapSwappedBeforeTheTransferThenCancel", Fault::CapSwappedBefore, End::Cancel, false},
                      TransferCut{"CapSwappedBeforeTheTransferThenBackendCut", Fault::CapSwappedBefore,
                                  End::BackendCut, false},
                      TransferCut{"FateUnwritableThenCancel", Fault::SettingsRefused, End::Cancel, true,
                                  Then::FatesUnwritable},
                      TransferCut{"NotTakenFateUnwritableThenBackendCut", Fault::DetailsRefused, End::BackendCut,
                                  false, Then::FatesUnwritable}),
    [](const auto& info) { return std::string(info.param.name); });

// Another client's calibrations written into the sensor after a refused store, before Repeat
// or a restart of the backend that settles what the run kept: the history holds the run's own record under its own id, or nothing once the sensor no longer
// shows it, and never another record's id; the sensor keeps the calibration in force and the
// settings the user had.
struct ForeignCase {
    const char* name;
    int foreignRecords;
    bool backendCut;
    cal::Status status;  // after Repeat
    bool stored;
};

class O2CalibrationForeignRecord : public O2CalibrationKept, public ::testing::WithParamInterface<ForeignCase> {
protected:
    // A record as another client writes it, for the sensor's cap; its slope adjustment.
    double writeForeignRecord(int index) {
        const auto settings = runtimeSettings();
        dto::LyrCalibrationDetailsDto record;
        record.completedAt = calib::currentTimeText();
        record.userName = "Other Client";
        record.bValid = true;
        record.nQuality = 2;
        record.dSlopeAdjust = 1.0 + 0.01 * index;
        record.capSerial = settings.capSerial;
        record.capName = settings.capName;
        EXPECT_EQ(sensor->SetLyrCalibrationDetails(record), vex::VexApiStatus::kSuccess);
        return static_cast<float>(record.dSlopeAdjust);
    }
};

TEST_P(O2CalibrationForeignRecord, AfterARefusedStoreNeverLendsItsIdToTheRunsResult) {
    const ForeignCase& foreign = GetParam();
    startCalibratedSensor();
    if (HasFatalFailure()) return;
    runToResult();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(transferRefusedByTheDatabase());
    // Until the run's result is settled, the backend answers it kept.
    const Fates open = fates();
    EXPECT_TRUE(open.kept);
    EXPECT_TRUE(open.settled.empty());
    const std::string ownId = calibrationList().front();
    dto::LyrCalibrationDetailsDto own;
    ASSERT_EQ(sensor->FetchLyrCalibrationDetails(ownId, own), vex::VexApiStatus::kSuccess);
    ASSERT_EQ(own.userName, "Lab User");
    double inForce = 0.0;
    for (int i = 1; i <= foreign.foreignRecords; ++i) inForce = writeForeignRecord(i);
    ASSERT_NE(calibrationList().front(), ownId);

    if (foreign.backendCut) {
        startManager(dir + "/o2-restore");
    } else {
        ASSERT_TRUE(command(&Stub::RetryTransferO2CalibrationResult));
        ASSERT_TRUE(reaches(cal::kFailed)) << describe();
        EXPECT_EQ(status().current_status(), foreign.status) << describe();
    }
    if (foreign.stored) {
        ASSERT_TRUE(eventually([&] { return storedResult().has_value(); }, 20s)) << storedResults().size();
        const auto stored = storedResult();
        ASSERT_TRUE(stored.has_value()) << storedResults().size();
        const auto details = lyrResultOf(*stored).lyr_calibration_details();
        EXPECT_EQ(details.calid(), ownId);
        EXPECT_NEAR(details.slope(), own.dSlopeAdjust, 1e-6);
        EXPECT_NEAR(details.slope(), 1.03, 0.01);
        // Stored, with the calibration made elsewhere in force.
        expectFate(cal::KeptResultFate::STORED, true);
    } else {
        // Not later either: nothing is left kept to settle.
        std::this_thread::sleep_for(3s);
        EXPECT_TRUE(storedResults().empty());
        expectFate(cal::KeptResultFate::NOT_TAKEN, false);
    }
    EXPECT_TRUE(eventually([&] { return SavedRuntimeSettingsStore(dir + "/o2-restore").sensors().empty(); }, 20s));
    EXPECT_TRUE(sensorSettingsBecome(inForce, kT90Before)) << runtimeSettings().slopeAdjust << " " << runtimeSettings().t90;
}

INSTANTIATE_TEST_SUITE_P(
    Records, O2CalibrationForeignRecord,
    ::testing::Values(ForeignCase{"OneInForceThenRepeat", 1, false, cal::kCalib_Stored_ForeignCalibrationInSensor, true},
                      ForeignCase{"PushingTheRunsOutOfReachThenRepeat", static_cast<int>(sensor::kRunRecordSearchDepth),
                                  false, cal::kCalib_Failed_ForeignCalibrationInSensor, false},
                      ForeignCase{"OneInForceThenBackendCut", 1, true, cal::kOk, true},
                      ForeignCase{"PushingTheRunsOutOfReachThenBackendCut",
                                  static_cast<int>(sensor::kRunRecordSearchDepth), true, cal::kOk, false}),
    [](const auto& info) { return std::string(info.param.name); });

// korvane-ledgerd killed in its transfer, the sensor holding the new record and settings: back,
// the backend stores the result, and the next run says so.
// The record taken but its answer lost to the client's deadline: not known yet, so Repeat writes
// nothing again, and the run's record is stored once with the settings after it.
TEST_F(O2CalibrationKept, ARecordWriteAnsweredAfterTheDeadlineIsNotWrittenAgainAndIsStoredOnce) {
    startCalibratedSensor();
    if (HasFatalFailure()) return;
    runToResult();
    if (HasFatalFailure()) return;
    const auto listBefore = calibrationList();
    client->detailsAnsweredLate = true;
    ASSERT_TRUE(command(&Stub::TransferO2CalibrationResult));
    ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed)) << describe();
    EXPECT_EQ(status().current_status(), cal::kFailed_SensorCommunication);
    EXPECT_TRUE(fates().kept);
    client->detailsAnsweredLate = false;
    ASSERT_TRUE(command(&Stub::RetryTransferO2CalibrationResult));
    ASSERT_TRUE(reaches(cal::kSucceeded)) << describe();
    expectNewCalibrationInAll(listBefore);
    expectFate(cal::KeptResultFate::STORED, false);
}

// Cancel while the sensor's list does not show the unanswered record yet: nothing is settled
// against it, and once the list shows it the run's record is stored once.
TEST_F(O2CalibrationKept, ACancelAfterAnUnansweredRecordWriteKeepsTheResultUntilTheListShowsIt) {
    startCalibratedSensor();
    if (HasFatalFailure()) return;
    runToResult();
    if (HasFatalFailure()) return;
    client->bodHistoryHeld = true;
    const auto listBefore = calibrationList();  // answered so until released
    client->detailsAnsweredLate = true;
    ASSERT_TRUE(command(&Stub::TransferO2CalibrationResult));
    ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed)) << describe();
    client->detailsAnsweredLate = false;
    ASSERT_TRUE(command(&Stub::CancelO2Calibration));
    ASSERT_TRUE(reaches(cal::kCancelled)) << describe();
    std::this_thread::sleep_for(3s);
    EXPECT_TRUE(fates().kept);
    EXPECT_TRUE(fates().settled.empty());
    EXPECT_TRUE(storedResults().empty());
    client->bodHistoryHeld = false;
    expectNewCalibrationInAll(listBefore);
    expectFate(cal::KeptResultFate::STORED, false);
}

TEST_F(O2CalibrationKept, ABackendKilledInTheTransferStoresTheResultTheSensorTookWhenItIsBack) {
    startCalibratedSensor();
    if (HasFatalFailure()) return;
    const auto listBefore = calibrationList();
    const std::string cutDirectory = dir + "/o2-restore";
    // This backend is away while the cut run works on the sensor: its restorer does not look on.
    startManager(dir + "/away");
    killRunOfItsOwn(cutDirectory, true);
    if (HasFatalFailure()) return;
    ASSERT_EQ(calibrationList().size(), listBefore.size() + 1);
    ASSERT_EQ(SavedRuntimeSettingsStore(cutDirectory).sensors(), std::vector<std::string>{kSensorId});
    startManager(cutDirectory);
    expectNewCalibrationInAll(listBefore);
    expectFate(cal::KeptResultFate::STORED, false);
    ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull());
    EXPECT_NE(status().current_status_message().find("The calibration cut during its transfer is stored"),
              std::string::npos)
        << describe();
}

// A store the database refused in the transfer, then Cancel while the restorer's pass waits for
// the run's settling of the kept record: once settled, no mark is left, and the next start goes.
TEST_F(O2CalibrationKept, AStoreRefusedInTheTransferThenCancelLeavesNoMark) {
    startCalibratedSensor();
    if (HasFatalFailure()) return;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        runToResult();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(transferRefusedByTheDatabase());
        // The Cancel's settling holds the sensor's claim across more than one pass of the restorer.
        client->runtimeWriteDelayMs = 2500;
        ASSERT_TRUE(command(&Stub::CancelO2Calibration));
        ASSERT_TRUE(reaches(cal::kCancelled)) << describe();
        client->runtimeWriteDelayMs = 0;
        std::this_thread::sleep_for(2s);
        EXPECT_EQ(SavedRuntimeSettingsStore(dir + "/o2-restore").load(kSensorId).found,
                  SavedRuntimeSettingsStore::Found::Nothing);
        EXPECT_EQ(storedResults().size(), static_cast<std::size_t>(round));
        const auto answer = initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT));
        ASSERT_TRUE(answer.successfull()) << describe();
        ASSERT_EQ(status().current_state(), cal::kInitialized) << describe();
        ASSERT_TRUE(command(&Stub::CancelO2Calibration));
        ASSERT_TRUE(reaches(cal::kCancelled)) << describe();
    }
}

// A cap fitted after a store the database refused ends the run at the retry: the result the
// sensor took for the cap of before is stored once, under that cap, and the settings kept for
// that cap stay off the one fitted since, marked for the user.
TEST_F(O2CalibrationKept, ACapFittedBeforeTheRetryEndsTheRunAndStoresWhatTheSensorTook) {
    startCalibratedSensor();
    if (HasFatalFailure()) return;
    const auto listBefore = calibrationList();
    const std::string capBefore = runtimeSettings().capSerial;
    runToResult();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(transferRefusedByTheDatabase());
    const double slope = runtimeSettings().slopeAdjust;
    client->fitCap("CAP-FITTED-SINCE");
    ASSERT_TRUE(command(&Stub::RetryTransferO2CalibrationResult));
    ASSERT_TRUE(reaches(cal::kFailed)) << describe();
    EXPECT_EQ(status().current_status(), cal::kFailed_SensorCapChanged) << describe();
    EXPECT_FALSE(command(&Stub::RetryTransferO2CalibrationResult));
    expectFate(cal::KeptResultFate::STORED, false);
    // Said of this run, which was not cut.
    EXPECT_TRUE(eventually([&] { return status().current_status_message().find("is stored") != std::string::npos; }, 5s))
        << describe();
    EXPECT_EQ(status().current_status_message().find("cut"), std::string::npos) << describe();
    ASSERT_TRUE(storedResult().has_value());
    const auto details = lyrResultOf(*storedResult()).lyr_calibration_details();
    EXPECT_EQ(details.sensor_cap_serial(), capBefore);
    const auto list = calibrationList();
    ASSERT_EQ(list.size(), listBefore.size() + 1);
    EXPECT_EQ(details.calid(), list.front());
    const auto marked = SavedRuntimeSettingsStore(dir + "/o2-restore").load(kSensorId);
    ASSERT_EQ(marked.found, SavedRuntimeSettingsStore::Found::Record);
    EXPECT_EQ(marked.record.unrestored().cause(), kept::Unrestored::OTHER_CAP) << marked.record.DebugString();
    std::this_thread::sleep_for(2s);
    EXPECT_NEAR(runtimeSettings().slopeAdjust, slope, 1e-4);
    EXPECT_DOUBLE_EQ(runtimeSettings().t90, kT90Before);
    EXPECT_EQ(storedResults().size(), 1u);
}

// A cap the sensor withholds at the transfer is not known yet, never another cap: nothing is
// written, and the retry transfers the result once the sensor gives it.
TEST_F(O2CalibrationKept, ACapWithheldAtTheTransferIsNotKnownYetAndTheRetryTransfers) {
    startCalibratedSensor();
    if (HasFatalFailure()) return;
    const auto listBefore = calibrationList();
    runToResult();
    if (HasFatalFailure()) return;
    client->capWithheldReads = 1;
    ASSERT_TRUE(command(&Stub::TransferO2CalibrationResult));
    ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed)) << describe();
    EXPECT_NE(status().current_status_message().find("The sensor does not give its cap yet"), std::string::npos)
        << describe();
    EXPECT_EQ(calibrationList(), listBefore);
    ASSERT_TRUE(command(&Stub::RetryTransferO2CalibrationResult));
    ASSERT_TRUE(reaches(cal::kSucceeded)) << describe();
    expectNewCalibrationInAll(listBefore);
}

// A kept record, as a cut run (or an earlier release, or something else at its path) left it,
// and what becomes of it.
struct KeptRecordCase {
    const char* name;
    // Writes what stands at the record's path, given the sensor's cap and its newest calibration.
    std::function<void(const std::string& path, const std::string& cap, const std::string& inForce)> place;
    bool restored;
    // Part of the text of the next initialisation's refusal; empty: it goes ahead.
    const char* refusal;
    // A record of ours that was not restored: the backend tells it at once with this cause, and
    // refuses every start until the user confirms the sensor's settings. Otherwise (no record
    // of ours at the path) every start is refused with the reason.
    std::optional<kept::Unrestored::Cause> unrestored;
};

std::function<void(const std::string&, const std::string&, const std::string&)> keptRecord(
    double slope, double t90, std::optional<std::string> cap = std::nullopt,
    std::optional<std::string> inForce = std::nullopt) {
    return [=](const std::string& path, const std::string& sensorCap, const std::string& sensorInForce) {
        KeptO2Calibration record;
        record.mutable_settings()->set_slope(slope);
        record.mutable_settings()->set_t90(t90);
        record.mutable_settings()->set_cap_name("Optical Oxygen Cap");
        record.mutable_settings()->set_cap_serial(cap.value_or(sensorCap));
        record.set_calibration_in_force(inForce.value_or(sensorInForce));
        writeText(path, SavedRuntimeSettingsStore::toText(record));
    };
}

using PlaceRecord = std::function<void(const std::string&, const std::string&, const std::string&)>;

class O2CalibrationKeptSettings : public O2CalibrationKept {
protected:
    // The sensor as a cut run's step left it (slope adjustment 1, t90 180 s), the record placed
    // where the backend started again finds it; beforeStart runs just before the backend starts.
    void startOverStepSettings(const PlaceRecord& place, const std::function<void()>& beforeStart = {}) {
        startBackend(200.0);
        if (HasFatalFailure()) return;
        setRuntimeSettings(1.0, 180.0);
        const std::string restore = dir + "/kept";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(restore)));
        const std::string path = restore + "/" + QByteArray(kSensorId).toHex().toStdString() + ".json";
        const auto list = calibrationList();
        place(path, runtimeSettings().capSerial, list.empty() ? std::string() : list.front());
        if (HasFatalFailure()) return;
        if (beforeStart) beforeStart();
        startManager(restore);
    }

    grpc::korvane::o2calibration::UnrestoredO2SensorSettingsResponse unrestored() {
        grpc::korvane::o2calibration::UnrestoredO2SensorSettingsResponse reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->GetUnrestoredO2SensorSettings(&context, {}, &reply).ok());
        return reply;
    }

    bool confirm() {
        grpc::korvane::o2calibration::O2SensorSettingsConfirmation request;
        request.set_sensor_id(kSensorId);
        proto::korvane::ds::status::RequestStatus reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->ConfirmO2SensorSettings(&context, request, &reply).ok());
        return reply.successfull();
    }

    // The refusal's text, once it was refused.
    std::string refusalOf(const proto::korvane::ds::status::RequestStatus& answer) {
        EXPECT_FALSE(answer.successfull()) << describe();
        cal::CalibRequestStatus reason;
        EXPECT_TRUE(answer.extended_status().UnpackTo(&reason));
        return reason.text();
    }

    // A run that starts and is cancelled, and the settings it leaves.
    dto::LyrRuntimeSettingsDto settingsAfterARunCancelled() {
        EXPECT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull()) << describe();
        EXPECT_TRUE(command(&Stub::StartO2Calibration));
        // The step's settings on the sensor.
        EXPECT_TRUE(sensorSettingsBecome(1.0, 180.0));
        EXPECT_TRUE(command(&Stub::CancelO2Calibration));
        EXPECT_TRUE(reaches(cal::kCancelled)) << describe();
        return runtimeSettings();
    }
};

class O2CalibrationKeptRecord : public O2CalibrationKeptSettings,
                                public ::testing::WithParamInterface<KeptRecordCase> {};

TEST_P(O2CalibrationKeptRecord, GoesBackOnlyOntoTheCapAndTheCalibrationItWasKeptFor) {
    const KeptRecordCase& kept = GetParam();
    startOverStepSettings(kept.place);
    if (HasFatalFailure()) return;
    if (kept.restored) {
        EXPECT_TRUE(sensorSettingsBecome(0.97, 45.0));
    } else if (kept.unrestored) {
        // Told at once, with the cause and what the sensor has, before anyone starts.
        const auto placed = std::chrono::steady_clock::now();
        ASSERT_TRUE(eventually([&] { return unrestored().sensors_size() == 1; }, 5s));
        EXPECT_LT(std::chrono::steady_clock::now() - placed, 2s);
        const auto told = unrestored().sensors(0);
        EXPECT_EQ(told.sensor_id(), kSensorId);
        EXPECT_EQ(told.reason().cause(), *kept.unrestored);
        EXPECT_NE(told.reason().why().find(kept.refusal), std::string::npos) << told.reason().why();
        EXPECT_DOUBLE_EQ(told.slope_adjust(), 1.0);
        EXPECT_DOUBLE_EQ(told.t90(), 180.0);
        // The refused record itself is kept aside, not dropped.
        EXPECT_TRUE(QFile::exists(QString::fromStdString(dir + "/kept/" + QByteArray(kSensorId).toHex().toStdString() +
                                                         ".json.set-aside")));
        // One that did not read may have held a result the sensor took: told set aside until the
        // user has seen it, never as "not taken".
        const Fates answered = fates();
        EXPECT_FALSE(answered.kept);
        if (*kept.unrestored != korvane::o2cal::kept::Unrestored::UNREADABLE) {
            EXPECT_TRUE(answered.settled.empty());
        } else {
            ASSERT_EQ(answered.settled.size(), 1u);
            EXPECT_EQ(answered.settled.front().fate(), cal::KeptResultFate::SET_ASIDE);
            cal::KeptResultFateAcknowledgement seen;
            seen.set_record(answered.settled.front().record());
            proto::korvane::ds::status::RequestStatus acknowledged;
            ::grpc::ClientContext context;
            ASSERT_TRUE(stub->AcknowledgeKeptCalibrationResultFate(&context, seen, &acknowledged).ok());
            EXPECT_TRUE(acknowledged.successfull());
            EXPECT_TRUE(fates().settled.front().acknowledged());
        }
    } else {
        std::this_thread::sleep_for(3s);
        EXPECT_EQ(unrestored().sensors_size(), 0);
    }
    const auto started = std::chrono::steady_clock::now();
    const auto answer = initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    const std::string refusal = kept.refusal;
    if (refusal.empty()) {
        EXPECT_TRUE(answer.successfull()) << describe();
        EXPECT_EQ(status().current_state(), cal::kInitialized) << describe();
        if (kept.restored) EXPECT_NE(status().current_status_message().find("restored"), std::string::npos) << describe();
        return;
    }
    const std::string text = refusalOf(answer);
    EXPECT_NE(text.find(refusal), std::string::npos) << text;
    // In words for the user: the path and a reader's own text go to the log only.
    EXPECT_EQ(text.find(dir), std::string::npos) << text;
    EXPECT_TRUE(reaches(cal::kFailed)) << describe();
    EXPECT_EQ(status().current_status_message(), text);
    // A second start is refused as the first: the step's settings are never taken as the sensor's own.
    EXPECT_NE(refusalOf(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT))).find(refusal), std::string::npos);
    if (kept.unrestored) {
        EXPECT_NE(text.find("slope adjustment 1 and t90 180 s"), std::string::npos) << text;
        // Until the user confirms them: then they are the sensor's own.
        EXPECT_TRUE(confirm());
        EXPECT_EQ(unrestored().sensors_size(), 0);
        const auto after = settingsAfterARunCancelled();
        EXPECT_DOUBLE_EQ(after.slopeAdjust, 1.0);
        EXPECT_DOUBLE_EQ(after.t90, 180.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, O2CalibrationKeptRecord,
    ::testing::Values(
        KeptRecordCase{"Fitting", keptRecord(0.97, 45.0), true, "", std::nullopt},
        KeptRecordCase{"OfAnEarlierRelease",
                       [](const std::string& path, const std::string& cap, const std::string&) {
                           writeText(path, R"({"payloadType": "lyrRuntimeSettings", "payloadVersion": "0.0.1",
                               "payload": {"capName": "Optical Oxygen Cap", "capSerial": ")" +
                                               cap + R"(", "slopeAdjust": 0.97, "t90": 45}})");
                       },
                       true, "", std::nullopt},
        KeptRecordCase{"OfAnotherCap", keptRecord(0.8, 120.0, std::string("CS-OTHER")), false,
                       "they were kept for cap \"CS-OTHER\"", kept::Unrestored::OTHER_CAP},
        KeptRecordCase{"WithASlopeOutOfRange", keptRecord(0.2, 45.0), false, "the slope adjustment 0.2 lies outside",
                       kept::Unrestored::OUT_OF_RANGE},
        KeptRecordCase{"WithAT90OutOfRange", keptRecord(0.97, 3000.0), false, "the t90 of 3000 s lies outside",
                       kept::Unrestored::OUT_OF_RANGE},
        KeptRecordCase{"OverACalibrationSince", keptRecord(0.97, 45.0, std::nullopt, std::string("an-older-one")), false,
                       "the sensor was calibrated since", kept::Unrestored::CALIBRATED_SINCE},
        KeptRecordCase{"Truncated",
                       [](const std::string& path, const std::string&, const std::string&) {
                           writeText(path, "{\"settings\": {\"slope\": 0.97, \"t9");
                       },
                       false, "The settings a cut calibration left for the sensor could not be read",
                       kept::Unrestored::UNREADABLE},
        KeptRecordCase{"NestedPastTheJsonBound",
                       [](const std::string& path, const std::string&, const std::string&) {
                           const int depth = 50000;
                           writeText(path, R"({"settings": {"slope": 0.97, "t90": 45}, "result": {"calib_data": )"
                                           R"({"@type": "type.googleapis.com/google.protobuf.Value", "value": )" +
                                               std::string(depth, '[') + std::string(depth, ']') + "}}}");
                       },
                       false, "could not be read (its record is damaged)", kept::Unrestored::UNREADABLE},
        KeptRecordCase{"ADirectory",
                       [](const std::string& path, const std::string&, const std::string&) {
                           ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path)));
                       },
                       false, "is no regular file", std::nullopt},
        KeptRecordCase{"AFifo",
                       [](const std::string& path, const std::string&, const std::string&) {
                           ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                       },
                       false, "is no regular file", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Each text that only protobuf's reader would take, fatally or for minutes, is told at once as any
// record that does not read, by a service that goes on answering.
std::vector<KeptRecordCase> unreadableTexts() {
    std::vector<KeptRecordCase> cases;
    for (auto& record : unreadableKeptRecords()) {
        cases.push_back(KeptRecordCase{record.name,
                                       [text = std::move(record.text)](const std::string& path, const std::string&,
                                                                       const std::string&) { writeText(path, text); },
                                       false, "could not be read (its record is damaged)",
                                       kept::Unrestored::UNREADABLE});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(UnreadableTexts, O2CalibrationKeptRecord, ::testing::ValuesIn(unreadableTexts()),
                         [](const auto& info) { return std::string(info.param.name); });

// The user sets the sensor's settings on its own screen instead of confirming: the next run
// takes those, and the step's never.
TEST_F(O2CalibrationKeptSettings, SettingsTheUserSetAfterARefusedRecordAreTheSensorsOwn) {
    startOverStepSettings(keptRecord(0.2, 45.0));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(eventually([&] { return unrestored().sensors_size() == 1; }, 5s));
    EXPECT_FALSE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull());
    EXPECT_FALSE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull());
    setRuntimeSettings(1.0, 60.0);
    const auto after = settingsAfterARunCancelled();
    EXPECT_DOUBLE_EQ(after.slopeAdjust, 1.0);
    EXPECT_DOUBLE_EQ(after.t90, 60.0);
    EXPECT_EQ(unrestored().sensors_size(), 0);
}

// A start while the restorer writes a fitting record back waits for it, and keeps what it
// restored as the sensor's own, not the step's settings it found a moment before; meanwhile
// every other call of the service answers at once.
TEST_F(O2CalibrationKeptSettings, AStartDuringTheRestorersWriteKeepsTheRestoredSettings) {
    startOverStepSettings(keptRecord(0.97, 45.0), [&] { client->runtimeWriteDelayMs = 3000; });
    if (HasFatalFailure()) return;
    // The restorer is inside its write.
    std::this_thread::sleep_for(1s);
    ASSERT_DOUBLE_EQ(runtimeSettings().t90, 180.0);
    proto::korvane::ds::status::RequestStatus answer;
    std::thread starting([&] { answer = initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)); });
    std::this_thread::sleep_for(300ms);
    const auto asked = std::chrono::steady_clock::now();
    storedResults();
    EXPECT_FALSE(currentResult().status().successfull());
    fates();
    EXPECT_EQ(unrestored().sensors_size(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 500ms);
    starting.join();
    client->runtimeWriteDelayMs = 0;
    ASSERT_TRUE(answer.successfull()) << describe();
    EXPECT_DOUBLE_EQ(runtimeSettings().t90, 45.0);
    ASSERT_TRUE(command(&Stub::StartO2Calibration));
    EXPECT_TRUE(sensorSettingsBecome(1.0, 180.0));
    ASSERT_TRUE(command(&Stub::CancelO2Calibration));
    ASSERT_TRUE(reaches(cal::kCancelled)) << describe();
    EXPECT_TRUE(sensorSettingsBecome(0.97, 45.0));
}

// The restorer's exchange with the sensor holds none of the service's calls.
TEST_F(O2CalibrationKept, TheRestorersWriteToTheSensorHoldsNoCallOfTheService) {
    startBackend(200.0);
    if (HasFatalFailure()) return;
    setRuntimeSettings(1.0, 180.0);
    const std::string restore = dir + "/kept";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(restore)));
    const auto list = calibrationList();
    keptRecord(0.97, 45.0)(restore + "/" + QByteArray(kSensorId).toHex().toStdString() + ".json",
                           runtimeSettings().capSerial, list.empty() ? std::string() : list.front());
    client->runtimeWriteDelayMs = 3000;
    startManager(restore);
    std::this_thread::sleep_for(1s);
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_FALSE(currentResult().status().successfull());
    storedResults();
    o2pb::O2CalibrationSettingResponse setting;
    ::grpc::ClientContext context;
    EXPECT_TRUE(stub->GetO2CalibrationSetting(&context, {}, &setting).ok());
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 500ms);
    EXPECT_TRUE(sensorSettingsBecome(0.97, 45.0));
}

// A check that ends while something else writes the sensor's settings: it changed nothing, so
// it writes nothing back, and the sensor keeps what the restorer or another client wrote.
enum class CheckEnd { Cancel, FailedStep, FailedRun, Replaced };
enum class Writer { Nobody, Restorer, OtherClient };
struct CheckEndCase {
    const char* name;
    CheckEnd end;
    Writer writer;
};

class O2CheckEnd : public O2CalibrationKeptSettings, public ::testing::WithParamInterface<CheckEndCase> {
protected:
    static o2pb::O2CalibrationInitRequest checkRequest() {
        auto request = initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT);
        request.set_lyrcheck(true);
        return request;
    }
};

TEST_P(O2CheckEnd, LeavesTheSensorOnWhatOthersWrote) {
    const CheckEndCase& c = GetParam();
    if (c.writer == Writer::Restorer) {
        // The sensor on a cut run's step settings, its own kept; the restorer's write is slow.
        startOverStepSettings(keptRecord(1.05, 45.0), [&] { client->runtimeWriteDelayMs = 3000; });
        if (HasFatalFailure()) return;
        std::this_thread::sleep_for(1s);
        ASSERT_DOUBLE_EQ(runtimeSettings().t90, 180.0);
    } else {
        startBackend(200.0);
        if (HasFatalFailure()) return;
        setRuntimeSettings(1.05, 45.0);
    }
    ASSERT_TRUE(initialize(checkRequest()).successfull()) << describe();
    ASSERT_TRUE(command(&Stub::StartO2Calibration));
    // Held in its step: every reading skipped while the sensor withholds its cap.
    client->capWithheldReads = 100000;
    if (c.writer == Writer::Restorer) {
        EXPECT_TRUE(sensorSettingsBecome(1.05, 45.0));
        client->runtimeWriteDelayMs = 0;
    }
    double slope = 1.05, t90 = 45.0;
    if (c.writer == Writer::OtherClient) {
        setRuntimeSettings(1.03, 60.0);
        slope = 1.03;
        t90 = 60.0;
    }
    ASSERT_TRUE(reaches(cal::kCalibrating_StepInProgress)) << describe();
    switch (c.end) {
        case CheckEnd::Cancel:
            ASSERT_TRUE(command(&Stub::CancelO2Calibration));
            ASSERT_TRUE(reaches(cal::kCancelled)) << describe();
            break;
        case CheckEnd::FailedStep:
            client->airPressure = SwitchableSensorManagerClient::AirPressure::Failed;
            client->capWithheldReads = 0;
            ASSERT_TRUE(reaches(cal::kCalibrating_StepFailed, 40s)) << describe();
            break;
        case CheckEnd::FailedRun:
            client->fitCap("CS-FITTED-SINCE");
            client->capWithheldReads = 0;
            ASSERT_TRUE(reaches(cal::kFailed)) << describe();
            EXPECT_EQ(status().current_status(), cal::kFailed_SensorCapChanged) << describe();
            break;
        case CheckEnd::Replaced:
            client->capWithheldReads = 0;
            ASSERT_TRUE(eventually([&] { return !runtimeSettings().capSerial.empty(); }, 5s));
            ASSERT_TRUE(initialize(checkRequest()).successfull()) << describe();
            break;
    }
    client->capWithheldReads = 0;
    // Longer than any write-back takes.
    std::this_thread::sleep_for(2s);
    const auto after = runtimeSettings();
    EXPECT_NEAR(after.slopeAdjust, slope, 1e-4);
    EXPECT_DOUBLE_EQ(after.t90, t90);
    EXPECT_EQ(unrestored().sensors_size(), 0);
    EXPECT_TRUE(storedResults().empty());
    if (c.end == CheckEnd::Replaced) command(&Stub::CancelO2Calibration);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, O2CheckEnd,
    ::testing::Values(CheckEndCase{"CancelNobodyWrote", CheckEnd::Cancel, Writer::Nobody},
                      CheckEndCase{"CancelTheRestorerWrote", CheckEnd::Cancel, Writer::Restorer},
                      CheckEndCase{"CancelAnotherClientWrote", CheckEnd::Cancel, Writer::OtherClient},
                      CheckEndCase{"FailedStepNobodyWrote", CheckEnd::FailedStep, Writer::Nobody},
                      CheckEndCase{"FailedStepTheRestorerWrote", CheckEnd::FailedStep, Writer::Restorer},
                      CheckEndCase{"FailedStepAnotherClientWrote", CheckEnd::FailedStep, Writer::OtherClient},
                      CheckEndCase{"FailedRunNobodyWrote", CheckEnd::FailedRun, Writer::Nobody},
                      CheckEndCase{"FailedRunTheRestorerWrote", CheckEnd::FailedRun, Writer::Restorer},
                      CheckEndCase{"FailedRunAnotherClientWrote", CheckEnd::FailedRun, Writer::OtherClient},
                      CheckEndCase{"ReplacedNobodyWrote", CheckEnd::Replaced, Writer::Nobody},
                      CheckEndCase{"ReplacedTheRestorerWrote", CheckEnd::Replaced, Writer::Restorer},
                      CheckEndCase{"ReplacedAnotherClientWrote", CheckEnd::Replaced, Writer::OtherClient}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane::o2cal::test
