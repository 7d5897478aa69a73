#pragma once

namespace korvane::constants {

// The hour of the instrument's local clock at which the scheduled system export launches.
inline constexpr int SCHEDULED_EXPORT_LAUNCH_HOUR = 2;

}  // namespace korvane::constants
