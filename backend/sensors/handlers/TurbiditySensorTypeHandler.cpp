/*
 * Reads, changes and resets the settings of turbidity sensors and reports the state of their
 * calibration. Settings are read from the sensor, calibration results come through
 * deps.calibrationDataManager, and shared steps such as storing and history come from the base
 * class, which is handed pointers to the manager's turbidity calls. The reset is the one path with
 * a strict order: known sensor, settings written to the sensor, factory calibration, its record,
 * then the stored settings.
 */
#include "sensors/handlers/TurbiditySensorTypeHandler.h"

#include "calibrationdata/SensorCalibrationDataManager.h"
#include "helpers/CalibrationNames.h"
#include "logging/Logger.h"
#include "sensors/utils/SensorUtils.h"

namespace korvane::sensor {

namespace {

namespace evpb = proto::korvane::ds::sensorevents;
using Settings = sspb::SensorSettingsTurbidity;
constexpr int32_t kDefaultIntervalDays = 30;
constexpr int32_t kDecimalPoint = 1;

// The display precision and the interval as the backend keeps them for a turbidity sensor.
void applyTurbidityRules(Settings& settings) {
    // Overwrites whatever the sensor sent, so the settings shown and those stored after a reset
    // carry the same precision.
    settings.set_decimal_point(kDecimalPoint);
    applyIntervalRule(settings, kDefaultIntervalDays);
}

}  // namespace

TurbiditySensorTypeHandler::TurbiditySensorTypeHandler(SensorTypeHandlerDependencies dependencies)
    : BaseSensorTypeHandler(std::move(dependencies), proto::korvane::ds::sensorsmessages::TYPE_TURBIDITY) {}

BaseSensorTypeHandler::UniqueIDListResponse TurbiditySensorTypeHandler::calibrationList(const std::string& sensorId) const {
    return calibrationListOf(sensorId, &SensorCalibrationDataManager::FetchTurbCalibrationList);
}

bool TurbiditySensorTypeHandler::fetchCalibrationDetails(const std::string& sensorId, int32_t count, std::vector<TurbInfo>& details) const {
    return fetchDetailsOf(sensorId, count, &SensorCalibrationDataManager::GetTurbSensorCalibrationFilterData, details);
}

// Needs the sensor itself to answer; the calibration details are optional. When they cannot be
// fetched, or there are none, latest_calibration stays unset and the call still returns
// SETTINGS_ERROR_NONE. The rules change only the copy shown here.
int TurbiditySensorTypeHandler::getSettings(const std::string& sensorId, sspb::SensorSettings* out) {
    Settings settings;
    if (!readSettingsFromSensor(sensorId, settings)) return sspb::SETTINGS_ERROR_SENSOR_NOT_AVAILABLE;
    applyTurbidityRules(settings);
    showSettings(out, settings);
    std::vector<TurbInfo> latest;
    if (fetchCalibrationDetails(sensorId, 1, latest) && !latest.empty()) out->mutable_latest_calibration()->PackFrom(latest.front());
    out->set_latest_calibration_external(isLatestCalibrationExternal(calibrationList(sensorId)));
    *out->mutable_calibration() = buildCalibrationSummary(sensorId).summary;
    return sspb::SETTINGS_ERROR_NONE;
}

int TurbiditySensorTypeHandler::updateSettings(const sspb::SensorSettings& request,
                                               const sspb::SensorSettingsRequestContext& context) {
    // The lambda picks what a request may change: name and mode, and the interval. The precision
    // is set to kDecimalPoint whatever the request holds.
    return updateSettingsOf<Settings>(
        request, context,
        [](const Settings& requested, Settings& current) {
            copyNameAndMode(requested, current);
            current.set_decimal_point(kDecimalPoint);
            copyInterval(requested, current);
        });
}

// Reports no error of its own, which is why resetSettings calls it without looking at the result.
int TurbiditySensorTypeHandler::prepareCalibration(const std::string& sensorId,
                                                   const sspb::SensorSettingsRequestContext& context) {
    ensureKnownSensor<Settings>(sensorId, context.user_uuid(), applyTurbidityRules);
    return sspb::SETTINGS_ERROR_NONE;
}

int TurbiditySensorTypeHandler::resetSettings(const std::string& sensorId,
                                              const sspb::SensorSettingsRequestContext& context) {
    prepareCalibration(sensorId, context);
    Settings settings;
    if (!readSettingsFromSensor(sensorId, settings)) return sspb::SETTINGS_ERROR_SENSOR_NOT_AVAILABLE;
    settings.set_is_on_default(true);
    if (!writeSettingsToSensor(settings)) return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    std::string error;
    if (!deps.calibrationDataManager->ResetToDefaultTurbCalibration(sensorId, context.user_name(), error)) {
        logging::logError() << "TurbiditySensorTypeHandler: factory calibration of " << sensorId << " failed: " << error;
        return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    }
    // By now the sensor has been reset, so a database error from here on concerns only the
    // records; calling again repeats the whole sequence.
    if (!storeFactoryCalibration(sensorId, context)) return sspb::SETTINGS_ERROR_DATABASE;
    // Read again because the values from before the factory calibration may no longer hold; the
    // rules are applied to this fresh reading before it is stored.
    if (!readSettingsFromSensor(sensorId, settings)) return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    applyTurbidityRules(settings);
    if (!storeSettings(sensorId, settings, context.user_uuid())) return sspb::SETTINGS_ERROR_DATABASE;
    return sspb::SETTINGS_ERROR_NONE;
}

// Builds the record from the newest details fetched after the factory calibration. Without details
// a record is still stored, from an empty info that has no comment.
bool TurbiditySensorTypeHandler::storeFactoryCalibration(const std::string& sensorId,
                                                         const sspb::SensorSettingsRequestContext& context) {
    std::vector<TurbInfo> latest;
    fetchCalibrationDetails(sensorId, 1, latest);
    TurbInfo info;
    if (!latest.empty()) {
        info = latest.front();
        info.mutable_payload()->set_comment("sensor reset");
    }
    // resetRecord needs the list, so an unsuccessful one ends the work before anything is stored.
    const UniqueIDListResponse list = calibrationList(sensorId);
    if (!list.status().successfull()) return false;
    const CalibrationResult record =
        resetRecord(sensorId, context, proto::korvane::ds::calibration::kTurbidity, korvane::vex::method_names::kTurbidity,
                    info, list, "TurbiditySensorTypeHandler");
    proto::korvane::ds::o2cal::O2CalibrationResultResponse stored;
    deps.calibrationDataManager->AddNewO2CalibrationResult(record, stored);
    if (!stored.status().successfull()) {
        logging::logError() << "TurbiditySensorTypeHandler: storing the factory calibration of " << sensorId << " failed";
        return false;
    }
    return true;
}

// A list that is answered but empty means no calibration on record and gives a valid summary on
// default. Otherwise the data is fetched, and when that fails the summary goes back as
// startSummary made it.
CalibrationSummaryBuild TurbiditySensorTypeHandler::buildCalibrationSummary(const std::string& sensorId) {
    CalibrationSummaryBuild build = startSummary();
    CalibrationSummary& summary = build.summary;
    // Runs only on the paths that found the summary available. When the sensor's settings cannot
    // be read, the interval stays as startSummary left it.
    const auto applyInterval = [&] {
        Settings settings;
        if (!readSettingsFromSensor(sensorId, settings)) return;
        setSummaryInterval(summary, settings.calibration_interval(), kDefaultIntervalDays);
    };
    const UniqueIDListResponse list = calibrationList(sensorId);
    // A list that was not answered does not end the build, but it leaves answered false, and such
    // a summary is shown without being cached.
    build.answered = list.status().successfull();
    if (build.answered && list.uuids().empty()) {
        summary.set_available(true);
        summary.set_valid(true);
        summary.set_on_default(true);
        applyInterval();
        return build;
    }
    proto::korvane::ds::common::GenericResponse data;
    deps.calibrationDataManager->GetSensorCalibrationData(calibrationDataRequest(sensorId), data);
    if (!data.status().successfull()) return build;
    summary.set_available(true);
    TurbInfo info;
    // Data of another message type is not unpacked and leaves info at its defaults.
    data.data().UnpackTo(&info);
    summary.set_valid(info.payload().is_valid());
    summary.set_completed_at(info.payload().completed_at());
    applyInterval();
    // Origin and quality are given only for a calibration that is not the default one.
    if (info.payload().is_default()) {
        summary.set_on_default(true);
    } else {
        summary.set_external(isLatestCalibrationExternal(list));
        summary.set_std_quality(static_cast<evpb::StandardQuality>(
            ::utils::SensorUtils::turbQualityToStandardQuality(info.payload().quality())));
    }
    return build;
}

int TurbiditySensorTypeHandler::getCalibrationHistory(const std::string& sensorId, int32_t count,
                                                      sspb::CalibrationHistoryReply* reply) {
    return historyShape(sensorId, count, reply, filterData(&SensorCalibrationDataManager::GetTurbSensorCalibrationFilterData));
}

}  // namespace korvane::sensor
