/*
 * Combines what an optical BOD probe reports with the settings record the backend keeps, and turns
 * both into settings, summary and history replies. Reading settings also builds the calibration
 * summary, and that build may first write the stored salinity source to the probe, so a read can
 * end in a write. A reset runs in a fixed order: make the sensor known, reset the probe, fetch its
 * latest calibration, then store a record of the reset. Most runtime and calibration lookups are
 * optional for a reply, while a failed settings read ends the request.
 */
#include "sensors/handlers/BodSensorTypeHandler.h"

#include "calibrationdata/SensorCalibrationDataManager.h"
#include "helpers/CalibrationNames.h"
#include "logging/Logger.h"
#include "sensors/handlers/SalinitySource.h"
#include "sensors/utils/SensorUtils.h"
#include "sensorsettings/SensorSettingsManager.h"

namespace korvane::sensor {

namespace {

namespace vexpb = proto::korvane::ds::measurement::vex;
using Settings = sspb::SensorSettingsBod;
// Serves as the reported value for a sensor holding 0, as the initial value of a newly known
// sensor and as the summary's default.
constexpr int32_t kDefaultIntervalDays = 30;
constexpr int32_t kDecimalPoint = 2;

}  // namespace

BodSensorTypeHandler::BodSensorTypeHandler(SensorTypeHandlerDependencies dependencies)
    : BaseSensorTypeHandler(std::move(dependencies), proto::korvane::ds::sensorsmessages::TYPE_RALVIX) {}

// The returned status matters: an empty list can mean a failed call as well as a sensor without
// calibrations.
BaseSensorTypeHandler::UniqueIDListResponse BodSensorTypeHandler::calibrationList(const std::string& sensorId) const {
    return calibrationListOf(sensorId, &SensorCalibrationDataManager::FetchBODCalibrationList);
}

// True does not promise a record, because records that do not unpack are skipped. Callers
// therefore also check that details is not empty.
bool BodSensorTypeHandler::fetchCalibrationDetails(const std::string& sensorId, int32_t count, std::vector<BodInfo>& details) const {
    return fetchDetailsOf(sensorId, count, &SensorCalibrationDataManager::GetBODSensorCalibrationFilterData, details);
}

int BodSensorTypeHandler::getSettings(const std::string& sensorId, sspb::SensorSettings* out) {
    Settings settings;
    if (!readSettingsFromSensor(sensorId, settings)) return sspb::SETTINGS_ERROR_SENSOR_NOT_AVAILABLE;
    settings.set_decimal_point(kDecimalPoint);
    // A sensor holding 0 is shown as 30 days and inactive.
    applyIntervalRule(settings, kDefaultIntervalDays);
    Settings stored;
    // The salinity source is taken from the stored record and replaces what the read returned.
    // Without a stored record the values read stay in place.
    if (loadKnownSensorSettings(sensorId, stored)) {
        settings.set_salinity_auto_sensor(stored.salinity_auto_sensor());
        settings.set_salinity_auto_sensor_name(stored.salinity_auto_sensor_name());
    }
    showSettings(out, settings);
    std::vector<BodInfo> latest;
    if (fetchCalibrationDetails(sensorId, 1, latest) && !latest.empty()) out->mutable_latest_calibration()->PackFrom(latest.front());
    const UniqueIDListResponse list = calibrationList(sensorId);
    // The emptiness test comes first, so the external check only sees a list with at least one id.
    out->set_latest_calibration_external(!list.uuids().empty() && isLatestCalibrationExternal(list));
    vexpb::BodSensorRuntimeSettingResponse runtime;
    deps.settingsManager->GetBodRuntimeSettings(uniqueId(sensorId), runtime);
    // A failed runtime read leaves bod_runtime unset, and the settings are still returned as a
    // success.
    if (runtime.status().successfull()) *out->mutable_bod_runtime() = runtime.bod_runtime_settings();
    *out->mutable_calibration() = buildCalibrationSummary(sensorId).summary;
    return sspb::SETTINGS_ERROR_NONE;
}

int BodSensorTypeHandler::updateSettings(const sspb::SensorSettings& request,
                                         const sspb::SensorSettingsRequestContext& context) {
    return updateSettingsOf<Settings>(
        request, context,
        [](const Settings& requested, Settings& current) {
            copyNameAndMode(requested, current);
            current.set_decimal_point(kDecimalPoint);
            copySalinity(requested, current);
            // A request for 14 days with the switch off writes 0, so the next getSettings shows 30
            // days inactive and not 14.
            copyInterval(requested, current);
        });
}

int BodSensorTypeHandler::resetSettings(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) {
    // The lambda borrows sensorId and context by reference, so it must run before this call
    // returns.
    return resetSettingsShape(sensorId, context, [&] { return resetCalibration(sensorId, context); });
}

int BodSensorTypeHandler::prepareCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) {
    ensureKnownSensor<Settings>(sensorId, context.user_uuid(), [](Settings& settings) {
        settings.set_calibration_interval(kDefaultIntervalDays);
        settings.set_calibration_interval_active_status(true);
    });
    return sspb::SETTINGS_ERROR_NONE;
}

