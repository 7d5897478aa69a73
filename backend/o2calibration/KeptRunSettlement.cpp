#include "KeptRunSettlement.h"

#include "calibrationdata/LeftCalibrationResults.h"
#include "o2calibration/LyrRunRecord.h"
#include "o2calibration/RunSettingsWriteBack.h"

#include "dblayer/DbCalibrationManagement.h"
#include "logging/Logger.h"
#include "sensors/SensorConversions.h"
#include "sensors/VexSensors.h"

#include "dto/CalibrationRecords.h"
#include "dto/RuntimeRecords.h"
#include "dto/SensorManagerRecords.h"

#include "korvane_datastructures_o2calibration.pb.h"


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
// How the user is told of the run: cut (settled after it, by the restorer or the next run) or
// at its own end.
struct Words {
    std::string calibration;  // "The calibration cut during its transfer"
    std::string notRestored;  // "The settings … were not restored: "
    std::string changed;      // "The settings … changed"
};
Words wordsFor(bool cut) {
    if (cut) {
        return {"The calibration cut during its transfer", "The settings a cut calibration left for the sensor were not restored: ",
                "The settings a cut calibration changed"};
    }
    return {"The calibration", "The settings of before the calibration were not restored: ",
            "The settings the calibration changed"};
}

// settings written only while the sensor still holds now.
vex::VexApiStatus writeOnRead(vex::VexLyrSensor& sensor, const dto::LyrRuntimeSettingsDto& settings,
                              const dto::LyrRuntimeSettingsDto& now) {
    return sensor.SetLyrRuntimeSettings(heldOn(settings, now));
}

// A write that did not land: read again at once when the sensor's settings changed since.
Settlement notWritten(vex::VexApiStatus status, Settlement otherwise = {}) {
    if (status != vex::VexApiStatus::kChangedSinceRead) return otherwise;
    Settlement again;
    again.readAgain = true;
    return again;
}

Settlement dropped(kept::Unrestored::Cause cause, std::string notice, const dto::LyrRuntimeSettingsDto& now) {
    Settlement settled{Settlement::Outcome::Dropped, std::move(notice)};
    settled.cause = cause;
    settled.sensorNow = vex::toLyrSensorRuntimeSettings(now);
    return settled;
}

// The result the sensor took into the history (unless it is there), its settings after it.
// inForce: the run's record is the sensor's newest; otherwise the settings follow the one in force.
Settlement completeTaken(vex::VexLyrSensor& sensor, const KeptO2Calibration& record,
                         const dto::LyrRuntimeSettingsDto& now, const std::string& calId, bool inForce,
                         dblayer::DbCalibrationManagement* results,
                         const std::function<void(const std::string&)>& onStored, SavedRuntimeSettingsStore* fates,
                         const Words& words) {
    proto::korvane::ds::calibration::CalibrationResult result = record.result();
    o2pb::LyrCalibrationResult info;
    result.calib_data().UnpackTo(&info);
    auto& details = *info.mutable_lyr_calibration_details();
    // The sensor took the result whatever cap it has now; the kept settings go only onto their cap.
    // A sensor that withholds its cap (a new one being read) is asked again later.
    const bool otherCap = now.capSerial != details.sensor_cap_serial();
    if (otherCap && capWithheld(now)) return {};
    if (!results) return {};
    if (!otherCap) {
        std::optional<dto::LyrRuntimeSettingsDto> calibrated = vex::toLyrRuntimeSettingsDto(record.settings());
        if (inForce) {
            calibrated->slopeAdjust = details.slope();
        } else {
            calibrated = followingCalibrationInForce(sensor, *calibrated);
        }
        if (!calibrated) return {};
        if (const auto status = writeOnRead(sensor, *calibrated, now); status != vex::VexApiStatus::kSuccess)
            return notWritten(status);
    }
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
    if (fates && !fates->recordFate(result, sensor::KeptResultFates::Fate::STORED, !inForce)) return {};
    if (otherCap) {
        return dropped(kept::Unrestored::OTHER_CAP,
                       words.calibration + " is stored: the sensor had taken it. " +
                           (words.notRestored + ("they were kept for cap \"" + details.sensor_cap_serial() +
                                            "\", the sensor has cap \"" + now.capSerial + "\".")),
                       now);
    }
    if (!inForce) {
        return {Settlement::Outcome::Stored,
                words.calibration + " is stored: the sensor had taken it. The sensor now holds "
                "a calibration made elsewhere, and its settings follow that one."};
    }
    return {Settlement::Outcome::Stored,
            words.calibration + " is stored: the sensor had taken it."};
}

