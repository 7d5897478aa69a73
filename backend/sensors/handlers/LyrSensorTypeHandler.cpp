/*
 * Serves optical oxygen sensors: settings with a salinity source, runtime values such as cap
 * serial number and slope, and calibration records. The quality shown is not taken from the
 * records but worked out from the slope by one rating function, which the settings, the history
 * and the summary share. The salinity source is kept in the stored settings of a known sensor and
 * has to be carried over to the running sensor. That happens while a summary is built, so
 * getSettings, which builds one too, can also cause a write to the sensor.
 */
#include "sensors/handlers/LyrSensorTypeHandler.h"

#include "calculation/OxygenCalculation.h"
#include "calibrationdata/SensorCalibrationDataManager.h"
#include "helpers/CalibrationNames.h"
#include "logging/Logger.h"
#include "sensors/handlers/SalinitySource.h"
#include "sensors/utils/SensorUtils.h"
#include "sensorsettings/SensorSettingsManager.h"

#include "korvane_datastructures_o2calibration.pb.h"

namespace korvane::sensor {

namespace {

namespace evpb = proto::korvane::ds::sensorevents;
namespace vexpb = proto::korvane::ds::measurement::vex;
namespace o2pb = proto::korvane::ds::o2cal;
using Settings = sspb::SensorSettingsLyr;
constexpr int32_t kDefaultIntervalDays = 180;

// The rating takes a float. Narrowing the slope in this one place keeps recordQuality and the
// summary on the same rating for the same slope.
int slopeRating(double slope) { return korvane::calculation::rateLyrSlopeAdjust(static_cast<float>(slope)); }

}  // namespace

LyrSensorTypeHandler::LyrSensorTypeHandler(SensorTypeHandlerDependencies dependencies)
    : BaseSensorTypeHandler(std::move(dependencies), proto::korvane::ds::sensorsmessages::TYPE_LYR) {}

double LyrSensorTypeHandler::recordQuality(const Details& details) {
    return details.is_default() ? 0.0 : static_cast<double>(slopeRating(details.slope()));
}

// The response is returned with its status, which buildCalibrationSummary uses to tell a readable
// list from a failed lookup.
BaseSensorTypeHandler::UniqueIDListResponse LyrSensorTypeHandler::calibrationList(const std::string& sensorId) const {
    return calibrationListOf(sensorId, &SensorCalibrationDataManager::FetchO2CalibrationList);
}

bool LyrSensorTypeHandler::fetchCalibrationDetails(const std::string& sensorId, int32_t count, std::vector<Details>& details) const {
    return fetchDetailsOf(sensorId, count, &SensorCalibrationDataManager::GetO2SensorCalibrationFilterData, details);
}

int LyrSensorTypeHandler::getSettings(const std::string& sensorId, sspb::SensorSettings* out) {
    Settings settings;
    if (!readSettingsFromSensor(sensorId, settings)) return sspb::SETTINGS_ERROR_SENSOR_NOT_AVAILABLE;
    applyIntervalRule(settings, kDefaultIntervalDays);
    Settings stored;
    // The stored salinity source takes precedence over the one read from the sensor. If no stored
    // settings can be loaded, the sensor's own values stay in place.
    if (loadKnownSensorSettings(sensorId, stored)) {
        settings.set_salinity_auto_sensor_name(stored.salinity_auto_sensor_name());
        settings.set_salinity_auto_sensor(stored.salinity_auto_sensor());
    }
    showSettings(out, settings);
    std::vector<Details> latest;
    if (fetchCalibrationDetails(sensorId, 1, latest) && !latest.empty()) {
        // Has to come before PackFrom, which serialises the record as it is at that moment; a
        // quality set afterwards would not reach the reply.
        latest.front().set_quality(recordQuality(latest.front()));
        out->mutable_latest_calibration()->PackFrom(latest.front());
    }
    out->set_latest_calibration_external(isLatestCalibrationExternal(calibrationList(sensorId)));
    *out->mutable_calibration() = buildCalibrationSummary(sensorId).summary;
    return sspb::SETTINGS_ERROR_NONE;
}

int LyrSensorTypeHandler::updateSettings(const sspb::SensorSettings& request,
                                         const sspb::SensorSettingsRequestContext& context) {
    // Only the fields copied in the lambda can be changed by a client: name and mode, response
    // time, salinity and interval. The rest of current is kept.
    return updateSettingsOf<Settings>(
        request, context,
        [](const Settings& requested, Settings& current) {
            copyNameAndMode(requested, current);
            current.set_response_time(requested.response_time());
            copySalinity(requested, current);
            copyInterval(requested, current);
        });
}

int LyrSensorTypeHandler::resetSettings(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) {
    // The callback refers to this method's arguments, so it must not be kept beyond the call.
    return resetSettingsShape(sensorId, context, [&] { return resetCalibration(sensorId, context); });
}

int LyrSensorTypeHandler::prepareCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) {
    // Switches the calibration interval on at 180 days. As with the other preparation steps, the
    // caller gets no word of a failure, because the return value is fixed.
    ensureKnownSensor<Settings>(sensorId, context.user_uuid(), [](Settings& settings) {
        settings.set_calibration_interval_active_status(true);
        settings.set_calibration_interval(kDefaultIntervalDays);
    });
    return sspb::SETTINGS_ERROR_NONE;
}

