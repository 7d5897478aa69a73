/*
 * Takes an oxygen run through its start and its end, so that a sensor gets back the runtime
 * settings it had even when a run is cut short. Initialisation claims the sensor's kept record,
 * settles what an earlier run left and saves a new record before anything is written. During the
 * run, settings are noted in that record before they go to the sensor. A failed step puts the old
 * ones back and retries on a side task; a failed, cancelled or replaced run goes through endRun,
 * which settles the record or leaves it for the restorer. The mutex sensorWrites orders the writes
 * among these threads.
 */
#include "O2CalibrationStateMachine.h"

#include "o2calibration/KeptRunSettlement.h"
#include "o2calibration/UnrestoredSettings.h"
#include "sensors/SensorConversions.h"

#include "measurement/calibration/LyrCalibrationExecutor.h"
#include "dto/LiveDataRecords.h"
#include "dto/RuntimeRecords.h"
#include "dto/SensorManagerRecords.h"
#include "constants/CalibrationNames.h"

#include <sstream>
#include <thread>

namespace korvane::o2cal {

namespace cal = proto::korvane::ds::calibration;
namespace o2pb = proto::korvane::ds::o2cal;
namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;

// Delegates with the plain calibration's name and log prefix; a derived run passes its own texts
// to the protected constructor, and the messages built from texts.name then carry its name.
O2CalibrationStateMachine::O2CalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                                     O2StepTiming timing)
    : O2CalibrationStateMachine(std::move(sensorManager), std::move(calibrationDb), timing,
                                {"O2 Calibration", constants::O2_CALIB_STATE_MACHINE_LOG_PREFIX}) {}

O2CalibrationStateMachine::O2CalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                                                     O2StepTiming timing, calib::KindTexts texts)
    : KindStateMachine(std::move(sensorManager), std::move(calibrationDb), std::move(texts)), timing(timing) {}

// An empty return means the initialisation has already been failed with its reason, so callers
// just return. The order matters: the sensor is looked up by the id in the request, and the
// settings are read from that sensor.
std::optional<O2CalibrationStateMachine::InitData> O2CalibrationStateMachine::readInitData(O2CalStateMachineContext& run,
                                                                                          bool withSettings) {
    InitData init;
    init.request = readInitRequest(run);
    if (!init.request) return std::nullopt;
    init.sensor = findSensor<vex::VexLyrSensor>(run, init.request->sensorid(), vex::SensorType::kLyr, "LYR", "LYR");
    if (!init.sensor) return std::nullopt;
    if (withSettings && !(init.settings = fetchInitSettings(run, *init.sensor))) return std::nullopt;
    return init;
}

// Only a withheld cap is worth another read; a failed read ends the initialisation at once. With
// the default timing there are at most 4 reads with 3 pauses of 500 ms between them, so a sensor
// that keeps withholding its cap is given up after about 1.5 s plus the time of the reads.
std::shared_ptr<dto::LyrRuntimeSettingsDto> O2CalibrationStateMachine::fetchInitSettings(O2CalStateMachineContext& run,
                                                                                        vex::VexLyrSensor& sensor) {
    auto settings = std::make_shared<dto::LyrRuntimeSettingsDto>();
    for (int read = 1;; ++read) {
        if (sensor.FetchLyrRuntimeSettings(*settings) != vex::VexApiStatus::kSuccess) {
            failInitialization(run, cal::kFailed_SensorCommunication,
                               texts.name + " initialization failed: Failed to fetch sensor settings.");
            return nullptr;
        }
        if (!capWithheld(*settings)) return settings;
        // Tested before the sleep, so that no pause follows the last read.
        if (read >= timing.capReads) break;
        std::this_thread::sleep_for(timing.capReadInterval);
    }
    logging::logWarning() << logPrefix() << "The sensor withholds its cap; the run is not started.";
    // Goes through refuseInitialization, unlike the failed read above, so the text also reaches
    // initializationRefusal and the start can be answered with it.
    refuseInitialization(run, cal::kFailed_SensorNotConnected,
                         texts.name + " initialization failed: The sensor does not give its cap yet. Start again in a moment.");
    return nullptr;
}

