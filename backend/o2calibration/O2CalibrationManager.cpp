/*
 * Serves the oxygen calibration requests: it chooses the state machine for a run, keeps the
 * versions of the calibration setting, and reports or clears the marks of settings that were not
 * restored. Two stores link the runs with the background work: optical calibrations share the
 * saved settings with the restorer, and probe runs share the kept results with leftResults. The
 * setting calls hold the manager's mutex, while the calls about marks go to the store without it.
 */
#include "O2CalibrationManager.h"

#include "o2calibration/LyrCheckStateMachine.h"
#include "o2calibration/RalvikCalibrationStateMachine.h"
#include "o2calibration/UnrestoredSettings.h"

#include "dblayer/DbO2CalibrationManagement.h"
#include "dblayer/DbStatus.h"

#include "constants/UserManagementDefaults.h"
#include "logging/Logger.h"

#include "dto/RuntimeRecords.h"
#include "sensors/VexSensors.h"

#include <QUuid>

namespace korvane::o2cal {

namespace cal = proto::korvane::ds::calibration;
namespace o2pb = proto::korvane::ds::o2cal;
namespace vex = core::lib::measurement::vex;

namespace {
// Starts made while the restorer took the sensor's kept record again in between.
constexpr int kClaimAttempts = 3;
}  // namespace

// Delegates so that both stores exist as parameters before the base class is given a factory that
// captures them.
O2CalibrationManager::O2CalibrationManager(SettingsDbPtr settingsDb, CalibrationDbPtr calibrationDb,
                                           SensorManagerPtr sensorManager,
                                           std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                                           O2StepTiming timing, std::string restoreDirectory,
                                           std::string pendingResultsDirectory)
    : O2CalibrationManager(std::move(settingsDb), std::move(calibrationDb), std::move(sensorManager),
                           std::move(actingUser), timing,
                           std::make_shared<SavedRuntimeSettingsStore>(std::move(restoreDirectory)),
                           std::make_shared<sensor::PendingCalibrationResults>(std::move(pendingResultsDirectory), cal::kBod)) {}

// The base class is built before the members here, so its factory copies the parameters and does
// not touch the members. The sensorManager parameter is copied into its member, not moved, because
// a lambda in the body still captures it.
O2CalibrationManager::O2CalibrationManager(SettingsDbPtr settingsDb, CalibrationDbPtr calibrationDb,
                                           SensorManagerPtr sensorManager,
                                           std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                                           O2StepTiming timing, std::shared_ptr<SavedRuntimeSettingsStore> store,
                                           std::shared_ptr<sensor::PendingCalibrationResults> keptResults)
    : CalibrationKindManager(
          calibrationDb, std::move(actingUser),
          [=](const O2Kind::InitRequest& request) -> std::shared_ptr<O2CalibrationStateMachine> {
              // Tested first, so a request with both flags set becomes a probe run; one with
              // neither flag becomes an optical calibration.
              if (request.bod_calibration()) {
                  auto machine = std::make_shared<RalvikCalibrationStateMachine>(sensorManager, calibrationDb, timing);
                  machine->keepResultsIn(keptResults);
                  return machine;
              }
              // Given no store: a check changes nothing on the sensor, so there are no settings to
              // put back.
              if (request.lyrcheck()) {
                  return std::make_shared<LyrCheckStateMachine>(sensorManager, calibrationDb, timing);
              }
              auto machine = std::make_shared<O2CalibrationStateMachine>(sensorManager, calibrationDb, timing);
              // The same store the restorer works through, which is how settings left by a lost
              // run are found again.
              machine->keepSavedSettingsIn(store);
              return machine;
          }),
      settingsDb(std::move(settingsDb)),
      sensorManager(sensorManager),
      savedSettings(store) {
    leftResults = std::make_unique<sensor::LeftCalibrationResults>(
        keptResults, this->calibrationDb,
        [sensorManager](cal::CalibrationResult& result) {
            // Asks the sensor itself whether it holds the result, through the sensor manager
            // captured by value.
            return RalvikCalibrationStateMachine::sensorHolds(*sensorManager, result);
        },
        "O2CalibrationManager");
    leftResults->follow(
        mutex, [this](const CalibrationResult& kept) { return probeRunKeeps(kept); }, onCalibrationResultAdded,
        [this](const CalibrationResult& kept) { return probeRunRetriesWriteOf(kept); });
    // Created last, since its thread starts a pass at once and may call both callbacks, which use
    // this manager. The first one makes it leave alone a sensor whose record the current run
    // answers for.
    restorer = std::make_unique<KeptSettingsRestorer>(
        savedSettings, this->sensorManager, this->calibrationDb,
        [this](const std::string& sensorId) { return currentMachine()->keepsSavedSettingsOf(sensorId); },
        [this](const std::string& sensorId) {
            // A listener is optional, and calling an unset callback on the restorer's thread would
            // throw.
            if (onCalibrationResultAdded) onCalibrationResultAdded(sensorId);
        });
}

O2CalibrationManager::~O2CalibrationManager() {
    // Joins the restorer's thread while the manager is still whole; its callbacks capture this and
    // would otherwise reach members already destroyed. The passes of leftResults are stopped here
    // for the same reason.
    restorer.reset();
    leftResults->stopPasses();
}

// Takes no lock itself; the mutex is handed to follow() together with this callback.
bool O2CalibrationManager::probeRunKeeps(const CalibrationResult& kept) const {
    const auto probeRun = std::dynamic_pointer_cast<RalvikCalibrationStateMachine>(stateMachine);
    // The cast gives null for an optical calibration, a check or no machine at all, and the answer
    // is then false.
    return probeRun && probeRun->keeps(kept);
}

bool O2CalibrationManager::probeRunRetriesWriteOf(const CalibrationResult& kept) const {
    const auto probeRun = std::dynamic_pointer_cast<RalvikCalibrationStateMachine>(stateMachine);
    // False for the other kinds of run too, as in probeRunKeeps.
    return probeRun && probeRun->retriesWriteOf(kept);
}

void O2CalibrationManager::InitializeO2Calibration(const O2Kind::InitRequest& request, O2Kind::InitResponse& response) {
    // Matches the last branch of the factory: only the optical calibration is given the saved
    // settings store.
    const bool keepsSettings = !request.bod_calibration() && !request.lyrcheck();
    for (int attempt = 1;; ++attempt) {
        // Whoever has the sensor's kept record in hand (the restorer, asking the sensor manager)
        // is waited for here, without the lock every call of the service takes.
        if (keepsSettings) savedSettings->claim(request.sensorid());
        // The claim above is a temporary that ends with its own statement, so the restorer can
        // take the sensor again before the run starts. That is why a refused start is repeated.
        initialize(request, response);
        // Refusals at the first and second attempt are cleared and tried again. The third leaves
        // the loop before Clear, so its refusal stays in the response.
        if (attempt == kClaimAttempts || !currentMachine()->refusedWhileClaimed()) break;
        response.Clear();
    }
    const auto machine = currentMachine();
    const std::string& refusal = machine->initializationRefusal();
    if (refusal.empty()) return;
    // The machine's status and text travel packed in the extended status, so that the client gets
    // the reason and not just a failed request.
    cal::CalibRequestStatus reason;
    reason.set_status(machine->getContext()->getStatus());
    reason.set_text(refusal);
    response.mutable_status()->set_successfull(false);
    response.mutable_status()->mutable_extended_status()->PackFrom(reason);
}

void O2CalibrationManager::GetO2CalibrationSetting(o2pb::O2CalibrationSettingResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    settingsDb->GetO2CalibrationSetting(&response);
}

void O2CalibrationManager::GetAllVersionsOfO2CalibrationSetting(UniqueIDListResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    settingsDb->GetAllVersionsOfO2CalibrationSetting(&response);
}

void O2CalibrationManager::GetASpecificVersionOfO2CalibrationSetting(const UniqueID& request,
                                                                     o2pb::O2CalibrationSettingResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    settingsDb->GetASpecificVersionOfO2CalibrationSetting(request, &response);
}

void O2CalibrationManager::UpdateO2CalibrationSetting(const o2pb::O2CalibrationSetting& request,
                                                      CreateUpateResponse& response) {
    // Held from the count to the write, so that two updates through this manager cannot both count
    // 4 versions and both write version 5.
    std::lock_guard<std::mutex> guard(mutex);
    // The right is checked for the user the request's header names as editor, and the check is
    // given the response's status to fill.
    if (!calib::actingUserMay(*actingUser, request.header().editedbyuseruuid(), constants::PERMISSION_CAL_SETTINGS_NAME,
                              *response.mutable_status())) {
        return;
    }
    const auto count = settingsDb->GetO2CalibrationSettingVersionCount();
    // Empty means the count failed, which is not the same as zero: with no version stored yet, the
    // count is 0 and the first version becomes 1.
    if (!count) {
        logging::logWarning() << "Unable to generate a new version number of o2 calibration setting.";
        dblayer::setStatusError(response.mutable_status(), "Unable to generate a new version number of o2 calibration setting.",
                                500, "");
        return;
    }
    // Copied because the version and the edit time are set here, replacing whatever the client
    // sent in those fields.
    o2pb::O2CalibrationSetting setting = request;
    setting.mutable_header()->set_version(std::to_string(*count + 1));
    setting.mutable_header()->set_editedatts(calib::currentTimeText());
    settingsDb->UpdateO2CalibrationSetting(setting, &response, QUuid::createUuid());
}

void O2CalibrationManager::GetUnrestoredO2SensorSettings(UnrestoredO2SensorSettingsResponse& response) const {
    // Read without claims, so a record may go between the listing and the load; it then no longer
    // loads as a record and is skipped.
    for (const std::string& id : savedSettings->sensors()) {
        const auto loaded = savedSettings->load(id);
        if (loaded.found != SavedRuntimeSettingsStore::Found::Record || !isUnrestoredMark(loaded.record)) continue;
        auto& sensor = *response.add_sensors();
        sensor.set_sensor_id(id);
        *sensor.mutable_reason() = loaded.record.unrestored();
        // These values come from the mark, as they were when it was written; the sensor is not
        // asked here.
        sensor.set_slope_adjust(loaded.record.settings().slope());
        sensor.set_t90(loaded.record.settings().t90());
        sensor.set_cap_serial(loaded.record.settings().cap_serial());
    }
    // An empty list is a success too: no sensor is marked.
    response.mutable_status()->set_successfull(true);
}

void O2CalibrationManager::ConfirmO2SensorSettings(const O2SensorSettingsConfirmation& request, RequestStatus& response) {
    // Held until the return, so that the record tested is the one removed and the restorer does
    // not settle this sensor in between.
    const auto claim = savedSettings->claim(request.sensor_id());
    const auto loaded = savedSettings->load(request.sensor_id());
    // Only a mark is removed; a kept record still waiting to be settled stays. Confirming a sensor
    // without a mark, or confirming twice, changes nothing and still succeeds.
    if (loaded.found == SavedRuntimeSettingsStore::Found::Record && isUnrestoredMark(loaded.record)) {
        logging::logWarning() << "O2CalibrationManager: the settings of " << request.sensor_id()
                              << " (slope adjustment " << loaded.record.settings().slope() << ", t90 "
                              << loaded.record.settings().t90() << " s) are confirmed as its own.";
        // Drops the mark only; nothing is written to the sensor, which keeps the settings it has.
        savedSettings->remove(request.sensor_id());
    }
    response.set_successfull(true);
}

void O2CalibrationManager::addStatusDetails(const O2CalibrationStateMachine& machine,
                                            o2pb::O2CalibrationStatusResponse& response) const {
    const auto run = machine.getContext();
    // Each pointer is fetched once, so the object tested below is also the one read, even if the
    // run is given new settings meanwhile.
    const auto settings = run->getRuntimeSettings();
    const auto bodSettings = run->getBodRuntimeSettings();
    // Optical settings come first, then the probe's; a run that has read neither yet reports
    // Unknown.
    response.set_sensor_cap_serial(settings ? settings->capSerial : bodSettings ? bodSettings->capSerial : "Unknown");
}

}  // namespace korvane::o2cal
