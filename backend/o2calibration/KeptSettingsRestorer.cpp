/*
 * Runs one background thread that goes through the kept records about once a second and settles
 * each through settleKeptRun, replaces it with a mark for the user, or puts it off. Each sensor is
 * claimed in the store before its ownership is asked and its record loaded, so a run that took the
 * sensor since the listing is noticed. The pauses in retryAt are used by that thread alone and
 * need no lock; wakeMutex guards only the stopping flag.
 */
#include "KeptSettingsRestorer.h"

#include "o2calibration/KeptRunSettlement.h"
#include "o2calibration/UnrestoredSettings.h"

#include "dto/RuntimeRecords.h"
#include "sensors/SensorConversions.h"

#include "dblayer/DbCalibrationManagement.h"
#include "logging/Logger.h"
#include "sensors/VexSensorManager.h"
#include "sensors/VexSensors.h"

namespace korvane::o2cal {

namespace vex = core::lib::measurement::vex;

KeptSettingsRestorer::KeptSettingsRestorer(std::shared_ptr<SavedRuntimeSettingsStore> store,
                                           std::shared_ptr<vex::VexSensorManager> sensors,
                                           std::shared_ptr<dblayer::DbCalibrationManagement> results, Owned owned,
                                           std::function<void(const std::string&)> onStored,
                                           std::chrono::milliseconds retryPause)
    : store(std::move(store)),
      sensors(std::move(sensors)),
      results(std::move(results)),
      owned(std::move(owned)),
      onStored(std::move(onStored)),
      retryPause(retryPause) {
    // Started in the body, when the mutex, the condition variable and the stopping flag that the
    // thread uses have been constructed.
    thread = std::thread([this] { loop(); });
}

KeptSettingsRestorer::~KeptSettingsRestorer() {
    {
        std::lock_guard<std::mutex> guard(wakeMutex);
        // Set under the mutex: the loop tests the flag and falls asleep holding it, so the
        // notification cannot slip in between and be missed.
        stopping = true;
    }
    wake.notify_all();
    // A pass under way is finished first, so this can last as long as its sensor and database
    // requests.
    if (thread.joinable()) thread.join();
}

void KeptSettingsRestorer::loop() {
    std::unique_lock<std::mutex> wait(wakeMutex);
    while (!stopping) {
        // Released during the pass, so that the destructor can set the flag while a slow sensor is
        // being asked.
        wait.unlock();
        pass();
        wait.lock();
        // The flag is tested before sleeping: a stop set during the pass ends the loop without
        // waiting out the second.
        wake.wait_for(wait, std::chrono::seconds(1), [this] { return stopping; });
    }
}

void KeptSettingsRestorer::pass() {
    store->removeStaleTemporaries();
    for (const std::string& id : store->sensors()) {
        const auto pause = retryAt.find(id);
        // With a pause of 15 s, a record put off at 0 s is skipped until 15 s, while the other
        // sensors are still served at each pass.
        if (pause != retryAt.end() && std::chrono::steady_clock::now() < pause->second) continue;
        settle(id);
    }
}

void KeptSettingsRestorer::settle(const std::string& id) {
    const auto claim = store->claim(id);
    if (owned(id)) return;
    const auto loaded = store->load(id);
    // Gone since the sensors were listed (a run ended under the claim and settled it): nothing to settle.
    if (loaded.found == SavedRuntimeSettingsStore::Found::Nothing) {
        // Without this, a new record for the same sensor would inherit the old pause and its first
        // failure would not be logged.
        retryAt.erase(id);
        return;
    }
    // What stands at the path is no record of ours: the next run on the sensor reports it.
    if (loaded.found == SavedRuntimeSettingsStore::Found::NotAFile) return;
    // A mark waits for the user.
    if (loaded.found == SavedRuntimeSettingsStore::Found::Record && isUnrestoredMark(loaded.record)) return;
    // A sensor not listed yet is looked for again at the next pass.
    const auto sensor = std::dynamic_pointer_cast<vex::VexLyrSensor>(sensors->GetSensor(id));
    if (!sensor) return;
    // Comes after the sensor lookup because the mark that replaces the record carries the settings
    // the sensor has now.
    if (loaded.found == SavedRuntimeSettingsStore::Found::Unreadable) {
        markUnreadable(*sensor, id, loaded.why);
        return;
    }
    const Settlement settled = settleKeptRun(*sensor, loaded.record, results.get(), onStored, store.get());
    // Handled before done(), which counts Dropped too: a dropped record has to become a mark, not
    // be removed.
    if (settled.outcome == Settlement::Outcome::Dropped) {
        mark(id, unrestoredMark(settled.cause, settled.notice, settled.sensorNow));
        return;
    }
    if (settled.done()) {
        logging::logWarning() << "KeptSettingsRestorer: " << id << ": " << settled.notice;
        // Told before the record goes: whoever finds it gone finds the notice.
        store->addNotice(id, settled.notice);
        store->remove(id);
        retryAt.erase(id);
        return;
    }
    // Unreachable and WriteRefused end here; the record stays in the store for the next try.
    later(id, settled.notice);
}

void KeptSettingsRestorer::markUnreadable(vex::VexLyrSensor& sensor, const std::string& id, const std::string& why) {
    tessaro::vex::dto::LyrRuntimeSettingsDto now;
    if (sensor.FetchLyrRuntimeSettings(now) != vex::VexApiStatus::kSuccess) {
        later(id, "");
        return;
    }
    // The mark's settings name the cap they are the sensor's on.
    if (capWithheld(now)) {
        later(id, "the sensor does not give its cap yet.");
        return;
    }
    mark(id, unrestoredMark(kept::Unrestored::UNREADABLE,
                            "The settings a cut calibration left for the sensor could not be read (" + why + ").",
                            vex::toLyrSensorRuntimeSettings(now)));
}

void KeptSettingsRestorer::mark(const std::string& id, const KeptO2Calibration& mark) {
    // An empty text means the mark is in place, and only then is the pause forgotten.
    if (const std::string failed = markUnrestored(*store, id, mark); !failed.empty()) {
        later(id, "the sensor's settings could not be marked as not restored: " + failed);
        return;
    }
    retryAt.erase(id);
}

void KeptSettingsRestorer::later(const std::string& id, const std::string& why) {
    // An entry outlives its pause, since pass() only compares the time. A sensor silent for an
    // hour is thus logged once and not about 240 times at 15 s each.
    if (retryAt.find(id) == retryAt.end()) {
        logging::logWarning() << "KeptSettingsRestorer: what a cut calibration left for " << id
                              << " is not settled: " << (why.empty() ? std::string("trying again.") : why);
    }
    retryAt[id] = std::chrono::steady_clock::now() + retryPause;
}

}  // namespace korvane::o2cal
