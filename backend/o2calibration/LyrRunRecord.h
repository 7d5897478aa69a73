#pragma once

#include "calibration/SensorHolding.h"
#include "sensorclient/VexApiStatus.h"

#include <optional>
#include <string>

namespace korvane::core::lib::measurement::vex {
class VexLyrSensor;
}
namespace korvane::tessaro::vex::dto {
struct LyrRuntimeSettingsDto;
}
namespace proto::korvane::ds::measurement::vex {
class LyrCalibrationDetails;
}

namespace korvane::o2cal {

// Where the sensor's records hold an oxygen run's, known by what the run wrote into it: its
// user, its time to the second, its slope adjustment to the sensor's precision (which the sensor
// keeps for a valid calibration only) and its cap.
// kHeld when it is the newest, kTaken behind another, kNotHeld when the list shows neither,
// kUnknown when a read failed (failed then takes its code); calId names it when found.
calib::SensorHolding findOwnLyrRecord(core::lib::measurement::vex::VexLyrSensor& sensor,
                                      const proto::korvane::ds::measurement::vex::LyrCalibrationDetails& run,
                                      std::string& calId,
                                      core::lib::measurement::vex::VexApiStatus* failed = nullptr);

// The settings with the slope adjustment of the sensor's calibration in force (its newest
// record; 1.0 for a return to the default, an invalid one, one of another cap or none at all);
// empty when a read failed.
std::optional<tessaro::vex::dto::LyrRuntimeSettingsDto> followingCalibrationInForce(
    core::lib::measurement::vex::VexLyrSensor& sensor, const tessaro::vex::dto::LyrRuntimeSettingsDto& settings);

}  // namespace korvane::o2cal
