#pragma once

#include "calibration/KindStateMachine.h"
#include "o2calibration/O2CalStateMachineContext.h"
#include "o2calibration/RunSettingsWriteBack.h"
#include "o2calibration/SavedRuntimeSettingsStore.h"
#include "sensorclient/VexApiStatus.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace korvane::tessaro::vex::dto {
struct LiveDataDto;
}

namespace korvane::o2cal {

// Pacing of an oxygen step: one reading per interval until stable, one calculation per
// iteration interval after that, at most maxReadings unstable readings. A BOD-probe run polls
// the probe once per bodPollInterval, at most bodMaxPolls times for its point and bodIdlePolls
// times for the idle probe after the accept.
struct O2StepTiming {
    std::chrono::milliseconds readingInterval{1000};
    std::chrono::milliseconds iterationInterval{3000};
    std::uint32_t maxReadings = 179;
    // How often the initialisation reads the settings while the sensor withholds its cap, and
    // the pause between the reads.
    int capReads = 4;
    std::chrono::milliseconds capReadInterval{500};
    // The pause before a write-back the sensor did not take at a failed step is tried again; it
    // doubles after each try up to writeBackRetryLongest.
    std::chrono::milliseconds writeBackRetryInterval{1000};
    std::chrono::milliseconds writeBackRetryLongest{30000};
    std::chrono::milliseconds bodPollInterval{1000};
    int bodMaxPolls = 180;
    int bodIdlePolls = 10;
};

// One stable partial pressure (mbar) and temperature (°C) of the sensor.
struct OxygenReading {
    double partialPressure = 0.0;
    double temperature = 0.0;
};

// Calibrates an optical oxygen sensor's slope adjustment by iteration against air pressure (or
// a reference value in adjust mode). An unsuccessful end reads the sensor and puts back, of the
// runtime settings read at initialisation, what still holds a value the run wrote (never a slope
// adjustment onto a cap fitted since); the transfer writes them with the new slope adjustment; a
// cap fitted during the run ends it. The check
// and the BOD-probe run derive from it and replace single steps. Always held by std::shared_ptr.
// Threads. The step task writes step settings; the end and replaced-run hooks, on the event or
// transition thread, write the saved settings back; a write-back a failed step could not make
// is tried again on a pool task ("WriteBackTask"), at growing pauses, until it lands, a new step
// starts or the run ends. Ownership: the sensor manager and the calibration store are shared. Locks: sensorWrites
// serialises the writes of runtime settings to the sensor, so that a restore never runs beside
// a step's write; it is taken under the machine's mutex, never the other way round.
class O2CalibrationStateMachine : public calib::KindStateMachine<O2CalStateMachineContext> {
public:
    using LiveDataPtr = std::shared_ptr<const tessaro::vex::dto::LiveDataDto>;

    O2CalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb,
                              O2StepTiming timing = O2StepTiming());

    // Found when the record has "DissolvedOxygen"/"PartialPressure" in mbar and
    // "Temperature"/"Temperature" in °C.
    static std::optional<OxygenReading> extractPartialPressureAndTemperature(const LiveDataPtr& liveData);

    // Where a calibration run keeps the settings it found (and, from the transfer on, its
    // result) until the sensor and the history agree; none unless set before the initialisation.
    void keepSavedSettingsIn(std::shared_ptr<SavedRuntimeSettingsStore> store) { savedSettingsStore = std::move(store); }
    // Whether this run answers for what is kept for the sensor.
    bool keepsSavedSettingsOf(const std::string& sensorId) const;
    // Why the initialisation refused the run before it touched the sensor (what is kept for it
    // could not be kept, read or settled); empty otherwise. Read on the initialising thread.
    const std::string& initializationRefusal() const { return refusal; }
    // Whether that refusal was only that someone else (the restorer) had the sensor's kept record
    // in hand: the start can be made again once it is done.
    bool refusedWhileClaimed() const { return claimed; }

protected:
    // A derived run with its own name.
    O2CalibrationStateMachine(SensorManagerPtr sensorManager, CalibrationDbPtr calibrationDb, O2StepTiming timing,
                              calib::KindTexts texts);

    using KindStateMachine::failStep;

    void State_Initialized_EnterCb(O2CalStateMachineContext& run) override;
    void runStepTask(const StepRun& step) override;
    void State_ResultReady_EnterCb(O2CalStateMachineContext& run) override;
    void State_Transferring_TransferringResult_EnterCb(O2CalStateMachineContext& run) override;
    // The saved runtime settings go back.
    void State_Calibrating_StepFailed_EnterCb(O2CalStateMachineContext& run) override;
    void State_Failed_EnterCb(O2CalStateMachineContext& run) override;
    void State_Canceled_EnterCb(O2CalStateMachineContext& run) override;
    void endReplacedRun(O2CalStateMachineContext& run) override;
    virtual bool checkSensorConnection(O2CalStateMachineContext& run, const StepRun& step);
    virtual void executeCalibrationStep(O2CalStateMachineContext& run, const StepRun& step);