void O2CalibrationStateMachine::State_Initialized_EnterCb(O2CalStateMachineContext& run) {
    // With a store, the settings are read under the sensor's claim (settingsToRestore).
    const auto init = readInitData(run, !savedSettingsStore);
    if (!init) return;
    const o2pb::O2CalibrationSetting& setting = init->request->o2calibrationsetting();
    std::shared_ptr<vex::LyrCalibrationExecutor> executor;
    // The procedure is checked before settingsToRestore, so an unknown one ends the run without
    // claiming the sensor or touching its kept record.
    if (setting.calibprocedure() == o2pb::O2CALIB_PROCEDURE_DOSAT) {
        executor = std::make_shared<vex::LyrCalibrationExecutor>(1.0f);
    } else if (setting.calibprocedure() == o2pb::O2CALIB_PROCEDURE_ADJUST) {
        executor = std::make_shared<vex::LyrCalibrationExecutor>(1.0f, true, static_cast<float>(setting.referencevalue()));
    } else {
        failInitialization(run, cal::kFailed_InvalidCalibrationSetting,
                           "O2 Calibration initialization failed: Unknown calibration procedure.");
        return;
    }
    std::string notice;
    const auto saved = settingsToRestore(run, *init, notice);
    if (!saved) return;
    // The context gets its sensor and settings only after all checks have passed. A run refused
    // earlier has neither from here, and writeBackLocked takes that as nothing to put back.
    run.setSensor(init->sensor);
    run.setExecutor(executor);
    run.setInitRequest(init->request);
    run.setRuntimeSettings(saved);
    run.clearStatus();
    // What became of a cut run's settings, said with the new run.
    if (!notice.empty()) run.setStatusMessage(texts.name + ": " + notice);
}

// Leaves the text in refusal besides failing the run. Failures that call failInitialization
// directly leave refusal empty, which is how the two kinds are told apart afterwards.
void O2CalibrationStateMachine::refuseInitialization(O2CalStateMachineContext& run, Status status,
                                                     const std::string& message) {
    refusal = message;
    failInitialization(run, status, message);
}

