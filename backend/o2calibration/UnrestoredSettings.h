#pragma once

#include "o2calibration/SavedRuntimeSettingsStore.h"

#include <string>

namespace korvane::tessaro::vex::dto {
struct LyrRuntimeSettingsDto;
}

namespace korvane::o2cal {

// A sensor whose kept settings could not be restored stays marked in the store until the user
// has set other settings on it or confirmed the ones it has: until then no run takes what the
// sensor has (possibly a cut run's step settings) as the sensor's own. Callers hold the store's
// claim of the sensor.

// The mark: why, and the settings the sensor has now.
KeptO2Calibration unrestoredMark(kept::Unrestored::Cause cause, const std::string& why,
                                 const proto::korvane::ds::measurement::vex::LyrSensorRuntimeSettings& sensorNow);
// Keeps the refused record aside and replaces it by the mark, in one write; a record that did not
// read (cause UNREADABLE) only once its SET_ASIDE fate is recorded. Empty once durable; otherwise
// why it failed.
std::string markUnrestored(SavedRuntimeSettingsStore& store, const std::string& sensorId, const KeptO2Calibration& mark);

inline bool isUnrestoredMark(const KeptO2Calibration& record) { return record.has_unrestored(); }

// Whether the sensor's settings now differ from those it had when it was marked (the user set
// them on the sensor's settings screen, or fitted another cap).
bool settingsChangedSince(const KeptO2Calibration& mark, const tessaro::vex::dto::LyrRuntimeSettingsDto& now);

// What the user is told of the mark: why, the values the sensor has, what to do.
std::string unrestoredText(const KeptO2Calibration& mark);

}  // namespace korvane::o2cal