    // The checks every optical-oxygen initialisation makes: the request from the last event, the
    // sensor and its runtime settings.
    struct InitData {
        std::shared_ptr<proto::korvane::ds::o2cal::O2CalibrationInitRequest> request;
        std::shared_ptr<core::lib::measurement::vex::VexLyrSensor> sensor;
        std::shared_ptr<tessaro::vex::dto::LyrRuntimeSettingsDto> settings;
    };
    // withSettings false: the settings are left to the caller (null).
    std::optional<InitData> readInitData(O2CalStateMachineContext& run, bool withSettings = true);
    // The sensor's runtime settings with the cap they belong to (read again while the sensor
    // withholds it); null after failing the initialisation, refused when the cap stays withheld.
    std::shared_ptr<tessaro::vex::dto::LyrRuntimeSettingsDto> fetchInitSettings(
        O2CalStateMachineContext& run, core::lib::measurement::vex::VexLyrSensor& sensor);

    // One cycle's reading: the live record it was taken from (null when the sensor's reading was
    // not current, then skipped) and its two values.
    struct OxygenSample {
        LiveDataPtr live;
        OxygenReading reading;
    };

    // Reads until the reading is stable: the cap, the live data and its two values each cycle;
    // a reading that is not current is skipped. lastTakenAtMs: the read time of the reading the
    // step took last. Empty when the step ended (cancelled or failed, the failure reported).
    std::optional<OxygenReading> readUntilStable(O2CalStateMachineContext& run, const StepRun& step,
                                                 std::int64_t& lastTakenAtMs);
    // Reads once per reading interval until a reading is current; empty when the step ended.
    std::optional<OxygenReading> readUntilCurrent(O2CalStateMachineContext& run, const StepRun& step,
                                                  std::int64_t& lastTakenAtMs);
    // The sensor's runtime settings; false after failing the step on a failed read.
    bool fetchSensorRuntimeSettings(O2CalStateMachineContext& run, const StepRun& step,
                                    tessaro::vex::dto::LyrRuntimeSettingsDto& settings);
    // Writes the step's runtime settings; false when the step was cancelled or, after failing
    // it, when the write failed.
    bool updateSensorRuntimeSettings(O2CalStateMachineContext& run, const StepRun& step,
                                     const tessaro::vex::dto::LyrRuntimeSettingsDto& settings);
    // The sensor's cap against the one of the initialisation: kWithheld while the sensor gives
    // none (not known yet); kEnded after failing the step (a failed read, another cap).
    enum class CapCheck { kSame, kWithheld, kEnded };
    CapCheck checkSensorCap(O2CalStateMachineContext& run, const StepRun& step);
    // The partial pressure and temperature of the live data; empty after failing the step.
    std::optional<OxygenReading> readPartialPressureAndTemperature(O2CalStateMachineContext& run, const StepRun& step,
                                                                   const LiveDataPtr& liveData);
    // One cycle's checks and reading; empty after a reported failure.
    std::optional<OxygenSample> readOnce(O2CalStateMachineContext& run, const StepRun& step, std::int64_t& lastTakenAtMs);
    // The air pressure in mbar. When required, a failed read or a value that is not a positive
    // finite number fails the step; otherwise (adjusting to a reference value, which does not
    // use it) the calculation goes on with 0 mbar.
    std::optional<float> readAirPressure(O2CalStateMachineContext& run, const StepRun& step, bool required = true);
    // The step fails to kCalibrating_StepFailed with the run's step failure text and reason.
    void failStep(O2CalStateMachineContext& run, const StepRun& step, Status status, const std::string& reason);
    // Writes runtime settings for the step unless it has been cancelled; the restore hooks
    // wait for a write in flight, so nothing of a finished step reaches the sensor after them.
    // What goes out is noted first (noteWrite).
    core::lib::measurement::vex::VexApiStatus writeStepSettings(O2CalStateMachineContext& run, const StepRun& step,
                                                                const tessaro::vex::dto::LyrRuntimeSettingsDto& settings);
    // The saved runtime settings back to the sensor as far as it still holds what the run wrote
    // (putBackRunSettings); false when the sensor did not answer or refused the write. atEnd: the
    // run's status says what was found and written.
    bool restoreSavedSettings(O2CalStateMachineContext& run, bool atEnd);
    // restoreSavedSettings with sensorWrites held; a write-back that lands is no longer owed.
    bool writeBackLocked(O2CalStateMachineContext& run, bool atEnd);
    // Reads the sensor and writes what writeBackOf finds to put back. Caller holds sensorWrites.
    bool putBackRunSettings(O2CalStateMachineContext& run, const tessaro::vex::dto::LyrRuntimeSettingsDto& saved,
                            bool atEnd);
    // Notes the settings about to go out as the run's, on disk too while the run keeps its record;
    // empty, or why they could not be kept (then they must not go out). Caller holds sensorWrites.
    std::string noteWrite(O2CalStateMachineContext& run, const tessaro::vex::dto::LyrRuntimeSettingsDto& settings);
    // Notes the t90 a step's read found, when it is neither the one found at the start (found)
    // nor one the run wrote, after it wrote one.
    void noteT90SetElsewhere(double t90, double found);
    // Ends the step's run on a cap found on the sensor that is not the one of the initialisation.
    void failOnCapChange(O2CalStateMachineContext& run, const StepRun& step);
    // Ends the run on another cap (to kFailed, kFailed_SensorCapChanged, failedText and the
    // reason), in the step's generation when given. Its end puts back only the t90 the run set
    // (putBackRunSettings), or settles a result the sensor took before the cap changed.
    void endOnCapChange(O2CalStateMachineContext& run, const std::string& failedText,
                        std::optional<Generation> generation = std::nullopt);
    // Tries the write-back of a failed step again until it lands (WriteBackTask).
    void retryOwedWriteBack(const StepRun& task);
    // The end of a run that did not succeed: a result it kept is settled (the sensor took it:
    // completed and stored; otherwise the settings back), else the saved settings go back; what
    // is kept goes once that is done, or stays for the restorer. False when nothing could be
    // written back.
    bool endRun(O2CalStateMachineContext& run);
    // The settings a calibration run restores: read under the sensor's claim after what a cut run
    // left kept has been settled (or those left, when the sensor refused them back), and kept on
    // disk with the calibration in force before the run changes anything. A sensor whose kept
    // settings could not be restored is refused until the user has set or confirmed its
    // settings. Empty after failing the run.
    std::shared_ptr<const tessaro::vex::dto::LyrRuntimeSettingsDto> settingsToRestore(O2CalStateMachineContext& run,
                                                                                     const InitData& init,
                                                                                     std::string& notice);
    // The result kept with the settings before it is written into the sensor; false after
    // failing the transfer.
    bool keepResult(O2CalStateMachineContext& run, const proto::korvane::ds::calibration::CalibrationResult& result);
    // Marks the kept record: the result's write went out unanswered.
    void noteUnansweredWrite(O2CalStateMachineContext& run);
    // The transfer's write of runtime settings; false after failing the transfer.
    bool writeTransferSettings(O2CalStateMachineContext& run, core::lib::measurement::vex::VexLyrSensor& sensor,
                               const tessaro::vex::dto::LyrRuntimeSettingsDto& settings);
    // The saved settings with the slope adjustment of the calibration in force written, and kept
    // as what the run's end writes back; false after failing the transfer.
    bool followCalibrationInForce(O2CalStateMachineContext& run, core::lib::measurement::vex::VexLyrSensor& sensor,
                                  const tessaro::vex::dto::LyrRuntimeSettingsDto& saved);
    // The run is done with what it kept on disk.
    void dropKeptSettings(O2CalStateMachineContext& run);
    // What became of the kept result recorded, then the run is done with what it kept; should the
    // fate not be recorded, the record stays for the restorer, which settles it again.
    void settleKeptResult(O2CalStateMachineContext& run, const proto::korvane::ds::calibration::CalibrationResult& result,
                          sensor::KeptResultFates::Fate::Fate fate, bool elsewhereInForce = false);
    // Marks the sensor's settings as not restored (why, the settings it has) and refuses the run,
    // saying so. Caller holds the sensor's claim.
    void refuseUnrestored(O2CalStateMachineContext& run, const std::string& sensorId, kept::Unrestored::Cause cause,
                          const std::string& why, const tessaro::vex::dto::LyrRuntimeSettingsDto& sensorNow);
    // The run answers for what is kept for the sensor from now on (caller holds its claim).
    void own(const std::string& sensorId);
    // Fails the initialisation before the sensor was touched, and says so in its answer.
    void refuseInitialization(O2CalStateMachineContext& run, Status status, const std::string& message);
    // The mean temperature of the stable readings; 0 without any.
    static double meanTemperature(const O2CalStateMachineContext& run);
    // The result record of a run with this slope adjustment, rating and air pressure.
    std::shared_ptr<proto::korvane::ds::calibration::CalibrationResult> buildResult(O2CalStateMachineContext& run,
                                                                                   double slope, double airPressure) const;

    const O2StepTiming timing;

private:
    // true when iterating is over (an outcome was reported).
    bool runCalibrationCalculator(O2CalStateMachineContext& run, const StepRun& step, const OxygenReading& reading);

    std::mutex sensorWrites;
    std::shared_ptr<SavedRuntimeSettingsStore> savedSettingsStore;
    // The run ended on another cap than the one it read at initialisation.
    std::atomic<bool> capChanged{false};
    // What the run's writes of runtime settings sent, landed or not (under sensorWrites).
    WrittenSettings written;
    // The failed step's write-back did not land yet (under sensorWrites).
    bool writeBackOwed = false;
    // A t90 another client set during the step, which the step's writes replaced (under sensorWrites).
    std::optional<double> t90SetElsewhere;
    // Set once the record is kept, until the run is done with it; ownedSensor names its sensor.
    std::atomic<bool> owning{false};
    std::string ownedSensor;
    // What is kept on disk for the run (hooks under the machine's mutex; its written part and its
    // saves, under sensorWrites).
    KeptO2Calibration keptRecord;
    std::string refusal;
    bool claimed = false;
};

}  // namespace korvane::o2cal