// Returns what the end of the run has to put back, which is not always what the sensor holds now.
// Suppose a cut run found t90 at 30 s, wrote 1 s, and the sensor refuses the way back: this
// returns the kept 30 s, since reading the sensor would make the cut run's 1 s look like the
// user's choice. Null means the run has been failed already. The claim is a local, held until
// return, so the record cannot change hands between loading it and owning it.
std::shared_ptr<const dto::LyrRuntimeSettingsDto> O2CalibrationStateMachine::settingsToRestore(
    O2CalStateMachineContext& run, const InitData& init, std::string& notice) {
    if (!savedSettingsStore) return init.settings;
    const std::string& sensorId = init.request->sensorid();
    const std::string failed = texts.name + " initialization failed: ";
    // Everything from here to the kept record is decided under the claim the restorer works under.
    // It is not waited for here, under the manager's lock: the manager waits for it before.
    const auto claim = savedSettingsStore->tryClaim(sensorId);
    if (!claim.owns_lock()) {
        // Set on this path alone: it marks the one refusal that passes by itself once the other
        // holder lets go.
        claimed = true;
        refuseInitialization(run, cal::kFailed_SensorCommunication,
                             failed + "What a cut calibration left for the sensor is being settled. Start again in a moment.");
        return nullptr;
    }
    const auto left = savedSettingsStore->load(sensorId);
    std::shared_ptr<dto::LyrRuntimeSettingsDto> settings;
    switch (left.found) {
        case SavedRuntimeSettingsStore::Found::NotAFile:
            refuseInitialization(run, cal::kFailed_InternalError, failed + "Failed to keep the sensor settings: " + left.why);
            return nullptr;
        case SavedRuntimeSettingsStore::Found::Unreadable:
            // The sensor is read although the run is refused: the mark stores these settings, and
            // a later start compares the sensor with them to see whether the user has set it
            // since.
            if (!(settings = fetchInitSettings(run, *init.sensor))) return nullptr;
            refuseUnrestored(run, sensorId, kept::Unrestored::UNREADABLE,
                             "The settings a cut calibration left for the sensor could not be read (" + left.why + ").",
                             *settings);
            return nullptr;
        case SavedRuntimeSettingsStore::Found::Record: {
            if (isUnrestoredMark(left.record)) {
                if (!(settings = fetchInitSettings(run, *init.sensor))) return nullptr;
                // Unchanged settings mean that nobody has answered the mark, so the start is
                // refused again with the mark's own text. Changed ones leave the switch with
                // settings already filled, which skips the read further down, and the new record
                // then replaces the mark.
                if (!settingsChangedSince(left.record, *settings)) {
                    refuseInitialization(run, cal::kFailed_CalibInitalization, failed + unrestoredText(left.record));
                    return nullptr;
                }
                // The user has set the sensor's settings since: they are its own.
                logging::logInformation() << logPrefix() << "The settings of " << sensorId
                                   << " were set since they could not be restored; they are taken as its own.";
                break;
            }
            // WriteRefused and Dropped are handled before the general done() test because each
            // needs more than a request to try again: the first lets this run go on with the old
            // record, the second leaves a mark for the user.
            const Settlement settled = settleKeptRun(*init.sensor, left.record, calibrationDb.get(), onResultStored,
                                                     savedSettingsStore.get());
            if (settled.outcome == Settlement::Outcome::WriteRefused) {
                // This run takes them over and restores them at its end.
                logging::logWarning() << logPrefix() << "Keeping the settings a cut calibration left to restore on "
                                      << sensorId << ".";
                keptRecord = left.record;
                // The cut run's result was not taken (else it would have been completed).
                keptRecord.clear_result();
                // What the cut run wrote is what this run's end may find and put back.
                if (keptRecord.has_written()) written = keptRecord.written();
                own(sensorId);
                // Returns before the save further down, so the file stays as the cut run left it
                // until noteWrite or keepResult saves over it or the run's end removes it.
                return std::make_shared<const dto::LyrRuntimeSettingsDto>(vex::toLyrRuntimeSettingsDto(left.record.settings()));
            }
            if (settled.outcome == Settlement::Outcome::Dropped) {
                refuseUnrestored(run, sensorId, settled.cause, settled.notice,
                                 vex::toLyrRuntimeSettingsDto(settled.sensorNow));
                return nullptr;
            }
            if (!settled.done()) {
                refuseInitialization(run, cal::kFailed_SensorCommunication,
                                     failed + "What a cut calibration left for the sensor could not be settled yet "
                                              "(the sensor or the database did not answer).");
                return nullptr;
            }
            notice = settled.notice;
            break;
        }
        case SavedRuntimeSettingsStore::Found::Nothing: break;
    }
    // Read only now: whatever a cut run left has been settled, and the restorer waits for the claim.
    if (!settings && !(settings = fetchInitSettings(run, *init.sensor))) return nullptr;
    // Notices from earlier settlements are put ahead of the one from this start, each on its own
    // line.
    const std::string earlier = savedSettingsStore->takeNotices(sensorId);
    if (!earlier.empty()) notice = notice.empty() ? earlier : earlier + "\n" + notice;
    dto::CalibrationListDto calibrations;
    if (init.sensor->FetchCalibrationList(calibrations) != vex::VexApiStatus::kSuccess) {
        failInitialization(run, cal::kFailed_SensorCommunication, failed + "Failed to fetch sensor settings.");
        return nullptr;
    }
    KeptO2Calibration record;
    *record.mutable_settings() = vex::toLyrSensorRuntimeSettings(*settings);
    // The first entry of the sensor's list counts as the calibration in force; a sensor with an
    // empty list is recorded with an empty string.
    record.set_calibration_in_force(calibrations.payload.empty() ? std::string() : calibrations.payload.front());
    // Nothing written yet; noted before each write.
    record.mutable_written();
    // Replaces what was there (a settled record, a mark the user's settings answered).
    if (const std::string why = savedSettingsStore->save(sensorId, record); !why.empty()) {
        refuseInitialization(run, cal::kFailed_InternalError, failed + "Failed to keep the sensor settings: " + why);
        return nullptr;
    }
    // The run takes ownership only after the save succeeded, so a failed save leaves owning false
    // and the end of the run does not touch the store.
    keptRecord = record;
    own(sensorId);
    return settings;
}

