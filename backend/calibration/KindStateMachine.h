#pragma once

#include "CalibrationManagerBase.h"
#include "CalibrationStateMachine.h"
#include "SensorHolding.h"

#include "dblayer/DbCalibrationManagement.h"
#include "sensors/VexSensorManager.h"
#include "sensors/VexSensors.h"

#include "logging/Logger.h"

#include "dto/SensorManagerRecords.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace korvane::calib {

// The history's result of the result's item; none when it holds none or cannot be read.
inline std::shared_ptr<proto::korvane::ds::calibration::CalibrationResult> storedResultOf(
    dblayer::DbCalibrationManagement& calibrationDb, const proto::korvane::ds::calibration::CalibrationResult& result) {
    proto::korvane::ds::common::UniqueID item;
    item.set_uuid(result.header().itemuuid());
    auto found = std::make_shared<proto::korvane::ds::calibration::CalibrationResult>();
    proto::korvane::ds::status::RequestStatus status;
    calibrationDb.GetASpecificCalibrationResult(item, found.get(), &status);
    if (!status.successfull() || found->header().itemuuid() != result.header().itemuuid()) return nullptr;
    return found;
}

// Whether the history holds the result's item.
inline bool isResultStored(dblayer::DbCalibrationManagement& calibrationDb,
                           const proto::korvane::ds::calibration::CalibrationResult& result) {
    return storedResultOf(calibrationDb, result) != nullptr;
}

// The words a kind's run speaks with: its name ("pH Calibration", "BOD Calibration", ...) begins
// every failure message, the prefix every error line of the machine.
struct KindTexts {
    std::string name;
    std::string logPrefix;

    std::string stepFailed() const { return name + " step failed: "; }
    // The status of a step that skipped its last reading, with the reason.
    std::string waitsForReading(const std::string& why) const {
        return name + " step waits for a current reading (" + why + ").";
    }
};

// The run of one calibration kind over the thirteen states, written once: the states' hooks call
// the kind's steps on the machine's own context, and the steps every kind takes (the sensor of
// the request, the next step, the step task, the sensor's calibration id, the store with its
// hook, the transfer through an idle sensor) are here with the kind's texts. A kind overrides
// State_Initialized_EnterCb, runStepTask and State_Transferring_TransferringResult_EnterCb, and
// whichever of the other steps it does differently.
template <typename ContextT>
class KindStateMachine : public CalibrationStateMachine {
public:
    using SensorManagerPtr = std::shared_ptr<core::lib::measurement::vex::VexSensorManager>;
    using CalibrationDbPtr = std::shared_ptr<dblayer::DbCalibrationManagement>;
    using ContextPtr = std::shared_ptr<StateMachineContext>;
    using InitRequest = typename ContextT::InitRequestPtr::element_type;
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;

    std::shared_ptr<ContextT> getContext() const { return context; }

    // Called with the sensor id after every result the run stored; may be empty.
    std::function<void(const std::string&)> onResultStored;

