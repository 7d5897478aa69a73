/*
 * Serves pH sensors: settings, a reset that records a default calibration, the history, and a
 * summary with two ways of rating quality. With HMK active the summary carries the record's own
 * quality number, otherwise that number is mapped to the standard scale. The summary also reports
 * the slope and offset of the initial HMK calibration, with -1 standing for none. Records are
 * fetched through the calibration data manager, while the pH calibration manager performs the
 * reset and stores its result, in that order.
 */
#include "sensors/handlers/PhSensorTypeHandler.h"

#include "calibrationdata/SensorCalibrationDataManager.h"
#include "constants/ExportNames.h"
#include "helpers/SensorKinds.h"
#include "logging/Logger.h"
#include "phcalibration/PhCalibrationManager.h"
#include "sensors/utils/SensorUtils.h"
#include "sensorsettings/SensorSettingsManager.h"

namespace korvane::sensor {

namespace {

namespace phpb = proto::korvane::ds::phcal;
namespace evpb = proto::korvane::ds::sensorevents;
using Settings = sspb::SensorSettingsPh;
constexpr int32_t kDefaultIntervalDays = 7;
// Marks a missing initial HMK slope or offset, so that the summary has a recognisable value
// instead of an unset field.
constexpr double kNoHmkValue = -1.0;

}  // namespace

PhSensorTypeHandler::PhSensorTypeHandler(SensorTypeHandlerDependencies dependencies)
    : BaseSensorTypeHandler(std::move(dependencies), proto::korvane::ds::sensorsmessages::TYPE_PH) {}

// An empty optional means that the lookup failed. A list without entries is still a valid answer,
// so callers have to test the two cases separately.
std::optional<BaseSensorTypeHandler::UniqueIDListResponse> PhSensorTypeHandler::calibrationList(
    const std::string& sensorId) const {
    UniqueIDListResponse list = calibrationListOf(sensorId, &SensorCalibrationDataManager::FetchpHCalibrationList);
    if (!list.status().successfull()) return std::nullopt;
    return list;
}

int PhSensorTypeHandler::getSettings(const std::string& sensorId, sspb::SensorSettings* out) {
    Settings settings;
    if (!readSettingsFromSensor(sensorId, settings)) return sspb::SETTINGS_ERROR_SENSOR_NOT_AVAILABLE;
    applyIntervalRule(settings, kDefaultIntervalDays);
    showSettings(out, settings);
    phpb::PhCalibrationResultInfo latest;
    // Without a readable record the field stays unset and the settings are returned all the same.
    if (fetchLatestCalibration(sensorId, latest)) out->mutable_latest_calibration()->PackFrom(latest);
    // Calls the base helper directly because the check takes the response itself, not the optional
    // that calibrationList returns.
    out->set_latest_calibration_external(isLatestCalibrationExternal(
        calibrationListOf(sensorId, &SensorCalibrationDataManager::FetchpHCalibrationList)));
    *out->mutable_calibration() = buildCalibrationSummary(sensorId).summary;
    return sspb::SETTINGS_ERROR_NONE;
}

int PhSensorTypeHandler::updateSettings(const sspb::SensorSettings& request,
                                        const sspb::SensorSettingsRequestContext& context) {
    // The lambda limits a client to name and mode, decimal point and interval; other fields of
    // current keep their values.
    return updateSettingsOf<Settings>(
        request, context,
        [](const Settings& requested, Settings& current) {
            copyNameAndMode(requested, current);
            current.set_decimal_point(requested.decimal_point());
            copyInterval(requested, current);
        });
}

int PhSensorTypeHandler::resetSettings(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) {
    return resetSettingsShape(sensorId, context, [&] { return resetCalibration(sensorId, context); });
}

int PhSensorTypeHandler::prepareCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) {
    // Besides the interval of 7 days, the pH defaults include a decimal point of 2, which a client
    // can change later through updateSettings.
    ensureKnownSensor<Settings>(sensorId, context.user_uuid(), [](Settings& settings) {
        settings.set_calibration_interval_active_status(true);
        settings.set_decimal_point(2);
        settings.set_calibration_interval(kDefaultIntervalDays);
    });
    return sspb::SETTINGS_ERROR_NONE;
}

