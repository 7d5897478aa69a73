#pragma once

#include <QString>

// The state names that a calibration execution controller publishes in its `state` property.
// Each calibration kind has its own set; the sets hold equal texts but are separate objects.

// The nine names, each text equal to its name, declared in the scope it is expanded in.
#define KORVANE_CALIBRATION_STATE_NAMES                                                                     \
    inline const QString STATE_IDLE = QStringLiteral("STATE_IDLE");                                         \
    inline const QString STATE_INITIALIZED = QStringLiteral("STATE_INITIALIZED");                           \
    inline const QString STATE_STEP_IN_PROGRESS = QStringLiteral("STATE_STEP_IN_PROGRESS");                 \
    inline const QString STATE_STEP_FAILED = QStringLiteral("STATE_STEP_FAILED");                           \
    inline const QString STATE_STEP_COMPLETED = QStringLiteral("STATE_STEP_COMPLETED");                     \
    inline const QString STATE_SUCCEEDED = QStringLiteral("STATE_SUCCEEDED");                               \
    inline const QString STATE_FAILED = QStringLiteral("STATE_FAILED");                                     \
    inline const QString STATE_CANCELLED = QStringLiteral("STATE_CANCELLED");                               \
    inline const QString STATE_INTERNAL_COMMUNICATION_ERROR = QStringLiteral("STATE_INTERNAL_COMMUNICATION_ERROR");

namespace korvane::frontend::constants {

namespace ph_calibration {
KORVANE_CALIBRATION_STATE_NAMES
}  // namespace ph_calibration

// Oxygen and BOD-probe calibration.
namespace o2_calibration {
KORVANE_CALIBRATION_STATE_NAMES
}  // namespace o2_calibration

namespace cond_calibration {
KORVANE_CALIBRATION_STATE_NAMES
}  // namespace cond_calibration

namespace turb_calibration {
KORVANE_CALIBRATION_STATE_NAMES
}  // namespace turb_calibration

}  // namespace korvane::frontend::constants

#undef KORVANE_CALIBRATION_STATE_NAMES
