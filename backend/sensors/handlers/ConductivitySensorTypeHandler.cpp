/*
 * Serves conductivity sensors: reads and changes their settings, resets them to a default
 * calibration, and reports the calibration summary and history. Live settings come from the sensor
 * through base-class helpers, while calibration records and their id list come from the
 * calibration data manager through two small private wrappers. A reset runs in a fixed order:
 * prepare the sensor, let the calibration manager reset it, read the newest record back, store
 * that as a new result, and pass on the version of the stored result. The interface methods answer
 * with SETTINGS_ERROR codes, while the private reset and fetch helpers return bool.
 */
#include "sensors/handlers/ConductivitySensorTypeHandler.h"

#include "calibrationdata/SensorCalibrationDataManager.h"
#include "condcalibration/CondCalibrationManager.h"
#include "constants/ExportNames.h"
#include "logging/Logger.h"
#include "sensors/utils/SensorUtils.h"

namespace korvane::sensor {

namespace {

namespace condpb = proto::korvane::ds::condcal;
using Settings = sspb::SensorSettingsConductivity;
constexpr int32_t kDefaultIntervalDays = 180;
// History entries get one of two ratings, 3 for a valid record and 0 for an invalid one; nothing
// in between is produced here.
constexpr int kValidQuality = 3;
constexpr int kInvalidQuality = 0;

}  // namespace

ConductivitySensorTypeHandler::ConductivitySensorTypeHandler(SensorTypeHandlerDependencies dependencies)
    : BaseSensorTypeHandler(std::move(dependencies), proto::korvane::ds::sensorsmessages::TYPE_CONDUCTIVITY) {}

// A failed lookup also comes back as a response, so a caller that needs the ids has to check its
// status first, as resetCalibration does.
BaseSensorTypeHandler::UniqueIDListResponse ConductivitySensorTypeHandler::calibrationList(const std::string& sensorId) const {
    return calibrationListOf(sensorId, &SensorCalibrationDataManager::FetchCondCalibrationList);
}

bool ConductivitySensorTypeHandler::fetchCalibrationDetails(const std::string& sensorId, int32_t count, std::vector<CondInfo>& details) const {
    return fetchDetailsOf(sensorId, count, &SensorCalibrationDataManager::GetCondSensorCalibrationFilterData, details);
}

int ConductivitySensorTypeHandler::getSettings(const std::string& sensorId, sspb::SensorSettings* out) {
    Settings settings;
    if (!readSettingsFromSensor(sensorId, settings)) return sspb::SETTINGS_ERROR_SENSOR_NOT_AVAILABLE;
    // Runs before showSettings, so that the reply is built from settings that have already been
    // through the interval rule with its 180-day default.
    applyIntervalRule(settings, kDefaultIntervalDays);
    showSettings(out, settings);
    std::vector<CondInfo> latest;
    // A failed or empty fetch just leaves latest_calibration unset. The call still succeeds, so a
    // sensor without records can show its settings.
    if (fetchCalibrationDetails(sensorId, 1, latest) && !latest.empty()) out->mutable_latest_calibration()->PackFrom(latest.front());
    out->set_latest_calibration_external(isLatestCalibrationExternal(calibrationList(sensorId)));
    *out->mutable_calibration() = buildCalibrationSummary(sensorId).summary;
    return sspb::SETTINGS_ERROR_NONE;
}

int ConductivitySensorTypeHandler::updateSettings(const sspb::SensorSettings& request,
                                                  const sspb::SensorSettingsRequestContext& context) {
    // The lambda decides which fields a client can change: whatever it does not copy stays as
    // current has it. A new editable setting has to be added here, or its requested value is
    // ignored.
    return updateSettingsOf<Settings>(
        request, context,
        [](const Settings& requested, Settings& current) {
            copyNameAndMode(requested, current);
            current.set_reference_temp(requested.reference_temp());
            current.set_en_temp_compensation(requested.en_temp_compensation());
            current.set_compensation_factor_per_kelvin(requested.compensation_factor_per_kelvin());
            current.set_tds_factor(requested.tds_factor());
            copyInterval(requested, current);
        });
}

int ConductivitySensorTypeHandler::resetSettings(const std::string& sensorId,
                                                 const sspb::SensorSettingsRequestContext& context) {
    // The calibration reset is handed over as a callback, so the shared reset shape decides when
    // it runs. The lambda captures by reference and is valid only until this method returns.
    return resetSettingsShape(sensorId, context, [&] { return resetCalibration(sensorId, context); });
}

int ConductivitySensorTypeHandler::prepareCalibration(const std::string& sensorId,
                                                      const sspb::SensorSettingsRequestContext& context) {
    // Supplies the interval defaults, switched on at 180 days. The outcome of this step is not
    // reported: the method returns SETTINGS_ERROR_NONE in all cases.
    ensureKnownSensor<Settings>(sensorId, context.user_uuid(), [](Settings& settings) {
        settings.set_calibration_interval_active_status(true);
        settings.set_calibration_interval(kDefaultIntervalDays);
    });
    return sspb::SETTINGS_ERROR_NONE;
}

// Returns false when the reset, the id list or the storing of the result fails. A later failure
// does not undo the reset, so false does not mean that the calibration is unchanged.
bool ConductivitySensorTypeHandler::resetCalibration(const std::string& sensorId,
                                                     const sspb::SensorSettingsRequestContext& context) {
    prepareCalibration(sensorId, context);
    CondInfo info;
    info.mutable_payload()->set_username(context.user_name());
    const auto [model, serial] = instrumentIdentity();
    info.mutable_payload()->mutable_device()->set_type(model);
    info.mutable_payload()->mutable_device()->set_serial_no(serial);
    CalibrationResult request;
    request.set_device_id(sensorId);
    request.mutable_calib_data()->PackFrom(info);
    proto::korvane::ds::status::RequestStatus status;
    deps.condCalibrationManager->ResetToDefaultCondCalibrationResult(request, status);
    if (!status.successfull()) {
        logging::logError() << "ConductivitySensorTypeHandler: ResetToDefaultCondCalibrationResult failed";
        return false;
    }
    std::vector<CondInfo> latest;
    // Has to follow the reset: read earlier, the front record would be the calibration that is
    // being replaced.
    fetchCalibrationDetails(sensorId, 1, latest);
    // With no record to describe, the JSON of an empty CondInfo is stored instead, or an empty
    // string if even that cannot be produced.
    const std::string json =
        latest.empty() ? readableJson(CondInfo()).value_or("") : resetCalibrationResultJson(latest.front());
    const UniqueIDListResponse list = calibrationList(sensorId);
    // A failed lookup ends the reset, whereas a successful but empty list only logs a warning
    // below and the result is stored without an internal id.
    if (!list.status().successfull()) return false;

    condpb::AddCondCalibrationResult record;
    record.set_sensor_uniqueid(sensorId);
    record.set_resultjsonstd(json);
    record.mutable_header()->set_createdbyuseruuid(context.user_uuid());
    record.set_username(context.user_name());
    record.set_condsettingversionuuid(constants::DEFAULT_CALIBRATION_SETTING_VERSION_ID);
    if (list.uuids().empty()) {
        logging::logWarning() << "ConductivitySensorTypeHandler: calibration list of " << sensorId << " is empty";
    } else {
        // Pairs the first id with the newest record read above, which relies on the list being
        // ordered newest first.
        record.set_sensorcalibrationinternalid(list.uuids(0));
    }
    condpb::CondCalibrationResultResponse added;
    deps.condCalibrationManager->AddNewCondCalibrationResult(record, added);
    if (!added.status().successfull()) {
        logging::logError() << "ConductivitySensorTypeHandler: AddNewCondCalibrationResult failed";
        return false;
    }
    // The version id comes from the response, so this can only run once the result has been
    // stored.
    updateCalibrationVersion(added.calibrationresult().device_id(), added.calibrationresult().header().itemversionuuid());
    return true;
}

CalibrationSummaryBuild ConductivitySensorTypeHandler::buildCalibrationSummary(const std::string& sensorId) {
    CalibrationSummaryBuild build = startSummary();
    summariseRatedByValidity(
        sensorId, build,
        [](const google::protobuf::Any& data) {
            CondInfo info;
            data.UnpackTo(&info);
            // The order matters: valid flag, default flag, completion time. Swapping the two flags
            // would still compile but turn the summary around.
            return CurrentCalibration{info.payload().bvalid(), info.payload().bdefault(), info.payload().completedat()};
        },
        [&] { return calibrationList(sensorId); }, kDefaultIntervalDays, &::utils::SensorUtils::condQualityToStandardQuality);
    return build;
}

int ConductivitySensorTypeHandler::getCalibrationHistory(const std::string& sensorId, int32_t count,
                                                         sspb::CalibrationHistoryReply* reply) {
    // A zero or negative count asks for nothing: the reply stays untouched and the sensor's
    // records are not fetched.
    if (count <= 0) return sspb::SETTINGS_ERROR_NONE;
    std::vector<CondInfo> details;
    if (!fetchCalibrationDetails(sensorId, count, details)) return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    for (auto& info : details) {
        // Changes only the local copy, and does so before PackFrom serialises it. A record with
        // bvalid true goes out with 3, whatever quality it was fetched with.
        info.mutable_payload()->set_nquality(info.payload().bvalid() ? kValidQuality : kInvalidQuality);
        reply->add_entries()->PackFrom(info);
    }
    return sspb::SETTINGS_ERROR_NONE;
}

}  // namespace korvane::sensor
