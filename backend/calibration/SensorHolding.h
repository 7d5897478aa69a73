#pragma once

#include <chrono>

namespace korvane::calib {

// Where a sensor's records hold a run's own: kHeld, its calibration in force; kTaken, taken but a
// record made elsewhere is in force now; kNotHeld, the sensor shows others only; kUnknown, not
// known yet (a read that failed, an answer that may mean a lost sensor).
enum class SensorHolding { kHeld, kTaken, kNotHeld, kUnknown };

// How long after a record write was sent the sensor may still take it (a write whose answer
// never came: the sensor manager may apply it after the client's deadline). Until then a list
// without the record is not known yet.
constexpr std::chrono::seconds kRecordLandingTime{60};

}  // namespace korvane::calib
