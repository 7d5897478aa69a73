#pragma once

#include "calibration/CalibrationKindManager.h"
#include "calibrationdata/LeftCalibrationResults.h"
#include "o2calibration/KeptSettingsRestorer.h"
#include "o2calibration/O2CalibrationStateMachine.h"

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_o2calibration_service.pb.h"

#include <memory>
#include <string>

namespace korvane::dblayer {
class DbO2CalibrationManagement;
}
namespace korvane::usermanagement {
class ActingUserCheck;
}

namespace korvane::o2cal {

// What oxygen calibration gives the shared manager operations (its results are stored by runs only).
struct O2Kind {
    using Machine = O2CalibrationStateMachine;
    using InitRequest = proto::korvane::ds::o2cal::O2CalibrationInitRequest;
    using InitResponse = proto::korvane::ds::o2cal::O2CalibrationInitResponse;
    using StatusResponse = proto::korvane::ds::o2cal::O2CalibrationStatusResponse;
    static constexpr auto type = proto::korvane::ds::calibration::kLyr;
    static constexpr const char* name = "O2";
};

// Everything oxygen calibration behind the oxygen calibration service: the versioned setting,
// the stored optical-oxygen results and the live run (a calibration, a check or a BOD-probe
// calibration, as the init request asks), one machine at a time. One operation per RPC.
class O2CalibrationManager : public calib::CalibrationKindManager<O2Kind> {
public:
    using SettingsDbPtr = std::shared_ptr<dblayer::DbO2CalibrationManagement>;
    using SensorManagerPtr = O2CalibrationStateMachine::SensorManagerPtr;
    using CreateUpateResponse = proto::korvane::ds::common::CreateUpateResponse;
    using UnrestoredO2SensorSettingsResponse = grpc::korvane::o2calibration::UnrestoredO2SensorSettingsResponse;
    using O2SensorSettingsConfirmation = grpc::korvane::o2calibration::O2SensorSettingsConfirmation;

    // restoreDirectory: where calibration runs keep the settings to restore (a test's own
    // directory; by default SavedRuntimeSettingsStore::defaultDirectory()); pendingResultsDirectory:
    // where a BOD-probe run keeps its result from the accept until it is stored (none by default).
    O2CalibrationManager(SettingsDbPtr settingsDb, CalibrationDbPtr calibrationDb, SensorManagerPtr sensorManager,
                         std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                         O2StepTiming timing = O2StepTiming(),
                         std::string restoreDirectory = SavedRuntimeSettingsStore::defaultDirectory(),
                         std::string pendingResultsDirectory = std::string());
    ~O2CalibrationManager();

    void GetO2CalibrationSetting(proto::korvane::ds::o2cal::O2CalibrationSettingResponse& response);
    void GetAllVersionsOfO2CalibrationSetting(UniqueIDListResponse& response);
    void GetASpecificVersionOfO2CalibrationSetting(const UniqueID& request,
                                                   proto::korvane::ds::o2cal::O2CalibrationSettingResponse& response);
    void UpdateO2CalibrationSetting(const proto::korvane::ds::o2cal::O2CalibrationSetting& request,
                                    CreateUpateResponse& response);

    // The shared operations under the service's names.
    void GetAllO2CalibrationResults(UniqueIDListResponse& response) { listResults(response); }
    void GetASpecificO2CalibrationResult(const UniqueID& request, GenericResponse& response) {
        getResult(request, response);
    }
    void GetCurrentO2CalibrationStatus(O2Kind::StatusResponse& response) { status(response); }
    void GetCurrentO2CalibrationResult(GenericResponse& response) { currentResult(response); }
    // A calibration, a check or a BOD-probe calibration, as the request asks. What a cut run left
    // kept for the sensor (its settings) is settled first, a BOD-probe result by the periodic settle; a run refused before it
    // touched the sensor (what is kept could not be kept, read or settled) answers not successful, with the reason.
    // Whoever has the sensor's kept record in hand (the restorer) is waited for before the
    // manager's lock is taken, so that no other call waits on the sensor manager's answers to it.
    void InitializeO2Calibration(const O2Kind::InitRequest& request, O2Kind::InitResponse& response);
    void StartO2Calibration(RequestStatus& response) { start(response); }
    void ExecuteNextO2CalibrationStep(RequestStatus& response) { executeNextStep(response); }
    void RepeatO2CalibrationStep(RequestStatus& response) { repeatStep(response); }
    void ContinueToNextO2CalibrationStep(RequestStatus& response) { continueToNextStep(response); }
    void GenerateO2CalibrationResult(RequestStatus& response) { generateResult(response); }
    void TransferO2CalibrationResult(RequestStatus& response) { transferResult(response); }
    void RetryTransferO2CalibrationResult(RequestStatus& response) { retryTransferResult(response); }
    void CancelO2Calibration(RequestStatus& response) { cancel(response); }
    // The sensors whose settings a cut calibration changed and could not restore, with why and the
    // settings each has; a calibration of one is refused until the user sets or confirms them.
    // Touches no sensor and takes no lock of the runs.
    void GetUnrestoredO2SensorSettings(UnrestoredO2SensorSettingsResponse& response) const;
    // The user takes the sensor's settings as its own; successful also when nothing was marked.
    void ConfirmO2SensorSettings(const O2SensorSettingsConfirmation& request, RequestStatus& response);
    // What became of the kept results of the probe's and the oxygen runs, and the user's word on
    // one set aside; as the other kinds' managers. Touch no sensor and take no lock of the runs.
    void GetKeptCalibrationResultFates(const sensor::KeptResultFates::Request& request,
                                       sensor::KeptResultFates::Response& response) const {
        leftResults->results().answerFates(request, response);
        savedSettings->answerFates(request, response);
    }
    void AcknowledgeKeptCalibrationResultFate(const proto::korvane::ds::calibration::KeptResultFateAcknowledgement& request,
                                              RequestStatus& response) {
        leftResults->results().acknowledge(request, response);
        // An oxygen record set aside is the store's.
        if (!response.successfull() && savedSettings->acknowledge(request.record())) {
            response.Clear();
            response.set_successfull(true);
        }
    }

protected:
    // The cap serial the run read at initialisation.
    void addStatusDetails(const O2CalibrationStateMachine& machine, O2Kind::StatusResponse& response) const override;

private:
    O2CalibrationManager(SettingsDbPtr settingsDb, CalibrationDbPtr calibrationDb, SensorManagerPtr sensorManager,
                         std::shared_ptr<usermanagement::ActingUserCheck> actingUser, O2StepTiming timing,
                         std::shared_ptr<SavedRuntimeSettingsStore> savedSettings,
                         std::shared_ptr<sensor::PendingCalibrationResults> keptResults);

    // Whether the live run is a BOD-probe run that owns the kept result (caller holds mutex).
    bool probeRunKeeps(const CalibrationResult& kept) const;
    // Whether it stands at a failed transfer whose Retry writes that result again (caller holds mutex).
    bool probeRunRetriesWriteOf(const CalibrationResult& kept) const;

    const SettingsDbPtr settingsDb;
    const SensorManagerPtr sensorManager;
    const std::shared_ptr<SavedRuntimeSettingsStore> savedSettings;
    // Last: they stop before the rest goes.
    std::unique_ptr<sensor::LeftCalibrationResults> leftResults;
    std::unique_ptr<KeptSettingsRestorer> restorer;
};

}  // namespace korvane::o2cal