    // A run replaced while active ends as its kind ends a cancelled one (endReplacedRun).
    void retire() override {
        const StateId state = getCurrentState();
        CalibrationStateMachine::retire();
        if (state != proto::korvane::ds::calibration::kIdle && !CalibrationState::isEndState(state)) {
            endReplacedRun(*context);
        }
    }

protected:
    KindStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb, KindTexts texts)
        : CalibrationStateMachine(proto::korvane::ds::calibration::kIdle),
          context(std::make_shared<ContextT>(this)),
          sensorManager(std::move(sensorManager)),
          calibrationDb(std::move(calibrationDb)),
          texts(std::move(texts)) {
        namespace cal = proto::korvane::ds::calibration;
        // Every state is built with this machine's context, so the hooks work on it directly.
        Hooks hooks;
        hooks.initializedEnter = [this](const ContextPtr&) { State_Initialized_EnterCb(*context); };
        hooks.determiningNextStepEnter = [this](const ContextPtr&) {
            State_Calibrating_DeterminingNextStep_EnterCb(*context);
        };
        hooks.stepInProgressEnter = [this](const ContextPtr&) { State_Calibrating_StepInProgress_EnterCb(*context); };
        hooks.stepInProgressExit = [this](const ContextPtr&) { State_Calibrating_StepInProgress_ExitCb(*context); };
        hooks.resultReadyEnter = [this](const ContextPtr&) { State_ResultReady_EnterCb(*context); };
        hooks.transferringEnter = [this](const ContextPtr&) { State_Transferring_TransferringResult_EnterCb(*context); };
        hooks.stepFailedEnter = [this](const ContextPtr&) { State_Calibrating_StepFailed_EnterCb(*context); };
        hooks.failedEnter = [this](const ContextPtr&) { State_Failed_EnterCb(*context); };
        hooks.cancelledEnter = [this](const ContextPtr&) { State_Canceled_EnterCb(*context); };
        buildStates(context, hooks);
    }

    std::shared_ptr<StateMachineContext> runContext() const override { return context; }
    std::string logPrefix() const override { return texts.logPrefix; }

    // kInitialized: reads the request and the sensor and sets the run up, or fails it.
    virtual void State_Initialized_EnterCb(ContextT& run) = 0;
    // Counts the step about to run: one step, unless the kind numbers its points.
    virtual void countStep(ContextT& run) { run.setAllStepsDone(true); }
    // Where the run goes once its steps are done.
    virtual StateId afterLastStep() const { return proto::korvane::ds::calibration::kCalibrating_CalibrationCompleted; }
    // kCalibrating_StepInProgress: runStepTask on the step task.
    virtual void State_Calibrating_StepInProgress_EnterCb(ContextT& run) {
        startStepTask(run, [this](const StepRun& step) { runStepTask(step); }, texts.stepFailed());
    }
    // Leaving kCalibrating_StepInProgress: asks the step task to cancel, without waiting.
    void State_Calibrating_StepInProgress_ExitCb(ContextT& run) { run.cancelStepTask(); }
    virtual void runStepTask(const StepRun& step) = 0;
    // kResultReady.
    virtual void State_ResultReady_EnterCb(ContextT&) {}
    // kTransferring_TransferringResult: into the sensor and the database, resuming at the part still due.
    virtual void State_Transferring_TransferringResult_EnterCb(ContextT& run) = 0;
    // The end of a run in kCalibrating_StepFailed, kFailed and kCancelled.
    virtual void State_Calibrating_StepFailed_EnterCb(ContextT&) {}
    virtual void State_Failed_EnterCb(ContextT&) {}
    virtual void State_Canceled_EnterCb(ContextT&) {}
    // A run replaced before its end.
    virtual void endReplacedRun(ContextT&) {}

    // The init request of the last event; empty after failing the run.
    std::shared_ptr<InitRequest> readInitRequest(ContextT& run) {
        return unpackInitRequest<InitRequest>(run, texts.name);
    }

    // Fails the run from its initialisation.
    void failInitialization(ContextT& run, Status status, const std::string& message) {
        setStatusAndTransitionAsync(run, proto::korvane::ds::calibration::kFailed, status, message);
    }

    // False, after failing the run, unless 1 <= points <= cap.
    bool checkPointCount(ContextT& run, int points, int cap) {
        if (points >= 1 && points <= cap) return true;
        failInitialization(run, proto::korvane::ds::calibration::kFailed_CalibInitalization,
                           texts.name + " Initialization failed: Invalid number of calibration points.");
        return false;
    }

    // The request's sensor as the kind's sensor class; empty after failing the run ("Sensor is
    // not <typeName> sensor.", "<castName>" where the class does not match).
    template <typename SensorT>
    std::shared_ptr<SensorT> findSensor(ContextT& run, const std::string& sensorId,
                                        core::lib::measurement::vex::SensorType type, const std::string& typeName,
                                        const std::string& castName) {
        namespace cal = proto::korvane::ds::calibration;
        const core::lib::measurement::vex::SensorPtr sensor = sensorManager->GetSensor(sensorId);
        if (!sensor) {
            failInitialization(run, cal::kFailed_SensorNotFound, texts.name + " Initialization failed: Sensor not found.");
            return nullptr;
        }
        if (sensor->GetSensorType() != type) {
            failInitialization(run, cal::kFailed_InvalidSensorType,
                               texts.name + " Initialization failed: Sensor is not " + typeName + " sensor.");
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<SensorT>(sensor);
        if (!typed) {
            failInitialization(run, cal::kFailed_InvalidSensorType,
                               texts.name + " initialization failed: Sensor is not " + castName +
                                   " sensor. (Type Cast Failed)");
        }
        return typed;
    }

    // The common part of the step check: why a refreshed sensor cannot be measured, empty when it
    // can. A failed refresh becomes the run's last sensor error, as it does later in the step.
    static std::string sensorNotReady(ContextT& run, core::lib::measurement::vex::VexApiStatus refreshed,
                                      const core::lib::measurement::vex::VexBaseSensor& sensor) {
        if (refreshed != core::lib::measurement::vex::VexApiStatus::kSuccess) {
            run.setSensorCommErrorCode(static_cast<std::int32_t>(refreshed));
            return "Sensor communication failed.";
        }
        if (sensor.GetAvailability() != 1) return "Sensor is not connected.";
        return "";
    }

    // A step task's failure; a cancelled or replaced run keeps the status it ended with.
    void failStep(ContextT& run, const StepRun& step, StateId target, Status status, const std::string& message) {
        if (step.cancelled()) return;
        setStatusAndTransitionAsync(run, target, status, message, step.generation);
    }

    // Fails the transfer; a sensor code other than success becomes the run's last sensor error.
    void failTransfer(ContextT& run, Status status, const std::string& message,
                      core::lib::measurement::vex::VexApiStatus code = core::lib::measurement::vex::VexApiStatus::kSuccess) {
        if (code != core::lib::measurement::vex::VexApiStatus::kSuccess) {
            run.setSensorCommErrorCode(static_cast<std::int32_t>(code));
        }
        setStatusAndTransitionAsync(run, proto::korvane::ds::calibration::kTransferring_ResultTransferFailed, status,
                                    message);
    }

    // The deadline of the result's write about to be sent, taken before the result is kept, so
    // that the kept result's window (kRecordLandingTime from its keep) ends no sooner than it; it
    // is the run's window too, should the write go unanswered (sentToSensor).
    tessaro::vex::Deadline recordWriteDeadline(ContextT& run) {
        // The kept file's time may lag the clock by the file system's tick.
        constexpr std::chrono::seconds kFileTimeLag{1};
        const auto now = std::chrono::steady_clock::now();
        run.setRecordWriteDeadline(now + kRecordLandingTime);
        return now + kRecordLandingTime - kFileTimeLag;
    }

    // The sensor's answer to the result's write (or to the accept of its own calibration): the
    // result counts as sent, or the transfer fails with message. A write that went out unanswered
    // is not known yet: it counts as sent, so that a retry asks the sensor's list and writes
    // nothing twice, and the transfer fails until the list shows it. A write that never went out
    // or that the sensor manager refused did not land: what was kept stays kept, as the Retry
    // writes it again; once the run can no longer store it, the kept-results pass decides.
    bool sentToSensor(ContextT& run, core::lib::measurement::vex::VexApiStatus code, const std::string& message) {
        using core::lib::measurement::vex::VexApiStatus;
        const auto deadline = run.getRecordWriteDeadline();
        run.setRecordWriteDeadline(std::nullopt);
        if (code == VexApiStatus::kTimeout) {
            run.setResultSentToSensor(true);
            // A write that named no deadline is given the client's time-out, from its start.
            run.setUnansweredWriteAt(deadline ? *deadline : std::chrono::steady_clock::now() + kRecordLandingTime);
            failTransfer(run, proto::korvane::ds::calibration::kFailed_SensorCommunication,
                         texts.name + " transfer: the sensor did not answer the calibration write; whether it took "
                                      "it is asked again.",
                         code);
            return false;
        }
        if (code != VexApiStatus::kSuccess) {
            failTransfer(run, proto::korvane::ds::calibration::kFailed_SensorCommunication, message, code);
            return false;
        }
        run.setUnansweredWriteAt(std::nullopt);
        run.setResultSentToSensor(true);
        return true;
    }

    // The sensor shows no record of the run: false when its write was answered (the sensor's
    // answer decides). After an unanswered write, true: while the write may still land, the
    // transfer waits until it can no longer land and asks the sensor again (awaitUnansweredWrite);
    // once it can no longer land, the write is made again at once (writeAgainAfterLostWrite).
    bool unansweredWriteNotShown(ContextT& run) {
        const auto until = run.getUnansweredWriteAt();
        if (!until) return false;
        if (std::chrono::steady_clock::now() < *until) {
            awaitUnansweredWrite(run, *until);
            return true;
        }
        return writeAgainAfterLostWrite(run);
    }

    // After an unanswered write that can no longer land and that the sensor does not show: the
    // write is due again, and the transfer is entered anew at once to make it (keeping the result
    // again first), so that the Retry that found it lost writes it. False otherwise.
    bool writeAgainAfterLostWrite(ContextT& run) {
        const auto until = run.getUnansweredWriteAt();
        if (!until || std::chrono::steady_clock::now() < *until) return false;
        run.setUnansweredWriteAt(std::nullopt);
        run.setResultSentToSensor(false);
        run.setSensorCalibrationIdle(false);
        run.clearStatus();
        logging::logWarning() << texts.logPrefix
                              << "the sensor did not take the calibration write that went unanswered; it is written "
                                 "again.";
        TransitionToAsync(proto::korvane::ds::calibration::kTransferring_TransferringResult);
        return true;
    }

    // The record that has a sensor which calibrates itself accept its calibration as the run's user's.
    template <typename DetailsDto>
    static DetailsDto acceptRecord(const ContextT& run) {
        DetailsDto accept;
        accept.completedAt = currentTimeText();
        accept.userName = run.getInitRequest()->username();
        accept.bDefault = false;
        return accept;
    }

    // The sensor's newest calibration id, read back after the write; empty after failing the
    // transfer with "<name> FetchCalibrationList failed." (an empty list fails as a failed read).
    std::optional<std::string> readSensorCalibrationId(
        ContextT& run, core::lib::measurement::vex::VexBaseSensor& sensor,
        const std::string& errorLine = "State_Transferring_TransferringResult_EnterCb: FetchCalibrationList error!") {
        tessaro::vex::dto::CalibrationListDto list;
        const auto code = sensor.FetchCalibrationList(list);
        if (code == core::lib::measurement::vex::VexApiStatus::kSuccess && !list.payload.empty()) return list.payload.front();
        logging::logError() << errorLine;
        failTransfer(run, proto::korvane::ds::calibration::kFailed_SensorCommunication,
                     texts.name + " FetchCalibrationList failed.", code);
        return std::nullopt;
    }

    // After an accept that went out unanswered, on a sensor that calibrates itself and still waits
    // for an accept (waitsForAccept asks it): while the accept may still land, true once the
    // transfer waits that out (awaitUnansweredWrite); once its deadline has passed, the accept did
    // not land and never will: true once the transfer is entered anew to accept again
    // (writeAgainAfterLostWrite), notTaken dropping what was kept for it.
    bool acceptNeverLanded(ContextT& run, const std::function<bool()>& waitsForAccept,
                           const std::function<void()>& notTaken) {
        const auto until = run.getUnansweredWriteAt();
        if (!run.isResultSentToSensor() || run.isSensorCalibrationIdle() || !until || !waitsForAccept()) return false;
        if (std::chrono::steady_clock::now() < *until) {
            awaitUnansweredWrite(run, *until);
            return true;
        }
        notTaken();
        return writeAgainAfterLostWrite(run);
    }

    // What the transfer makes of where the sensor's records hold the run's own after its write:
    // true when found (held or taken); otherwise false after failing the transfer (not known yet,
    // failed the code of the read; others only after a write that may still land) or ending the
    // run (others only), forget then dropping what was kept for it.
    bool ownRecordFound(ContextT& run, SensorHolding found, core::lib::measurement::vex::VexApiStatus failed,
                        const std::function<void()>& forget,
                        const std::string& errorLine = "State_Transferring_TransferringResult_EnterCb: FetchCalibrationList error!") {
        if (found == SensorHolding::kUnknown) {
            logging::logError() << errorLine;
            failTransfer(run, proto::korvane::ds::calibration::kFailed_SensorCommunication,
                         texts.name + " FetchCalibrationList failed.", failed);
            return false;
        }
        if (found == SensorHolding::kNotHeld) {
            if (unansweredWriteNotShown(run)) return false;
            forget();
            endWithForeignCalibration(run, false);
            return false;
        }
        run.setUnansweredWriteAt(std::nullopt);
        return true;
    }

    // Ends the run whose record the sensor no longer has in force: another client's calibration
    // is there. stored: the run's own record is in the history nonetheless.
    void endWithForeignCalibration(ContextT& run, bool stored) {
        logging::logWarning() << texts.logPrefix << "the sensor holds a calibration made elsewhere; the run's "
                              << (stored ? "record is stored." : "result is not stored.");
        setStatusAndTransitionAsync(run, proto::korvane::ds::calibration::kFailed,
                                    stored ? proto::korvane::ds::calibration::kCalib_Stored_ForeignCalibrationInSensor
                                           : proto::korvane::ds::calibration::kCalib_Failed_ForeignCalibrationInSensor,
                                    texts.name + " transfer ended: the sensor now holds a calibration made elsewhere; " +
                                        (stored ? "this run's calibration is in the history."
                                                : "this run's result is not stored."));
    }

    // Stores the result, makes it the run's result and runs the stored-result hook; false after
    // failing the transfer with failedText and the database's reason. A result the history holds
    // already (the kept-results pass stored it) is not stored again: the history's is the run's.
    bool storeResult(ContextT& run, const std::shared_ptr<CalibrationResult>& result, const std::string& failedText) {
        auto held = storedResultOf(*calibrationDb, *result);
        if (!held) {
            proto::korvane::ds::status::RequestStatus stored;
            calibrationDb->AddNewCalibrationResult(*result, &stored);
            if (!stored.successfull()) {
                failTransfer(run, proto::korvane::ds::calibration::kFailed_ToPersistData,
                             withStoreReason(failedText, stored));
                return false;
            }
            held = result;
        }
        run.setResultPersisted(true);
        run.setResult(held);
        if (onResultStored) onResultStored(held->device_id());
        return true;
    }

    // The transfer of a sensor that calibrates itself: accept (its calibration noted before),
    // wait on a task until the sensor is idle, then store the record it made; a retry resumes at
    // the part still due.
    void transferThroughIdleSensor(ContextT& run, const std::function<bool()>& accept, const StepFunction& waitForIdle,
                                   const std::function<bool()>& storeNew, const std::string& failedPrefix,
                                   const std::string& waitStartError) {
        if (!run.isResultSentToSensor() && !accept()) return;
        if (!run.isSensorCalibrationIdle()) {
            startWaitForSensorIdleTask(run, waitForIdle, failedPrefix, waitStartError);
            return;
        }
        if (!run.isResultPersisted() && !storeNew()) return;
        run.clearStatus();
        TransitionToAsync(proto::korvane::ds::calibration::kSucceeded);
    }

    // A new calibration the sensor keeps; the one noted before the accept never counts. False
    // after failing the run with "no new calibration record in the sensor.".
    bool isNewSensorCalibration(ContextT& run, const std::string& calId, const std::string& failedPrefix) {
        if (calId != run.getPreviousSensorCalibrationId()) return true;
        if (unansweredWriteNotShown(run)) return false;
        setStatusAndTransitionAsync(run, proto::korvane::ds::calibration::kFailed,
                                    proto::korvane::ds::calibration::kCalib_Failed_NotStoredInSensor,
                                    failedPrefix + "no new calibration record in the sensor.");
        return false;
    }

    const std::shared_ptr<ContextT> context;
    const SensorManagerPtr sensorManager;
    const CalibrationDbPtr calibrationDb;
    const KindTexts texts;

private:
    // How often the wait for an unanswered write looks whether the run was retired.
    static constexpr std::chrono::milliseconds kUnansweredWritePoll{50};

    // The run stays transferring while its unanswered write may still land (until, on the steady
    // clock), on a side task that then enters the transfer anew: the sensor's list decides
    // whether the write is made again. The kept-results pass leaves the result to the run
    // meanwhile. Without a thread to wait on, the transfer fails saying it is not known yet.
    void awaitUnansweredWrite(ContextT& run, std::chrono::steady_clock::time_point until) {
        namespace cal = proto::korvane::ds::calibration;
        run.clearStatus();
        logging::logWarning() << texts.logPrefix
                              << "the sensor has not shown yet whether it took the calibration write that went "
                                 "unanswered; it is asked again once that write can no longer land.";
        const bool waiting = startSideTask("UnansweredWriteWaitTask", [this, until](const StepRun& step) {
            while (!step.cancelled()) {
                const auto now = std::chrono::steady_clock::now();
                if (now >= until) break;
                std::this_thread::sleep_for(
                    std::min<std::chrono::steady_clock::duration>(kUnansweredWritePoll, until - now));
            }
            if (step.cancelled() || getCurrentState() != cal::kTransferring_TransferringResult) return;
            TransitionToAsync(cal::kTransferring_TransferringResult, step.generation);
        });
        if (waiting) return;
        failTransfer(run, cal::kFailed_SensorCommunication,
                     texts.name + " transfer: the sensor has not shown yet whether it took the calibration; it "
                                  "is asked again.",
                     core::lib::measurement::vex::VexApiStatus::kTimeout);
    }

    void State_Calibrating_DeterminingNextStep_EnterCb(ContextT& run) {
        run.clearStatus();
        if (run.isAllStepsDone()) {
            TransitionToAsync(afterLastStep());
            return;
        }
        countStep(run);
        TransitionToAsync(proto::korvane::ds::calibration::kCalibrating_StepInProgress);
    }
};

}  // namespace korvane::calib