bool BodSensorTypeHandler::resetCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) {
    prepareCalibration(sensorId, context);
    BodInfo request;
    request.mutable_payload()->set_username(context.user_name());
    CalibrationResult reset;
    reset.set_device_id(sensorId);
    reset.mutable_calib_data()->PackFrom(request);
    proto::korvane::ds::bodcal::BodCalibrationResultResponse written;
    deps.calibrationDataManager->ResetToDefaultBODCalibrationResult(reset, written);
    // Stopping here keeps a reset that the probe did not carry out from being recorded.
    if (!written.status().successfull()) {
        logging::logError() << "BodSensorTypeHandler: ResetToDefaultBODCalibrationResult failed";
        return false;
    }
    std::vector<BodInfo> latest;
    // The result is not needed: after a failed or empty fetch, info stays empty and the record is
    // built without calibration values or the reset comment.
    fetchCalibrationDetails(sensorId, 1, latest);
    BodInfo info;
    if (!latest.empty()) {
        info = latest.front();
        info.mutable_payload()->set_comment("sensor reset");
    }
    const UniqueIDListResponse list = calibrationList(sensorId);
    // The probe is already reset at this point, so false means that no record was stored. A
    // successful but empty list carries on.
    if (!list.status().successfull()) return false;
    const CalibrationResult record = resetRecord(sensorId, context, proto::korvane::ds::calibration::kBod,
                                                 korvane::vex::method_names::kBod, info, list, "BodSensorTypeHandler");
    return addResetRecord(record, "BodSensorTypeHandler");
}

bool BodSensorTypeHandler::fillRuntimeSettings(const std::string& sensorId, CalibrationSummary& summary) {
    vexpb::BodSensorRuntimeSettingResponse runtime;
    deps.settingsManager->GetBodRuntimeSettings(uniqueId(sensorId), runtime);
    // On failure the summary's cap serial is left as it was.
    if (!runtime.status().successfull()) return false;
    summary.set_cap_serial(runtime.bod_runtime_settings().cap_serial());
    return true;
}

void BodSensorTypeHandler::syncSalinityProvidingSensor(const std::string& sensorId) {
    Settings probe;
    Settings stored;
    if (!readSettingsFromSensor(sensorId, probe) || !loadKnownSensorSettings(sensorId, stored)) return;
    if (!takesSalinityFromStoredSensor(probe, stored)) return;
    vexpb::BodSensorRuntimeSettingResponse runtime;
    deps.settingsManager->GetBodRuntimeSettings(uniqueId(sensorId), runtime);
    // Without the current cap values the update below would send empty ones, so nothing is
    // written.
    if (!runtime.status().successfull()) {
        logging::logError() << "BodSensorTypeHandler: reading runtime settings of " << sensorId << " failed";
        return;
    }
    vexpb::BodSensorRuntimeSettingUpdateRequest update;
    *update.mutable_sensor_id() = uniqueId(sensorId);
    auto& settings = *update.mutable_bod_runtime_settings();
    // The cap fields are carried over unchanged, and only the salinity-providing sensor comes from
    // the stored record.
    settings.set_cap_name(runtime.bod_runtime_settings().cap_name());
    settings.set_cap_serial(runtime.bod_runtime_settings().cap_serial());
    settings.set_cap_coeffs(runtime.bod_runtime_settings().cap_coeffs());
    settings.set_salinity_providing_sensor(stored.salinity_auto_sensor());
    proto::korvane::ds::status::RequestStatus status;
    deps.settingsManager->SetBodRuntimeSettings(update, status);
    if (!status.successfull())
        logging::logError() << "BodSensorTypeHandler: updating the salinity-providing sensor of " << sensorId << " failed";
}

CalibrationSummaryBuild BodSensorTypeHandler::buildCalibrationSummary(const std::string& sensorId) {
    CalibrationSummaryBuild build = startSummary();
    CalibrationSummary& summary = build.summary;
    // Runs before the runtime settings are read for the summary. A failure in either step does not
    // stop the build.
    syncSalinityProvidingSensor(sensorId);
    fillRuntimeSettings(sensorId, summary);
    summariseRatedByValidity(
        sensorId, build,
        [](const google::protobuf::Any& data) {
            BodInfo info;
            // Data of another message type leaves info empty, which counts as neither valid nor
            // default and has no completion time.
            data.UnpackTo(&info);
            return CurrentCalibration{info.payload().bvalid(), info.payload().bdefault(), info.payload().completedat()};
        },
        [&] { return calibrationList(sensorId); }, kDefaultIntervalDays, &::utils::SensorUtils::bodQualityToStandardQuality);
    return build;
}

int BodSensorTypeHandler::getCalibrationHistory(const std::string& sensorId, int32_t count,
                                                sspb::CalibrationHistoryReply* reply) {
    return historyShape(sensorId, count, reply, filterData(&SensorCalibrationDataManager::GetBODSensorCalibrationFilterData));
}

}  // namespace korvane::sensor