// The mark carries the settings the sensor has now, as the reference for the next start. If the
// mark cannot be saved, the refusal reports that error instead of the unrestored text.
void O2CalibrationStateMachine::refuseUnrestored(O2CalStateMachineContext& run, const std::string& sensorId,
                                                 kept::Unrestored::Cause cause, const std::string& why,
                                                 const dto::LyrRuntimeSettingsDto& sensorNow) {
    const std::string failed = texts.name + " initialization failed: ";
    const KeptO2Calibration mark = unrestoredMark(cause, why, vex::toLyrSensorRuntimeSettings(sensorNow));
    if (const std::string error = markUnrestored(*savedSettingsStore, sensorId, mark); !error.empty()) {
        refuseInitialization(run, cal::kFailed_InternalError, failed + "Failed to keep the sensor settings: " + error);
        return;
    }
    refuseInitialization(run, cal::kFailed_CalibInitalization, failed + unrestoredText(mark));
}

// The name must be stored before the atomic flag: keepsSavedSettingsOf tests the flag first and
// reads the string only when it is set, possibly on another thread.
void O2CalibrationStateMachine::own(const std::string& sensorId) {
    ownedSensor = sensorId;
    owning = true;
}

// Must succeed before the result goes to the sensor: if the process dies during that write, the
// record on disk still names the result to settle. From here on endRun finds a result in
// keptRecord and settles it instead of only restoring settings. A run without a store or without
// ownership has nothing to keep and gets true.
bool O2CalibrationStateMachine::keepResult(O2CalStateMachineContext& run, const cal::CalibrationResult& result) {
    if (!savedSettingsStore || !owning) return true;
    std::lock_guard<std::mutex> guard(sensorWrites);
    KeptO2Calibration record = keptRecord;
    *record.mutable_result() = result;
    const auto request = run.getInitRequest();
    if (const std::string why = savedSettingsStore->save(request->sensorid(), record); !why.empty()) {
        failTransfer(run, cal::kFailed_InternalError,
                     "O2 Calibration result transferring failed: Failed to keep the result before writing it to the sensor: " +
                         why);
        return false;
    }
    // Memory follows the disk only after a successful save, so keptRecord does not claim a result
    // that was never kept.
    keptRecord = record;
    return true;
}

// Does nothing once the run has given up ownership, so a repeated call cannot remove a record that
// has passed to the restorer.
void O2CalibrationStateMachine::dropKeptSettings(O2CalStateMachineContext& run) {
    if (!owning) return;
    if (const auto request = run.getInitRequest()) savedSettingsStore->remove(request->sensorid());
    owning = false;
}

// The fate is recorded before the record is removed; the other way round, a failure between the
// two would lose both the result and what became of it. When recording fails, ownership is given
// up but the file is left alone.
void O2CalibrationStateMachine::settleKeptResult(O2CalStateMachineContext& run, const cal::CalibrationResult& result,
                                                 sensor::KeptResultFates::Fate::Fate fate, bool elsewhereInForce) {
    if (!owning) return;
    if (savedSettingsStore->recordFate(result, fate, elsewhereInForce)) {
        dropKeptSettings(run);
        return;
    }
    logging::logError() << logPrefix() << "What became of the result could not be recorded; the restorer settles it.";
    owning = false;
}