// True means that a new result was stored and its version passed on. A failed status from either
// manager call or from the id list ends the method early with false.
bool LyrSensorTypeHandler::resetCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) {
    prepareCalibration(sensorId, context);
    Details request;
    request.set_user_name(context.user_name());
    const auto [model, serial] = instrumentIdentity();
    request.mutable_calib_device_info()->set_type(model);
    request.mutable_calib_device_info()->set_serial_no(serial);
    CalibrationResult reset;
    reset.set_device_id(sensorId);
    reset.mutable_calib_data()->PackFrom(request);
    o2pb::O2CalibrationResultResponse written;
    deps.calibrationDataManager->FetchLyrRuntimeSettings(reset, written);
    if (!written.status().successfull()) {
        logging::logError() << "LyrSensorTypeHandler: ResetToDefaultO2CalibrationResult failed";
        return false;
    }
    std::vector<Details> latest;
    fetchCalibrationDetails(sensorId, 1, latest);
    o2pb::LyrCalibrationResult result;
    // Without a record to copy, the result stays empty and is stored all the same, but then it
    // lacks the comment too.
    if (!latest.empty()) {
        *result.mutable_lyr_calibration_details() = latest.front();
        // Replaces the comment of the copied record only, so that the stored result can be told
        // apart from an ordinary calibration.
        result.mutable_lyr_calibration_details()->set_comment("sensor reset");
    }
    const UniqueIDListResponse list = calibrationList(sensorId);
    // resetRecord builds its record from this list, so a failed lookup must not get that far.
    if (!list.status().successfull()) return false;
    const CalibrationResult record = resetRecord(sensorId, context, proto::korvane::ds::calibration::kLyr,
                                                 korvane::vex::method_names::kO2, result, list, "LyrSensorTypeHandler");
    o2pb::O2CalibrationResultResponse stored;
    deps.calibrationDataManager->AddNewO2CalibrationResult(record, stored);
    if (!stored.status().successfull()) {
        logging::logError() << "LyrSensorTypeHandler: AddNewO2CalibrationResult failed";
        return false;
    }
    // Sensor id and version id are taken from the stored result, which makes a successful add the
    // precondition.
    updateCalibrationVersion(stored.result().sensor_id(), stored.result().header().itemversionuuid());
    return true;
}

// On failure the summary is left untouched and false is returned. buildCalibrationSummary ignores
// that result, so its summary merely lacks the cap serial number and slope.
bool LyrSensorTypeHandler::fillRuntimeSettings(const std::string& sensorId, CalibrationSummary& summary) {
    vexpb::LyrSensorRuntimeSettingResponse runtime;
    deps.settingsManager->GetLyrRuntimeSettings(uniqueId(sensorId), runtime);
    if (!runtime.status().successfull()) return false;
    summary.set_cap_serial(runtime.lyr_runtime_settings().cap_serial());
    summary.set_lyr_slope(runtime.lyr_runtime_settings().slope());
    return true;
}

