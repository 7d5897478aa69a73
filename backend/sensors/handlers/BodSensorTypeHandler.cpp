#include "sensors/handlers/BodSensorTypeHandler.h"

#include "calibrationdata/SensorCalibrationDataManager.h"
#include "helpers/CalibrationNames.h"
#include "logging/Logger.h"
#include "sensors/utils/SensorUtils.h"
#include "sensorsettings/SensorSettingsManager.h"

namespace korvane::sensor {

namespace {

namespace evpb = proto::korvane::ds::sensorevents;
namespace vexpb = proto::korvane::ds::measurement::vex;
using Settings = sspb::SensorSettingsBod;
constexpr int32_t kDefaultIntervalDays = 30;
constexpr int32_t kDecimalPoint = 2;
constexpr const char* kManual = "man";
constexpr const char* kAutomatic = "auto";

}  // namespace

BodSensorTypeHandler::BodSensorTypeHandler(SensorTypeHandlerDependencies dependencies)
    : BaseSensorTypeHandler(std::move(dependencies), proto::korvane::ds::sensorsmessages::TYPE_RALVIX) {}

BaseSensorTypeHandler::UniqueIDListResponse BodSensorTypeHandler::calibrationList(const std::string& sensorId) const {
    UniqueIDListResponse list;
    deps.calibrationDataManager->FetchBODCalibrationList(uniqueId(sensorId), list);
    return list;
}

bool BodSensorTypeHandler::fetchCalibrationDetails(const std::string& sensorId, int32_t count,
                                                   std::vector<BodInfo>& details) const {
    proto::korvane::ds::common::GenericResponses records;
    const bool ok = fetchRecords(sensorId, count, [this](const auto& filters, auto& reply) {
        deps.calibrationDataManager->GetBODSensorCalibrationFilterData(filters, reply);
    }, records);
    if (!ok) return false;
    for (const auto& record : records.data()) {
        BodInfo info;
        if (record.UnpackTo(&info)) details.push_back(std::move(info));
    }
    return true;
}

int BodSensorTypeHandler::getSettings(const std::string& sensorId, sspb::SensorSettings* out) {
    Settings settings;
    if (!readSettingsFromSensor(sensorId, settings)) return sspb::SETTINGS_ERROR_SENSOR_NOT_AVAILABLE;
    settings.set_decimal_point(kDecimalPoint);
    const ReportedInterval interval = reportedInterval(settings.calibration_interval(), kDefaultIntervalDays);
    settings.set_calibration_interval(interval.days);
    settings.set_calibration_interval_active_status(interval.active);
    Settings stored;
    if (loadKnownSensorSettings(sensorId, stored)) {
        settings.set_salinity_auto_sensor(stored.salinity_auto_sensor());
        settings.set_salinity_auto_sensor_name(stored.salinity_auto_sensor_name());
    }
    *out->mutable_identity() = settings.sensor_setting_info();
    *out->mutable_bod() = settings;
    std::vector<BodInfo> latest;
    if (fetchCalibrationDetails(sensorId, 1, latest) && !latest.empty()) out->mutable_latest_calibration()->PackFrom(latest.front());
    const UniqueIDListResponse list = calibrationList(sensorId);
    out->set_latest_calibration_external(!list.uuids().empty() && isLatestCalibrationExternal(list));
    vexpb::BodSensorRuntimeSettingResponse runtime;
    deps.settingsManager->GetBodRuntimeSettings(uniqueId(sensorId), runtime);
    if (runtime.status().successfull()) *out->mutable_bod_runtime() = runtime.bod_runtime_settings();
    *out->mutable_calibration() = buildCalibrationSummary(sensorId).summary;
    return sspb::SETTINGS_ERROR_NONE;
}

int BodSensorTypeHandler::updateSettings(const sspb::SensorSettings& request,
                                         const sspb::SensorSettingsRequestContext& context) {
    return updateSettingsShape(
        request, context,
        [](const Message& requestedMessage, Message& currentMessage) {
            const auto& requested = static_cast<const Settings&>(requestedMessage);
            auto& current = static_cast<Settings&>(currentMessage);
            const std::string& state = requested.salinity_adjust_state();
            current.set_is_on_default(false);
            current.set_sensor_name(requested.sensor_name());
            current.set_measurement_mode(requested.measurement_mode());
            current.set_decimal_point(kDecimalPoint);
            current.set_salinity_adjust_state(state);
            current.set_salinity_adjust(state == kManual || state == kAutomatic);
            if (state == kManual) current.set_salinity_man_value(requested.salinity_man_value());
            if (state == kAutomatic) {
                current.set_salinity_auto_sensor(requested.salinity_auto_sensor());
                current.set_salinity_auto_sensor_name(requested.salinity_auto_sensor_name());
            }
            current.set_calibration_interval_active_status(requested.calibration_interval_active_status());
            current.set_calibration_interval(
                requested.calibration_interval_active_status() ? requested.calibration_interval() : 0);
        },
        [](const Message& writtenMessage, Message& readBackMessage) {
            const auto& written = static_cast<const Settings&>(writtenMessage);
            auto& record = static_cast<Settings&>(readBackMessage);
            record.set_decimal_point(written.decimal_point());
            record.set_calibration_interval_active_status(written.calibration_interval_active_status());
            record.set_salinity_auto_sensor(written.salinity_auto_sensor());
            record.set_salinity_auto_sensor_name(written.salinity_auto_sensor_name());
            *record.mutable_sensor_setting_info() = written.sensor_setting_info();
        });
}

int BodSensorTypeHandler::resetSettings(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context) {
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
    if (!written.status().successfull()) {
        logging::logError() << "BodSensorTypeHandler: ResetToDefaultBODCalibrationResult failed";
        return false;
    }
    std::vector<BodInfo> latest;
    fetchCalibrationDetails(sensorId, 1, latest);
    BodInfo info;
    if (!latest.empty()) {
        info = latest.front();
        info.mutable_payload()->set_comment("sensor reset");
    }
    const UniqueIDListResponse list = calibrationList(sensorId);
    if (!list.status().successfull()) return false;
    const CalibrationResult record = resetRecord(sensorId, context, proto::korvane::ds::calibration::kBod,
                                                 korvane::vex::method_names::kBod, info, list, "BodSensorTypeHandler");
    proto::korvane::ds::o2cal::O2CalibrationResultResponse stored;
    deps.calibrationDataManager->AddNewO2CalibrationResult(record, stored);
    if (!stored.status().successfull()) {
        logging::logError() << "BodSensorTypeHandler: AddNewO2CalibrationResult failed";
        return false;
    }
    updateCalibrationVersion(stored.result().sensor_id(), stored.result().header().itemversionuuid());
    return true;
}

bool BodSensorTypeHandler::fillRuntimeSettings(const std::string& sensorId, CalibrationSummary& summary) {
    vexpb::BodSensorRuntimeSettingResponse runtime;
    deps.settingsManager->GetBodRuntimeSettings(uniqueId(sensorId), runtime);
    if (!runtime.status().successfull()) return false;
    summary.set_cap_serial(runtime.bod_runtime_settings().cap_serial());
    return true;
}

void BodSensorTypeHandler::syncSalinityProvidingSensor(const std::string& sensorId) {
    Settings probe;
    Settings stored;
    if (!readSettingsFromSensor(sensorId, probe) || !loadKnownSensorSettings(sensorId, stored)) return;
    if (probe.salinity_adjust_state() != kAutomatic || stored.salinity_adjust_state() != kAutomatic ||
        stored.salinity_auto_sensor().empty())
        return;
    vexpb::BodSensorRuntimeSettingResponse runtime;
    deps.settingsManager->GetBodRuntimeSettings(uniqueId(sensorId), runtime);
    if (!runtime.status().successfull()) {
        logging::logError() << "BodSensorTypeHandler: reading runtime settings of " << sensorId << " failed";
        return;
    }
    vexpb::BodSensorRuntimeSettingUpdateRequest update;
    *update.mutable_sensor_id() = uniqueId(sensorId);
    auto& settings = *update.mutable_bod_runtime_settings();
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
    CalibrationSummaryBuild build;
    CalibrationSummary& summary = build.summary;
    summary.set_quality_mode(evpb::QUALITY_MODE_STANDARD);
    summary.set_std_quality(evpb::STD_QUALITY_UNKNOWN);
    summary.set_hmk_initial_slope(-1.0);
    summary.set_hmk_initial_offset(-1.0);
    syncSalinityProvidingSensor(sensorId);
    fillRuntimeSettings(sensorId, summary);
    summariseRatedByValidity(
        sensorId, build,
        [](const google::protobuf::Any& data) {
            BodInfo info;
            data.UnpackTo(&info);
            return CurrentCalibration{info.payload().bvalid(), info.payload().bdefault(), info.payload().completedat()};
        },
        [&] { return calibrationList(sensorId); }, kDefaultIntervalDays, &::utils::SensorUtils::bodQualityToStandardQuality);
    return build;
}

int BodSensorTypeHandler::getCalibrationHistory(const std::string& sensorId, int32_t count,
                                                sspb::CalibrationHistoryReply* reply) {
    return historyShape(sensorId, count, reply, [this](const auto& filters, auto& records) {
        deps.calibrationDataManager->GetBODSensorCalibrationFilterData(filters, records);
    });
}

}  // namespace korvane::sensor