// Why kept settings cannot go onto the sensor as it is now (another cap, values out of range);
// empty when they can, Unreachable while the sensor withholds its cap.
std::optional<Settlement> unfit(const dto::LyrRuntimeSettingsDto& kept, const dto::LyrRuntimeSettingsDto& now,
                                const Words& words) {
    if (now.capSerial != kept.capSerial) {
        // A sensor that withholds its cap (a new one being read) is asked again later.
        if (capWithheld(now)) return Settlement{};
        return dropped(kept::Unrestored::OTHER_CAP,
                       words.notRestored + ("they were kept for cap \"" + kept.capSerial + "\", the sensor has cap \"" +
                                       now.capSerial + "\"."),
                       now);
    }
    if (const std::string why = outOfSensorRange(kept); !why.empty()) {
        return dropped(kept::Unrestored::OUT_OF_RANGE, words.notRestored + why, now);
    }
    return std::nullopt;
}

// The kept settings under the calibration made elsewhere that is in force instead of the run's:
// its slope adjustment with them.
Settlement followInForce(vex::VexLyrSensor& sensor, const KeptO2Calibration& record,
                         const dto::LyrRuntimeSettingsDto& now, const Words& words) {
    const auto following = followingCalibrationInForce(sensor, vex::toLyrRuntimeSettingsDto(record.settings()));
    if (!following) return {};
    if (auto refused = unfit(*following, now, words)) return *refused;
    // Refused: asked again, never the settings of before the run over the calibration in force.
    if (const auto status = writeOnRead(sensor, *following, now); status != vex::VexApiStatus::kSuccess)
        return notWritten(status);
    std::ostringstream notice;
    notice << words.calibration << " was not stored: the sensor now holds a calibration made "
              "elsewhere. Its settings follow that one (slope adjustment "
           << following->slopeAdjust << ", t90 " << following->t90 << " s).";
    return {Settlement::Outcome::Restored, notice.str()};
}

// The kept settings are back whole.
std::string restoredNotice(const dto::LyrRuntimeSettingsDto& kept, const Words& words) {
    std::ostringstream notice;
    notice << words.changed << " are restored (slope adjustment " << kept.slopeAdjust << ", t90 " << kept.t90 << " s).";
    return notice.str();
}

// What the cut run wrote back off the sensor, as far as the sensor still holds it: the kept values
// in place of the run's (never a slope adjustment onto a cap fitted since); what was set since
// stays.
Settlement putBackWritten(vex::VexLyrSensor& sensor, const KeptO2Calibration& record,
                          const dto::LyrRuntimeSettingsDto& kept, const dto::LyrRuntimeSettingsDto& now,
                          const Words& words) {
    // A sensor that withholds its cap (a new one being read) is asked again later.
    if (now.capSerial != kept.capSerial && capWithheld(now)) return {};
    if (const std::string why = outOfSensorRange(kept); !why.empty()) {
        return dropped(kept::Unrestored::OUT_OF_RANGE, words.notRestored + why, now);
    }
    const WriteBack back = writeBackOf(kept, record.written(), now);
    if (back.write) {
        if (const auto status = writeOnRead(sensor, back.settings, now); status != vex::VexApiStatus::kSuccess)
            return notWritten(status, {Settlement::Outcome::WriteRefused, ""});
    }
    if (back.write && back.settings.capSerial == kept.capSerial && back.settings.slopeAdjust == kept.slopeAdjust &&
        back.settings.t90 == kept.t90) {
        return {Settlement::Outcome::Restored, restoredNotice(kept, words)};
    }
    return {Settlement::Outcome::Restored,
            words.changed + (back.write ? " are restored where the sensor still held them. " : " are not written back. ") +
                back.told};
}