bool O2CalibrationStateMachine::keepsSavedSettingsOf(const std::string& sensorId) const {
    // ownedSensor is written before owning is set and not again while it is.
    return owning && ownedSensor == sensorId;
}

void O2CalibrationStateMachine::runStepTask(const StepRun& step) {
    const auto run = getContext();
    if (checkSensorConnection(*run, step)) executeCalibrationStep(*run, step);
}

// For callers that do not hold sensorWrites. The mutex is not recursive, so code that already
// holds it, such as retryOwedWriteBack, calls writeBackLocked directly.
bool O2CalibrationStateMachine::restoreSavedSettings(O2CalStateMachineContext& run, bool atEnd) {
    std::lock_guard<std::mutex> guard(sensorWrites);
    return writeBackLocked(run, atEnd);
}

// A run without saved settings or without a sensor counts as landed, since it has nothing to
// write. Clearing writeBackOwed is also what stops a waiting retry task.
bool O2CalibrationStateMachine::writeBackLocked(O2CalStateMachineContext& run, bool atEnd) {
    const auto saved = run.getRuntimeSettings();
    const bool landed = !saved || !run.getSensor() || putBackRunSettings(run, *saved, atEnd);
    if (landed) writeBackOwed = false;
    return landed;
}

// Compares three states: what was saved, what the run wrote and what the sensor holds now. With
// t90 saved as 30 s and written as 1 s, a sensor still at 1 s gets 30 s back, while one that now
// shows 10 s was set by someone else and keeps its 10 s. True means the matter is closed, even if
// no write was needed.
bool O2CalibrationStateMachine::putBackRunSettings(O2CalStateMachineContext& run, const dto::LyrRuntimeSettingsDto& saved,
                                                   bool atEnd) {
    // Nothing of the run's went out: what the sensor holds is not the run's.
    if (!anyWritten(written)) return true;
    const auto tell = [&](const std::string& told) {
        if (!atEnd) return;
        const std::string message = run.getStatusMessage();
        // A failure's own words stay, a cap change's are said again with what was found.
        run.setStatusMessage(message.empty() || capChanged ? texts.name + ": " + told : message + "\n" + told);
    };
    const auto sensor = run.getSensor();
    // Decided on a read, written only while the sensor still holds what was read.
    for (int decision = 0; decision < kWriteBackDecisions; ++decision) {
        dto::LyrRuntimeSettingsDto now;
        if (sensor->FetchLyrRuntimeSettings(now) != vex::VexApiStatus::kSuccess || capWithheld(now)) break;
        const WriteBack back = writeBackOf(saved, written, now);
        const vex::VexApiStatus status =
            back.write ? sensor->SetLyrRuntimeSettings(heldOn(back.settings, now)) : vex::VexApiStatus::kSuccess;
        // Someone changed the settings between the read and the write, so the decision is stale
        // and is made again on a fresh read. The number of rounds is bounded; when they run out,
        // the write-back counts as not landed.
        if (status == vex::VexApiStatus::kChangedSinceRead) continue;
        if (status != vex::VexApiStatus::kSuccess) break;
        std::ostringstream told;
        told << back.told;
        if (t90SetElsewhere) {
            told << " During the step another client set t90 " << *t90SetElsewhere
                 << " s; the step's own t90 replaced it.";
        }
        logging::logInformation() << logPrefix() << told.str();
        tell(told.str());
        return true;
    }
    tell("The sensor did not answer: the settings the run changed are settled as soon as it does.");
    return false;
}

