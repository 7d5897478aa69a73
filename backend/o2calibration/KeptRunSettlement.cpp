#include "KeptRunSettlement.h"

#include "dblayer/DbCalibrationManagement.h"
#include "logging/Logger.h"
#include "sensors/SensorConversions.h"
#include "sensors/VexSensors.h"

#include "dto/CalibrationRecords.h"
#include "dto/RuntimeRecords.h"
#include "dto/SensorManagerRecords.h"

#include "korvane_datastructures_o2calibration.pb.h"

#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeParser.h>
#include <Poco/Timestamp.h>

#include <optional>
#include <sstream>

namespace korvane::o2cal {

namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;
namespace o2pb = proto::korvane::ds::o2cal;

namespace {

constexpr double kMinSlopeAdjust = 0.90;
constexpr double kMaxSlopeAdjust = 1.10;
constexpr double kMaxT90 = 300.0;
constexpr const char* kNotRestored = "The settings a cut calibration left for the sensor were not restored: ";

std::optional<Poco::Timestamp> instantOf(const std::string& text) {
    Poco::DateTime time;
    int zone = 0;
    if (!Poco::DateTimeParser::tryParse(Poco::DateTimeFormat::ISO8601_FRAC_FORMAT, text, time, zone)) return std::nullopt;
    time.makeUTC(zone);
    return time.timestamp();
}

Settlement dropped(kept::Unrestored::Cause cause, std::string notice, const dto::LyrRuntimeSettingsDto& now) {
    Settlement settled{Settlement::Outcome::Dropped, std::move(notice)};
    settled.cause = cause;
    settled.sensorNow = vex::toLyrSensorRuntimeSettings(now);
    return settled;
}

enum class Taken { Yes, No, OtherSince, Unknown };

// Whether the sensor's newest calibration is the run's result.
Taken resultTaken(vex::VexLyrSensor& sensor, const KeptO2Calibration& record,
                  const proto::korvane::ds::measurement::vex::LyrCalibrationDetails& details,
                  const std::string& newest) {
    if (!record.result().sensor_calibration_internal_id().empty()) {
        return newest == record.result().sensor_calibration_internal_id() ? Taken::Yes : Taken::OtherSince;
    }
    if (newest.empty() || (record.has_calibration_in_force() && newest == record.calibration_in_force())) return Taken::No;
    dto::LyrCalibrationDetailsDto read;
    if (sensor.FetchLyrCalibrationDetails(newest, read) != vex::VexApiStatus::kSuccess) return Taken::Unknown;
    const auto readAt = instantOf(read.completedAt);
    const auto keptAt = instantOf(details.ts());
    const bool sameTime = !readAt || !keptAt || readAt->epochTime() == keptAt->epochTime();
    const bool same = sameTime && read.capSerial == details.sensor_cap_serial() &&
                      static_cast<float>(read.dSlopeAdjust) == static_cast<float>(details.slope());
    return same ? Taken::Yes : Taken::OtherSince;
}

// The result the sensor took into the history (unless it is there), its settings after it.
Settlement completeTaken(vex::VexLyrSensor& sensor, const KeptO2Calibration& record,
                         const dto::LyrRuntimeSettingsDto& now, const std::string& calId,
                         dblayer::DbCalibrationManagement* results,
                         const std::function<void(const std::string&)>& onStored) {
    proto::korvane::ds::calibration::CalibrationResult result = record.result();
    o2pb::LyrCalibrationResult info;
    result.calib_data().UnpackTo(&info);
    auto& details = *info.mutable_lyr_calibration_details();
    if (now.capSerial != details.sensor_cap_serial()) {
        return dropped(kept::Unrestored::OTHER_CAP,
                       "A calibration cut during its transfer was not stored: the sensor's cap was changed since.", now);
    }
    dto::LyrRuntimeSettingsDto calibrated = vex::toLyrRuntimeSettingsDto(record.settings());
    calibrated.slopeAdjust = details.slope();
    if (sensor.SetLyrRuntimeSettings(calibrated) != vex::VexApiStatus::kSuccess || !results) return {};
    result.set_sensor_calibration_internal_id(calId);
    details.set_calid(calId);
    result.mutable_calib_data()->PackFrom(info);
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(result.header().itemuuid());
    proto::korvane::ds::calibration::CalibrationResult stored;
    proto::korvane::ds::status::RequestStatus found;
    results->GetASpecificCalibrationResult(id, &stored, &found);
    if (!found.successfull()) {
        proto::korvane::ds::status::RequestStatus added;
        results->AddNewCalibrationResult(result, &added);
        if (!added.successfull()) return {};
        if (onStored) onStored(result.device_id());
    }
    return {Settlement::Outcome::Stored,
            "The calibration cut during its transfer is stored: the sensor had taken it."};
}

// The kept settings back, when they fit the sensor now.
Settlement restoreKept(vex::VexLyrSensor& sensor, const KeptO2Calibration& record, const dto::LyrRuntimeSettingsDto& now,
                       const std::string& newest) {
    const dto::LyrRuntimeSettingsDto kept = vex::toLyrRuntimeSettingsDto(record.settings());
    if (now.capSerial != kept.capSerial) {
        // A sensor that withholds its cap (a new one being read) is asked again later.
        if (now.capSerial.empty()) return {};
        return dropped(kept::Unrestored::OTHER_CAP,
                       kNotRestored + ("they were kept for cap \"" + kept.capSerial + "\", the sensor has cap \"" +
                                       now.capSerial + "\"."),
                       now);
    }
    if (const std::string why = outOfSensorRange(kept); !why.empty()) {
        return dropped(kept::Unrestored::OUT_OF_RANGE, kNotRestored + why, now);
    }
    if (record.has_calibration_in_force() && newest != record.calibration_in_force()) {
        return dropped(kept::Unrestored::CALIBRATED_SINCE, kNotRestored + std::string("the sensor was calibrated since."),
                       now);
    }
    if (sensor.SetLyrRuntimeSettings(kept) != vex::VexApiStatus::kSuccess) return {Settlement::Outcome::WriteRefused, ""};
    std::ostringstream notice;
    notice << "The settings a cut calibration changed are restored (slope adjustment "
           << kept.slopeAdjust << ", t90 " << kept.t90 << " s).";
    return {Settlement::Outcome::Restored, notice.str()};
}

}  // namespace

std::string outOfSensorRange(const dto::LyrRuntimeSettingsDto& settings) {
    std::ostringstream why;
    if (!(settings.slopeAdjust >= kMinSlopeAdjust && settings.slopeAdjust <= kMaxSlopeAdjust)) {
        why << "the slope adjustment " << settings.slopeAdjust << " lies outside " << kMinSlopeAdjust << " to "
            << kMaxSlopeAdjust << ".";
    } else if (!(settings.t90 > 0.0 && settings.t90 <= kMaxT90)) {
        why << "the t90 of " << settings.t90 << " s lies outside 0 to " << kMaxT90 << " s.";
    }
    return why.str();
}

Settlement settleKeptRun(vex::VexLyrSensor& sensor, const KeptO2Calibration& record,
                         dblayer::DbCalibrationManagement* results,
                         const std::function<void(const std::string&)>& onStored) {
    dto::LyrRuntimeSettingsDto now;
    dto::CalibrationListDto list;
    if (sensor.FetchLyrRuntimeSettings(now) != vex::VexApiStatus::kSuccess ||
        sensor.FetchCalibrationList(list) != vex::VexApiStatus::kSuccess) {
        return {};
    }
    const std::string newest = list.payload.empty() ? std::string() : list.payload.front();
    if (record.has_result()) {
        o2pb::LyrCalibrationResult info;
        record.result().calib_data().UnpackTo(&info);
        switch (resultTaken(sensor, record, info.lyr_calibration_details(), newest)) {
            case Taken::Yes: return completeTaken(sensor, record, now, newest, results, onStored);
            case Taken::Unknown: return {};
            case Taken::OtherSince:
                return dropped(kept::Unrestored::CALIBRATED_SINCE,
                               kNotRestored + std::string("the sensor was calibrated since."), now);
            case Taken::No: break;
        }
    }
    return restoreKept(sensor, record, now, newest);
}

}  // namespace korvane::o2cal