// Brings the salinity source of the running sensor in line with the stored settings. It returns
// without a log entry when either set of settings cannot be read or the salinity does not come
// from a stored sensor; failures of the runtime calls are logged, but the caller is not told.
void LyrSensorTypeHandler::syncSalinityProvidingSensor(const std::string& sensorId) {
    Settings sensor;
    Settings stored;
    if (!readSettingsFromSensor(sensorId, sensor) || !loadKnownSensorSettings(sensorId, stored)) return;
    if (!takesSalinityFromStoredSensor(sensor, stored)) return;
    vexpb::LyrSensorRuntimeSettingResponse runtime;
    deps.settingsManager->GetLyrRuntimeSettings(uniqueId(sensorId), runtime);
    if (!runtime.status().successfull()) {
        logging::logError() << "LyrSensorTypeHandler: reading runtime settings of " << sensorId << " failed";
        return;
    }
    vexpb::LyrSensorRuntimeSettingUpdateRequest update;
    *update.mutable_sensor_id() = uniqueId(sensorId);
    auto& settings = *update.mutable_lyr_runtime_settings();
    // The update message also carries slope and t90. Copying the values just read means that only
    // the salinity source changes; left out, both would be sent unset.
    settings.set_slope(runtime.lyr_runtime_settings().slope());
    settings.set_t90(runtime.lyr_runtime_settings().t90());
    settings.set_salinity_providing_sensor(stored.salinity_auto_sensor());
    proto::korvane::ds::status::RequestStatus status;
    deps.settingsManager->SetLyrRuntimeSettings(update, status);
    if (!status.successfull())
        logging::logError() << "LyrSensorTypeHandler: updating the salinity-providing sensor of " << sensorId << " failed";
}

CalibrationSummaryBuild LyrSensorTypeHandler::buildCalibrationSummary(const std::string& sensorId) {
    CalibrationSummaryBuild build = startSummary();
    CalibrationSummary& summary = build.summary;
    // Comes before fillRuntimeSettings, so that the runtime values in the summary are read after
    // the update and not before it.
    syncSalinityProvidingSensor(sensorId);
    fillRuntimeSettings(sensorId, summary);
    proto::korvane::ds::common::GenericResponse data;
    deps.calibrationDataManager->GetSensorCalibrationData(calibrationDataRequest(sensorId), data);
    if (!data.status().successfull()) {
        // Without calibration data, the id list decides: if it can be read, the missing
        // calibration is a definite answer; if not, the state of the sensor remains open.
        build.answered = calibrationList(sensorId).status().successfull();
        return build;
    }
    summary.set_available(true);
    Details details;
    data.data().UnpackTo(&details);
    summary.set_valid(details.is_valid());
    // A default calibration ends here. The external flag, completion time, interval and quality
    // are filled only for a calibration that was carried out, and keep their starting values
    // otherwise.
    if (details.is_default()) {
        summary.set_on_default(true);
        return build;
    }
    const UniqueIDListResponse list = calibrationList(sensorId);
    build.answered = list.status().successfull();
    summary.set_external(isLatestCalibrationExternal(list));
    summary.set_completed_at(details.ts());
    Settings settings;
    // Unreadable settings cost the summary only its interval; the quality below is still rated.
    if (readSettingsFromSensor(sensorId, settings)) {
        setSummaryInterval(summary, settings.calibration_interval(), kDefaultIntervalDays);
    }
    // Takes two steps: the slope gives the oxygen rating, and the helper maps that to the standard
    // scale. The cast relies on the helper returning numbers of the StandardQuality enum.
    summary.set_std_quality(static_cast<evpb::StandardQuality>(
        ::utils::SensorUtils::o2QualityToStandardQuality(slopeRating(details.slope()))));
    return build;
}

int LyrSensorTypeHandler::getCalibrationHistory(const std::string& sensorId, int32_t count,
                                                sspb::CalibrationHistoryReply* reply) {
    // A request for no entries succeeds at once, so it cannot fail on a sensor that does not
    // respond.
    if (count <= 0) return sspb::SETTINGS_ERROR_NONE;
    std::vector<Details> details;
    if (!fetchCalibrationDetails(sensorId, count, details)) return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    for (auto& entry : details) {
        // Gives the entry the same rating as getSettings shows for the latest calibration, so a
        // default record appears with 0 in both places.
        entry.set_quality(recordQuality(entry));
        reply->add_entries()->PackFrom(entry);
    }
    return sspb::SETTINGS_ERROR_NONE;
}

}  // namespace korvane::sensor