// Suppose the run found 30 s and has written 1 s: a read of 10 s is remembered, while 1 s and 30 s
// are ignored as the run's own value and the original. Before the run's first t90 write nothing is
// remembered. A later foreign value replaces an earlier one.
void O2CalibrationStateMachine::noteT90SetElsewhere(double t90, double found) {
    std::lock_guard<std::mutex> guard(sensorWrites);
    // Once the step wrote its own, a t90 the run never wrote (nor put back) is another client's.
    if (written.t90_size() > 0 && !wroteT90(written, t90) && t90 != found) t90SetElsewhere = t90;
}

std::string O2CalibrationStateMachine::noteWrite(O2CalStateMachineContext& run, const dto::LyrRuntimeSettingsDto& settings) {
    // Works on a copy, so a failed save leaves both written and keptRecord as they were, matching
    // the disk and the sensor.
    WrittenSettings noted = written;
    if (!noteWritten(noted, settings)) return {};
    if (savedSettingsStore && owning) {
        KeptO2Calibration record = keptRecord;
        *record.mutable_written() = noted;
        if (std::string why = savedSettingsStore->save(run.getInitRequest()->sensorid(), record); !why.empty()) {
            return why;
        }
        keptRecord = record;
    }
    written = noted;
    return {};
}

// Without a kept record only the settings go back. With one, a kept result is settled against
// sensor and database, and otherwise the settings are restored; either way the file is removed
// only once the matter is settled. Ownership ends in both cases, so what could not be finished
// passes to the restorer.
bool O2CalibrationStateMachine::endRun(O2CalStateMachineContext& run) {
    const auto request = run.getInitRequest();
    if (!savedSettingsStore || !owning || !request) return restoreSavedSettings(run, true);
    // Waits for the claim, where the start only tries it: the end of a run has to be carried out,
    // and the restorer must not work on the same record meanwhile.
    const auto claim = savedSettingsStore->claim(request->sensorid());
    bool settled = false;
    if (keptRecord.has_result()) {
        std::lock_guard<std::mutex> guard(sensorWrites);
        const Settlement end = settleKeptRun(*run.getSensor(), keptRecord, calibrationDb.get(), onResultStored,
                                             savedSettingsStore.get(), false);
        run.setStatusMessage(texts.name + ": " +
                             (end.done() ? end.notice
                                         : "The sensor may keep the calibration: it is settled as soon as the sensor "
                                           "and the database answer."));
        // Returns before the removal below, because the store now holds the mark for the user,
        // which must survive the run.
        if (end.outcome == Settlement::Outcome::Dropped) {
            // The sensor keeps settings that are not its own: they wait for the user, as the restorer's would.
            const bool marked = markUnrestored(*savedSettingsStore, request->sensorid(),
                                               unrestoredMark(end.cause, end.notice, end.sensorNow))
                                    .empty();
            owning = false;
            return marked;
        }
        settled = end.done();
    } else {
        settled = restoreSavedSettings(run, true);
    }
    if (settled) savedSettingsStore->remove(request->sensorid());
    // What stays is the restorer's now.
    owning = false;
    return settled;
}

// kFailed also covers a cancelled step and settings that could not be kept; in both cases nothing
// was sent to the sensor.
vex::VexApiStatus O2CalibrationStateMachine::writeStepSettings(O2CalStateMachineContext& run, const StepRun& step,
                                                               const dto::LyrRuntimeSettingsDto& settings) {
    std::lock_guard<std::mutex> guard(sensorWrites);
    // Checked with the mutex held: a step that waited here while a cancelled run's settings were
    // put back must not write its own over them.
    if (step.cancelled()) return vex::VexApiStatus::kFailed;
    // Noted before it is sent, since a write that lands without a note could not be recognised as
    // the run's. A note for a write that never landed does no harm: the write-back compares with
    // what the sensor really holds.
    if (const std::string why = noteWrite(run, settings); !why.empty()) {
        logging::logError() << logPrefix() << "The step's settings are not written: they could not be kept (" << why
                            << ").";
        return vex::VexApiStatus::kFailed;
    }
    // The step's settings replace whatever a failed step still owed; its end writes back again.
    writeBackOwed = false;
    return run.getSensor()->SetLyrRuntimeSettings(settings);
}