// True only if a record was found and unpacked. With a failed status or an empty reply, info is
// left as the caller passed it in.
bool PhSensorTypeHandler::fetchLatestCalibration(const std::string& sensorId, phpb::PhCalibrationResultInfo& info) {
    proto::korvane::ds::common::GenericResponses records;
    fetchRecords(sensorId, 1, filterData(&SensorCalibrationDataManager::GetpHSensorCalibrationFilterData), records);
    if (!records.status().successfull() || records.data().empty()) return false;
    return records.data(0).UnpackTo(&info);
}

// Sets both fields in all cases, so the summary never keeps an earlier slope or offset.
void PhSensorTypeHandler::fillInitialHmkCalibration(const std::string& sensorId, CalibrationSummary& summary) {
    double slope = kNoHmkValue;
    double offset = kNoHmkValue;
    proto::korvane::ds::common::GenericResponse response;
    deps.calibrationDataManager->GetInitialHMKCalibrationData(uniqueId(sensorId), response);
    phpb::PhCalibrationResultInfo initial;
    // Slope and offset are taken together or not at all: a record that is valid but has bhmkactive
    // false leaves both at -1.
    if (response.status().successfull() && response.data().UnpackTo(&initial) && initial.payload().bhmkactive() &&
        initial.payload().bvalid()) {
        slope = initial.payload().dslope();
        offset = initial.payload().doffset();
    }
    summary.set_hmk_initial_slope(slope);
    summary.set_hmk_initial_offset(offset);
}

CalibrationSummaryBuild PhSensorTypeHandler::buildCalibrationSummary(const std::string& sensorId) {
    CalibrationSummaryBuild build;
    CalibrationSummary& summary = build.summary;
    // The starting state is a standard rating of unknown, which remains if no calibration can be
    // read.
    summary.set_quality_mode(evpb::QUALITY_MODE_STANDARD);
    summary.set_std_quality(evpb::STD_QUALITY_UNKNOWN);
    proto::korvane::ds::common::GenericResponse data;
    deps.calibrationDataManager->GetSensorCalibrationData(calibrationDataRequest(sensorId), data);
    if (!data.status().successfull()) {
        // No calibration read: definite only when the sensor manager lists the sensor's calibrations.
        build.answered = calibrationList(sensorId).has_value();
    } else {
        summary.set_available(true);
        phpb::PhCalibrationResultInfo info;
        data.data().UnpackTo(&info);
        const phpb::PhPayloadData& p = info.payload();
        // Buffers are listed only for a valid calibration, one entry per measurement, using the
        // reference pH value.
        if (p.bvalid()) {
            for (const auto& measurement : p.measurements()) summary.add_buffers(measurement.drefphvalue());
        }
        summary.set_valid(p.bvalid());
        // This return skips fillInitialHmkCalibration at the end, so the two HMK fields have to be
        // set to -1 here.
        if (p.bdefault()) {
            summary.set_on_default(true);
            summary.set_hmk_initial_slope(kNoHmkValue);
            summary.set_hmk_initial_offset(kNoHmkValue);
            return build;
        }
        const auto list = calibrationList(sensorId);
        build.answered = list.has_value();
        // A failed lookup is treated like an empty response, since build.answered already records
        // that the list could not be read.
        summary.set_external(isLatestCalibrationExternal(list.value_or(UniqueIDListResponse())));
        sspb::SensorSettingResponse known;
        deps.settingsManager->GetASpecificKnownSensor(uniqueId(sensorId), known);
        Settings settings;
        // Completion time and interval are given only for a known sensor whose settings can be
        // read. The known entry serves just as a check; the interval itself comes from the sensor.
        if (known.status().successfull() && readSettingsFromSensor(sensorId, settings)) {
            summary.set_completed_at(p.completedat());
            setSummaryInterval(summary, settings.calibration_interval(), kDefaultIntervalDays);
        }
        // The same quality number has two meanings. With HMK active it is passed on unchanged and
        // the mode is switched, so that readers look at hmk_quality; otherwise it is translated to
        // the standard scale.
        if (p.bhmkactive()) {
            summary.set_quality_mode(evpb::QUALITY_MODE_HMK);
            summary.set_hmk_quality(p.nquality());
        } else {
            summary.set_std_quality(
                static_cast<evpb::StandardQuality>(::utils::SensorUtils::phQualityToStandardQuality(p.nquality())));
        }
    }
    // Also runs when no current calibration could be read, because the initial HMK data is a
    // separate request.
    fillInitialHmkCalibration(sensorId, summary);
    return build;
}

