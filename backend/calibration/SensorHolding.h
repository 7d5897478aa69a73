#pragma once

namespace korvane::calib {

// Where a sensor's records hold a run's own: kHeld, its calibration in force; kTaken, taken but a
// record made elsewhere is in force now; kNotHeld, the sensor shows others only; kUnknown, not
// known yet (a read that failed, an answer that may mean a lost sensor).
enum class SensorHolding { kHeld, kTaken, kNotHeld, kUnknown };

}  // namespace korvane::calib
