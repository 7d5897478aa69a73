#pragma once

#include <chrono>

namespace korvane::calib {

// Where a sensor's records hold a run's own: kHeld, its calibration in force; kTaken, taken but a
// record made elsewhere is in force now; kNotHeld, the sensor shows others only; kUnknown, not
// known yet (a read that failed, an answer that may mean a lost sensor).
enum class SensorHolding { kHeld, kTaken, kNotHeld, kUnknown };

// The deadline of a record write, counted from just before its result is kept: the write names
// it to the sensor manager, which applies no write after it, and the client gives the exchange
// up by then. Until then a list without the record is not known yet (the run's write unanswered,
// or a kept result's); a list read after it shows whether the write landed. The sensor-manager
// client's time-out for every exchange is the same.
constexpr std::chrono::seconds kRecordLandingTime{10};

}  // namespace korvane::calib