int PhSensorTypeHandler::getCalibrationHistory(const std::string& sensorId, int32_t count,
                                               sspb::CalibrationHistoryReply* reply) {
    // Leaves the count check, fetching and packing to the shared shape; no pH-specific rating is
    // added here.
    return historyShape(sensorId, count, reply, filterData(&SensorCalibrationDataManager::GetpHSensorCalibrationFilterData));
}

// Fails if the reset, the id list or the storing of the result fails. The steps already taken are
// not rolled back, so after false the sensor may hold the default calibration without a stored
// result.
bool PhSensorTypeHandler::resetCalibration(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) {
    prepareCalibration(sensorId, context);
    phpb::CalibCmdReq request;
    request.set_uuid(sensorId);
    request.set_currentuser(context.user_name());
    const auto [model, serial] = instrumentIdentity();
    request.mutable_device()->set_type(model);
    request.mutable_device()->set_serial_no(serial);
    proto::korvane::ds::status::RequestStatus status;
    deps.phCalibrationManager->ResetToDefaultPhCalibrationResult(request, status);
    if (!status.successfull()) {
        logging::logError() << "PhSensorTypeHandler: ResetToDefaultPhCalibrationResult failed";
        return false;
    }
    phpb::PhCalibrationResultInfo latest;
    // Read after the reset so that the JSON describes the new state. If there is no record, latest
    // stays empty and the JSON is built from that.
    fetchLatestCalibration(sensorId, latest);
    const std::string json = resetCalibrationResultJson(latest);
    const auto list = calibrationList(sensorId);
    // Only a failed lookup stops the reset; an empty list is tolerated below with a warning and a
    // result without an internal id.
    if (!list) return false;

    phpb::AddPhCalibrationResult record;
    record.set_sensor_uniqueid(sensorId);
    record.set_resultjsonstd(json);
    record.mutable_header()->set_createdbyuseruuid(context.user_uuid());
    record.set_username(context.user_name());
    record.set_phsettingversionuuid(constants::DEFAULT_CALIBRATION_SETTING_VERSION_ID);
    if (list->uuids().empty()) {
        logging::logWarning() << "PhSensorTypeHandler: calibration list of " << sensorId << " is empty";
    } else {
        // Treats the first id as belonging to the latest record, so the list must be ordered
        // newest first.
        record.set_sensorcalibrationinternalid(list->uuids(0));
    }
    phpb::PhCalibrationResultResponse added;
    deps.phCalibrationManager->AddNewPhCalibrationResult(record, added);
    if (!added.status().successfull()) {
        logging::logError() << "PhSensorTypeHandler: AddNewPhCalibrationResult failed";
        return false;
    }
    // Needs the ids that the manager returned for the stored result, so it stays behind the status
    // check.
    updateCalibrationVersion(added.calibrationresult().device_id(), added.calibrationresult().header().itemversionuuid());
    return true;
}

}  // namespace korvane::sensor
