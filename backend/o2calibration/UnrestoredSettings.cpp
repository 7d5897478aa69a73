#include "UnrestoredSettings.h"

#include "logging/Logger.h"

#include "dto/RuntimeRecords.h"

#include <cmath>
#include <sstream>

namespace korvane::o2cal {

namespace dto = tessaro::vex::dto;

KeptO2Calibration unrestoredMark(kept::Unrestored::Cause cause, const std::string& why,
                                 const proto::korvane::ds::measurement::vex::LyrSensorRuntimeSettings& sensorNow) {
    KeptO2Calibration mark;
    *mark.mutable_settings() = sensorNow;
    mark.mutable_unrestored()->set_cause(cause);
    mark.mutable_unrestored()->set_why(why);
    return mark;
}

std::string markUnrestored(SavedRuntimeSettingsStore& store, const std::string& sensorId, const KeptO2Calibration& mark) {
    logging::logWarning() << "O2 calibration: " << sensorId << ": " << unrestoredText(mark);
    // The refused record is kept aside; the mark replaces it in one write. One that did not read
    // may have held a result the sensor took: it is replaced only once its fate says so.
    const bool unreadable = mark.unrestored().cause() == kept::Unrestored::UNREADABLE;
    if (const std::string failed = store.keepAside(sensorId, unreadable ? mark.unrestored().why() : std::string());
        !failed.empty()) {
        logging::logError() << "O2 calibration: " << sensorId << ": " << failed;
        if (unreadable) return failed;
    }
    return store.save(sensorId, mark);
}

bool settingsChangedSince(const KeptO2Calibration& mark, const dto::LyrRuntimeSettingsDto& now) {
    const auto& then = mark.settings();
    // The sensor's precision: four places of the slope adjustment, a tenth of a second.
    return now.capSerial != then.cap_serial() || std::fabs(now.slopeAdjust - then.slope()) > 5e-5 ||
           std::fabs(now.t90 - then.t90()) > 0.05;
}

std::string unrestoredText(const KeptO2Calibration& mark) {
    std::ostringstream text;
    text << mark.unrestored().why() << " The sensor now has slope adjustment " << mark.settings().slope() << " and t90 "
         << mark.settings().t90() << " s. Set them on the sensor's settings screen or confirm them, then start again.";
    return text.str();
}

}  // namespace korvane::o2cal