namespace {
constexpr const char* kCancelRestoreFailed = "O2 Calibration cancelled: Failed to reset sensor settings.";
}

void O2CalibrationStateMachine::State_Calibrating_StepFailed_EnterCb(O2CalStateMachineContext& run) {
    // The step can be repeated: what is kept on disk stays until the run ends.
    if (restoreSavedSettings(run, false)) return;
    logging::logError() << logPrefix()
                        << "O2 Calibration step failed: Failed to restore sensor settings. (VEX Manager communication error)";
    // Owed until it lands, a new step writes its own or the run's end writes it back.
    {
        // The flag is set before the task starts, because a task that finds it clear takes the
        // work as done. It is set under the mutex that writeStepSettings and the write-back hold
        // when they clear it.
        std::lock_guard<std::mutex> guard(sensorWrites);
        writeBackOwed = true;
    }
    if (!startSideTask("WriteBackTask", [this](const StepRun& task) { retryOwedWriteBack(task); })) {
        // The debt stays noted even without a task: the next step's write or the end of the run
        // still deals with it.
        logging::logError() << logPrefix() << "No thread available to write the sensor settings back again.";
    }
}

// With the default timing the pauses are 1, 2, 4, 8 and 16 s, then 30 s each, as doubling 16 s
// would pass the limit. Each pause is slept in slices of at most 100 ms, so a cancelled task ends
// soon instead of sitting out a long pause.
void O2CalibrationStateMachine::retryOwedWriteBack(const StepRun& task) {
    const auto run = getContext();
    auto pause = timing.writeBackRetryInterval;
    for (bool told = false;; told = true) {
        const auto next = std::chrono::steady_clock::now() + pause;
        while (std::chrono::steady_clock::now() < next) {
            if (task.cancelled()) return;
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                next - std::chrono::steady_clock::now(), std::chrono::milliseconds(100)));
        }
        // The state is read before sensorWrites is taken: the hooks take it under the machine's mutex.
        if (task.cancelled() || getCurrentState() != cal::kCalibrating_StepFailed) return;
        std::lock_guard<std::mutex> guard(sensorWrites);
        // A new step or the end of the run may have got the mutex first, after the state was read.
        // The flag, read under the mutex, decides: once it is clear, writing the old settings
        // could overwrite those of a running step.
        if (!writeBackOwed) return;
        if (writeBackLocked(*run, false)) {
            logging::logInformation() << logPrefix() << "The settings of the failed step's sensor are written back.";
            return;
        }
        // True only in the first round, so a sensor that stays silent for long gives one warning
        // and not one per try.
        if (!told) {
            logging::logWarning() << logPrefix()
                                  << "The sensor still does not take the settings back; they are tried again less often.";
        }
        pause = std::min(pause * 2, timing.writeBackRetryLongest);
    }
}

// A false result is only logged, as the run is over anyway; a record that could not be settled is
// still on disk for the restorer.
void O2CalibrationStateMachine::State_Failed_EnterCb(O2CalStateMachineContext& run) {
    if (!endRun(run)) {
        logging::logError() << logPrefix()
                            << "O2 Calibration failed: Failed to restore sensor settings.(VEX Manager communication error)";
    }
}

void O2CalibrationStateMachine::State_Canceled_EnterCb(O2CalStateMachineContext& run) {
    if (!endRun(run)) logging::logError() << logPrefix() << kCancelRestoreFailed;
}

// A run replaced by a new one ends just like a cancelled one, so that its settings are back or its
// record is handed over.
void O2CalibrationStateMachine::endReplacedRun(O2CalStateMachineContext& run) {
    if (!endRun(run)) logging::logError() << logPrefix() << kCancelRestoreFailed;
}

}  // namespace korvane::o2cal
