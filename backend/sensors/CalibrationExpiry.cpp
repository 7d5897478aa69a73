/*
 * Packs plain calibration values into a summary message and leaves the expiry decision to the
 * shared event rule, after logging a completion time that cannot be parsed.
 */
#include "sensors/CalibrationExpiry.h"

#include <Poco/Timestamp.h>

#include "helpers/SensorEventRules.h"
#include "logging/Logger.h"

namespace korvane::sensor {

bool isCalibrationExpired(const std::string& completedAt, int32_t intervalDays, bool intervalActive, bool valid,
                          bool onDefault, int64_t nowNanoseconds) {
    // The time is parsed only where it can matter. An empty one skips the check and goes on to the
    // rule.
    if (intervalActive && valid && !onDefault && !completedAt.empty()) {
        if (!korvane::vex::parseCalibrationCompletion(completedAt)) {
            logging::logError() << "isCalibrationExpired: cannot parse '" << completedAt
                                << "': not an ISO 8601 date and time with zone designator";
            return false;
        }
    }
    proto::korvane::ds::sensorevents::CalibrationSummary summary;
    summary.set_completed_at(completedAt);
    summary.set_interval_days(intervalDays);
    summary.set_interval_active(intervalActive);
    summary.set_valid(valid);
    summary.set_on_default(onDefault);
    // Poco timestamps count microseconds: 1,500,000,000 ns becomes 1,500,000, which is 1.5 s after
    // the epoch.
    return korvane::vex::isCalibrationExpired(summary, Poco::Timestamp(nowNanoseconds / 1000));
}

}  // namespace korvane::sensor
