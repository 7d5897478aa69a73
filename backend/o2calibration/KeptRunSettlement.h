#pragma once

#include "o2calibration/SavedRuntimeSettingsStore.h"

#include <functional>
#include <string>

namespace korvane::core::lib::measurement::vex {
class VexLyrSensor;
}
namespace korvane::dblayer {
class DbCalibrationManagement;
}
namespace korvane::tessaro::vex::dto {
struct LyrRuntimeSettingsDto;
}

namespace korvane::o2cal {

// Whether the sensor manager withholds the sensor's cap (a sensor just found, a new cap being
// read): its settings then name no cap, which is not known yet and never another cap.
bool capWithheld(const tessaro::vex::dto::LyrRuntimeSettingsDto& settings);

// What settling a sensor's kept record came to, and what the user is told of it.
struct Settlement {
    enum class Outcome {
        Restored,      // the kept settings are back on the sensor
        Stored,        // the sensor had taken the run's result: the history holds it, the settings follow the one in force
        Dropped,       // the record does not fit the sensor now: nothing written
        Unreachable,   // the sensor or the database could not be asked or written: later again
        WriteRefused,  // the record fits, but the sensor refused the settings
    };
    Outcome outcome = Outcome::Unreachable;
    std::string notice;
    // Dropped: why, and the settings the sensor has.
    kept::Unrestored::Cause cause = kept::Unrestored::UNREADABLE;
    proto::korvane::ds::measurement::vex::LyrSensorRuntimeSettings sensorNow;
    // Unreachable: a write was refused as the sensor's settings changed since they were read.
    bool readAgain = false;

    // The record has served: it can go.
    bool done() const { return outcome == Outcome::Restored || outcome == Outcome::Stored || outcome == Outcome::Dropped; }
};

// Why settings lie outside what the sensor works with (slope adjustment 0.90 to 1.10, as a valid
// calibration gives, t90 above 0 up to 300 s); empty when within.
std::string outOfSensorRange(const tessaro::vex::dto::LyrRuntimeSettingsDto& settings);

// Makes the sensor, its runtime settings and the stored results agree after a run that kept
// this record and did not end it. Once the sensor was calibrated since the record was kept, the
// run's own record is looked for among its records by what the run wrote (findOwnLyrRecord). A
// result the sensor took is stored once under that record's id, with the kept settings and the
// result's slope adjustment when it is in force, or the slope adjustment of the calibration made
// elsewhere that is in force since; with another cap fitted since, it is stored all the same and
// the settings are left as they are (Dropped, OTHER_CAP). One the sensor did not take leaves the kept settings with the
// slope adjustment of the calibration in force. Otherwise, when the record notes what its run
// wrote, only the values the sensor still holds of those go back (writeBackOf: never a slope
// adjustment onto another cap, nothing someone set since); a record of an earlier release puts
// the kept settings back when they fit: the same cap, values within the sensor's ranges, and the
// calibration in force when they were kept still in force. results may be null (nothing stored:
// a taken result stays Unreachable); onStored is called with the sensor id after a store. What
// became of a kept result (stored, with whether a calibration made elsewhere is in force, or not
// taken) is recorded in fates (when given) before the settlement is done; a fate that could not
// be recorded leaves it Unreachable, so that it is settled again. Every write is decided on the
// settings read and lands only while the sensor still holds them; a refused one is read and
// decided anew (kWriteBackDecisions times at most, then Unreachable). cut: the notice speaks of a
// cut run (settled after it); otherwise of the run that settles it at its own end.
Settlement settleKeptRun(core::lib::measurement::vex::VexLyrSensor& sensor, const KeptO2Calibration& record,
                         dblayer::DbCalibrationManagement* results,
                         const std::function<void(const std::string&)>& onStored,
                         SavedRuntimeSettingsStore* fates, bool cut = true);

}  // namespace korvane::o2cal