// The kept settings back, when they fit the sensor now.
Settlement restoreKept(vex::VexLyrSensor& sensor, const KeptO2Calibration& record, const dto::LyrRuntimeSettingsDto& now,
                       const std::string& newest, const Words& words) {
    const dto::LyrRuntimeSettingsDto kept = vex::toLyrRuntimeSettingsDto(record.settings());
    if (record.has_written()) return putBackWritten(sensor, record, kept, now, words);
    // A record of an earlier release does not say what its run wrote: the kept settings go back
    // whole, onto their cap and calibration only.
    if (auto refused = unfit(kept, now, words)) return *refused;
    if (record.has_calibration_in_force() && newest != record.calibration_in_force()) {
        return dropped(kept::Unrestored::CALIBRATED_SINCE, words.notRestored + "the sensor was calibrated since.",
                       now);
    }
    if (const auto status = writeOnRead(sensor, kept, now); status != vex::VexApiStatus::kSuccess)
        return notWritten(status, {Settlement::Outcome::WriteRefused, ""});
    return {Settlement::Outcome::Restored, restoredNotice(kept, words)};
}

}  // namespace

bool capWithheld(const dto::LyrRuntimeSettingsDto& settings) { return settings.capSerial.empty(); }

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

namespace {

// One settlement decided on one read of the sensor.
Settlement settleOnRead(vex::VexLyrSensor& sensor, const KeptO2Calibration& record,
                        dblayer::DbCalibrationManagement* results,
                        const std::function<void(const std::string&)>& onStored, SavedRuntimeSettingsStore* fates,
                        const Words& words) {
    dto::LyrRuntimeSettingsDto now;
    dto::CalibrationListDto list;
    if (sensor.FetchLyrRuntimeSettings(now) != vex::VexApiStatus::kSuccess ||
        sensor.FetchCalibrationList(list) != vex::VexApiStatus::kSuccess) {
        return {};
    }
    const std::string newest = list.payload.empty() ? std::string() : list.payload.front();
    // A sensor with no record at all, or still the one in force at the run's start, did not take it.
    const bool calibratedSince = !newest.empty() && !(record.has_calibration_in_force() && newest == record.calibration_in_force());
    // The sensor shows it did not take the kept result: its fate says so before anything is restored.
    const auto notTaken = [&] {
        return !fates || !record.has_result() ||
               fates->recordFate(record.result(), sensor::KeptResultFates::Fate::NOT_TAKEN);
    };
    // A write that went out unanswered may land still: a list without it decides nothing yet.
    const bool writeMayLand = record.has_result() && !record.unanswered_write_at().empty() &&
                              (!fates || sensor::writeMayStillLand(fates->unansweredWriteBy(sensor.GetId())));
    if (record.has_result() && calibratedSince) {
        o2pb::LyrCalibrationResult info;
        record.result().calib_data().UnpackTo(&info);
        std::string calId;
        switch (findOwnLyrRecord(sensor, info.lyr_calibration_details(), calId)) {
            case calib::SensorHolding::kHeld:
                return completeTaken(sensor, record, now, calId, true, results, onStored, fates, words);
            case calib::SensorHolding::kTaken:
                return completeTaken(sensor, record, now, calId, false, results, onStored, fates, words);
            case calib::SensorHolding::kUnknown: return {};
            case calib::SensorHolding::kNotHeld:
                if (writeMayLand) return {};
                return notTaken() ? followInForce(sensor, record, now, words) : Settlement{};
        }
    }
    if (writeMayLand) return {};
    return notTaken() ? restoreKept(sensor, record, now, newest, words) : Settlement{};
}

}  // namespace

Settlement settleKeptRun(vex::VexLyrSensor& sensor, const KeptO2Calibration& record,
                         dblayer::DbCalibrationManagement* results,
                         const std::function<void(const std::string&)>& onStored, SavedRuntimeSettingsStore* fates,
                         bool cut) {
    const Words words = wordsFor(cut);
    Settlement settled;
    for (int decision = 0; decision < kWriteBackDecisions; ++decision) {
        settled = settleOnRead(sensor, record, results, onStored, fates, words);
        if (!settled.readAgain) break;
    }
    return settled;
}

}  // namespace korvane::o2cal
