#include "LyrRunRecord.h"

#include "calibrationdata/LeftCalibrationResults.h"
#include "sensors/VexSensors.h"

#include "dto/CalibrationRecords.h"
#include "dto/RuntimeRecords.h"
#include "dto/SensorManagerRecords.h"

#include "korvane_datastructures_o2calibration.pb.h"

namespace korvane::o2cal {

namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;
namespace vexpb = proto::korvane::ds::measurement::vex;

namespace {

// The sensor keeps a slope adjustment only for a valid calibration that is no return to the default.
double keptSlope(bool valid, bool isDefault, double slope) { return valid && !isDefault ? slope : 0.0; }

// The sensor keeps the first characters of a cap's serial (never none of it).
bool sameCap(const std::string& kept, const std::string& written) {
    return kept == written || (!kept.empty() && written.rfind(kept, 0) == 0);
}

}  // namespace

calib::SensorHolding findOwnLyrRecord(vex::VexLyrSensor& sensor, const vexpb::LyrCalibrationDetails& run,
                                      std::string& calId, vex::VexApiStatus* failed) {
    // The cap counts as a flag: the record's is the run's, or it is not.
    const std::string& cap = run.sensor_cap_serial();
    const auto markOf = [&cap](const dto::LyrCalibrationDetailsDto& record) {
        return sensor::RecordMark{record.userName,
                                  record.completedAt,
                                  {keptSlope(record.bValid, record.bDefault, record.dSlopeAdjust),
                                   record.bDefault ? 1.0 : 0.0, sameCap(record.capSerial, cap) ? 1.0 : 0.0}};
    };
    const sensor::RecordMark mark{run.user_name(),
                                  run.ts(),
                                  {keptSlope(run.is_valid(), run.is_default(), run.slope()), run.is_default() ? 1.0 : 0.0,
                                   1.0}};
    return sensor::findRunRecord<dto::LyrCalibrationDetailsDto>(
        sensor,
        [&](const std::string& id, dto::LyrCalibrationDetailsDto& details) {
            return sensor.FetchLyrCalibrationDetails(id, details);
        },
        markOf, mark, calId, static_cast<dto::LyrCalibrationDetailsDto*>(nullptr), failed);
}

std::optional<dto::LyrRuntimeSettingsDto> followingCalibrationInForce(vex::VexLyrSensor& sensor,
                                                                      const dto::LyrRuntimeSettingsDto& settings) {
    dto::CalibrationListDto list;
    if (sensor.FetchCalibrationList(list) != vex::VexApiStatus::kSuccess) return std::nullopt;
    dto::LyrRuntimeSettingsDto following = settings;
    following.slopeAdjust = 1.0;
    if (list.payload.empty()) return following;
    dto::LyrCalibrationDetailsDto inForce;
    if (sensor.FetchLyrCalibrationDetails(list.payload.front(), inForce) != vex::VexApiStatus::kSuccess) {
        return std::nullopt;
    }
    // As the sensor itself takes it: a valid calibration of its cap, else no adjustment.
    if (!inForce.bDefault && inForce.bValid && sameCap(inForce.capSerial, settings.capSerial)) {
        following.slopeAdjust = inForce.dSlopeAdjust;
    }
    return following;
}

}  // namespace korvane::o2cal
