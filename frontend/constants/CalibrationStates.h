#pragma once

#include <QString>

// The state names that a calibration execution controller publishes in its `state` property.
// Each calibration kind has its own set; the sets hold equal texts but are separate objects.
namespace korvane::frontend::constants {

// PH calibration.
namespace ph_calibration {

inline const QString STATE_IDLE = QStringLiteral("STATE_IDLE");
inline const QString STATE_INITIALIZED = QStringLiteral("STATE_INITIALIZED");
inline const QString STATE_STEP_IN_PROGRESS = QStringLiteral("STATE_STEP_IN_PROGRESS");
inline const QString STATE_STEP_FAILED = QStringLiteral("STATE_STEP_FAILED");
inline const QString STATE_STEP_COMPLETED = QStringLiteral("STATE_STEP_COMPLETED");
inline const QString STATE_SUCCEEDED = QStringLiteral("STATE_SUCCEEDED");
inline const QString STATE_FAILED = QStringLiteral("STATE_FAILED");
inline const QString STATE_CANCELLED = QStringLiteral("STATE_CANCELLED");
inline const QString STATE_INTERNAL_COMMUNICATION_ERROR = QStringLiteral("STATE_INTERNAL_COMMUNICATION_ERROR");

}  // namespace ph_calibration

// Oxygen and BOD-probe calibration.
namespace o2_calibration {

inline const QString STATE_IDLE = QStringLiteral("STATE_IDLE");
inline const QString STATE_INITIALIZED = QStringLiteral("STATE_INITIALIZED");
inline const QString STATE_STEP_IN_PROGRESS = QStringLiteral("STATE_STEP_IN_PROGRESS");
inline const QString STATE_STEP_FAILED = QStringLiteral("STATE_STEP_FAILED");
inline const QString STATE_STEP_COMPLETED = QStringLiteral("STATE_STEP_COMPLETED");
inline const QString STATE_SUCCEEDED = QStringLiteral("STATE_SUCCEEDED");
inline const QString STATE_FAILED = QStringLiteral("STATE_FAILED");
inline const QString STATE_CANCELLED = QStringLiteral("STATE_CANCELLED");
inline const QString STATE_INTERNAL_COMMUNICATION_ERROR = QStringLiteral("STATE_INTERNAL_COMMUNICATION_ERROR");

}  // namespace o2_calibration

// Conductivity calibration.
namespace cond_calibration {

inline const QString STATE_IDLE = QStringLiteral("STATE_IDLE");
inline const QString STATE_INITIALIZED = QStringLiteral("STATE_INITIALIZED");
inline const QString STATE_STEP_IN_PROGRESS = QStringLiteral("STATE_STEP_IN_PROGRESS");
inline const QString STATE_STEP_FAILED = QStringLiteral("STATE_STEP_FAILED");
inline const QString STATE_STEP_COMPLETED = QStringLiteral("STATE_STEP_COMPLETED");
inline const QString STATE_SUCCEEDED = QStringLiteral("STATE_SUCCEEDED");
inline const QString STATE_FAILED = QStringLiteral("STATE_FAILED");
inline const QString STATE_CANCELLED = QStringLiteral("STATE_CANCELLED");
inline const QString STATE_INTERNAL_COMMUNICATION_ERROR = QStringLiteral("STATE_INTERNAL_COMMUNICATION_ERROR");

}  // namespace cond_calibration

// Turbidity calibration.
namespace turb_calibration {

inline const QString STATE_IDLE = QStringLiteral("STATE_IDLE");
inline const QString STATE_INITIALIZED = QStringLiteral("STATE_INITIALIZED");
inline const QString STATE_STEP_IN_PROGRESS = QStringLiteral("STATE_STEP_IN_PROGRESS");
inline const QString STATE_STEP_FAILED = QStringLiteral("STATE_STEP_FAILED");
inline const QString STATE_STEP_COMPLETED = QStringLiteral("STATE_STEP_COMPLETED");
inline const QString STATE_SUCCEEDED = QStringLiteral("STATE_SUCCEEDED");
inline const QString STATE_FAILED = QStringLiteral("STATE_FAILED");
inline const QString STATE_CANCELLED = QStringLiteral("STATE_CANCELLED");
inline const QString STATE_INTERNAL_COMMUNICATION_ERROR = QStringLiteral("STATE_INTERNAL_COMMUNICATION_ERROR");

}  // namespace turb_calibration

}  // namespace korvane::frontend::constants
