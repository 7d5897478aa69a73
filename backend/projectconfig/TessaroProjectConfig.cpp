#include "projectconfig/TessaroProjectConfig.h"

#include "constants/ExportNames.h"
#include "constants/PredefinedRecords.h"
#include "helpers/CalibrationNames.h"
#include "helpers/GenericMethods.h"
#include "helpers/PredefinedMethods.h"
#include "korvane_datastructures_phcalibration.pb.h"

namespace korvane::tessaro::projectconfig {

namespace {

namespace c = korvane::constants;
using proto::korvane::ds::common::VersionHeader;

void setPredefinedHeader(VersionHeader& header, const std::string& itemId, const std::string& versionId) {
    header.set_version(c::PREDEFINED_RECORD_VERSION);
    header.set_createdbyuseruuid(c::PREDEFINED_RECORD_CREATOR_ID);
    header.set_createdatts(c::PREDEFINED_RECORD_TIMESTAMP);
    header.set_editedbyuseruuid(c::PREDEFINED_RECORD_CREATOR_ID);
    header.set_editedatts(c::PREDEFINED_RECORD_TIMESTAMP);
    header.set_itemuuid(itemId);
    if (!versionId.empty()) header.set_itemversionuuid(versionId);
}

}  // namespace

void TessaroProjectConfig::initialize() {
    if (initialized) return;
    o2CalibrationSetting = std::make_shared<O2CalibrationSetting>();
    setPredefinedHeader(*o2CalibrationSetting->mutable_header(), c::O2_CALIBRATION_SETTING_ID,
                        c::O2_CALIBRATION_SETTING_VERSION_ID);
    o2CalibrationSetting->set_calibprocedure(proto::korvane::ds::o2cal::O2CALIB_PROCEDURE_DOSAT);
    o2CalibrationSetting->set_referencevalue(9.2);

    namespace cond = proto::korvane::ds::condcal;
    condCalibrationSetting = std::make_shared<CondCalibrationSetting>();
    setPredefinedHeader(*condCalibrationSetting->mutable_header(), c::COND_CALIBRATION_SETTING_ID,
                        c::COND_CALIBRATION_SETTING_VERSION_ID);
    condCalibrationSetting->set_calibtype(cond::COND_CALIB_AUTO);
    condCalibrationSetting->set_calibstandard(cond::COND_CALIB_STANDARD_5);
    condCalibrationSetting->set_calibreftemp(cond::COND_CALIB_TEMP_25);
    condCalibrationSetting->set_calibtempcomp(cond::COND_CALIB_TEMP_COMP_LIN);
    condCalibrationSetting->set_cell_constant(0.0);
    condCalibrationSetting->set_temp_comp_in_percent(2.0);
    condCalibrationSetting->set_temp_comp_factor(1.0);

    turbCalibrationSetting = std::make_shared<TurbCalibrationSetting>();
    setPredefinedHeader(*turbCalibrationSetting->mutable_header(), c::TURB_CALIBRATION_SETTING_ID,
                        c::TURB_CALIBRATION_SETTING_VERSION_ID);
    turbCalibrationSetting->set_calibtype("THREE_POINT");

    for (const auto& method : korvane::tessaro::predefinedMethodSettings()) {
        if (method.header().itemuuid() != c::METHOD_DATA_LOGGER_ID) predefinedMethodSettings.push_back(method);
    }
    calibrationResult = getCalibrationResult();
    sensorSettings = getSensorSettings();

    auditTrailSettings = std::make_shared<AuditTrailSettings>();
    setPredefinedHeader(*auditTrailSettings->mutable_header(), c::AUDIT_TRAIL_SETTINGS_ID, "");
    auditTrailSettings->set_audit_trail_activated(false);

    dataTransferSetting = std::make_shared<DataTransferSetting>();
    setPredefinedHeader(*dataTransferSetting->mutable_header(), c::DATA_TRANSFER_SETTING_ID, "");
    dataTransferSetting->set_datatype(proto::korvane::ds::common::kSystem);
    dataTransferSetting->mutable_export_setting()->set_datalocation("");
    dataTransferSetting->mutable_export_setting()->set_datascheduletype(proto::korvane::ds::common::kNone);
    initialized = true;
}

std::shared_ptr<TessaroProjectConfig::O2CalibrationSetting> TessaroProjectConfig::getO2CalibrationSetting() {
    initialize();
    return o2CalibrationSetting;
}
std::shared_ptr<TessaroProjectConfig::CondCalibrationSetting> TessaroProjectConfig::getCondCalibrationSetting() {
    initialize();
    return condCalibrationSetting;
}
std::shared_ptr<TessaroProjectConfig::TurbCalibrationSetting> TessaroProjectConfig::getTurbCalibrationSetting() {
    initialize();
    return turbCalibrationSetting;
}
std::shared_ptr<TessaroProjectConfig::AuditTrailSettings> TessaroProjectConfig::getAuditTrailSettings() {
    initialize();
    return auditTrailSettings;
}
std::shared_ptr<TessaroProjectConfig::DataTransferSetting> TessaroProjectConfig::getDataTransferSetting() {
    initialize();
    return dataTransferSetting;
}
std::vector<TessaroProjectConfig::MethodSetting> TessaroProjectConfig::getPredefinedMethodSettings() {
    initialize();
    return predefinedMethodSettings;
}

std::shared_ptr<TessaroProjectConfig::CalibrationResult> TessaroProjectConfig::getCalibrationResult() {
    auto result = std::make_shared<CalibrationResult>();
    setPredefinedHeader(*result->mutable_header(), c::DEFAULT_CALIBRATION_RESULT_ID,
                        c::DEFAULT_CALIBRATION_RESULT_VERSION_ID);
    result->set_device_id(c::DEFAULT_SENSOR_ID);
    result->set_calib_setting_version_id(c::DEFAULT_CALIBRATION_SETTING_VERSION_ID);
    result->set_sample_id("");
    result->set_username("");
    result->set_methodname(std::string(korvane::vex::method_names::kDefault));
    result->set_calib_type(proto::korvane::ds::calibration::kUnknown);
    result->mutable_calib_data()->PackFrom(proto::korvane::ds::phcal::PhCalibrationResultInfo());
    calibrationResult = result;
    return result;
}

std::shared_ptr<TessaroProjectConfig::SensorSettingsPayload> TessaroProjectConfig::getSensorSettings() {
    auto payload = std::make_shared<SensorSettingsPayload>();
    payload->mutable_header()->set_version(c::PREDEFINED_RECORD_VERSION);
    payload->set_resultjsonstd("{}");
    proto::korvane::ds::sensorsetting::SensorSettingsPh ph;
    auto& info = *ph.mutable_sensor_setting_info();
    info.set_unique_id(c::DEFAULT_SENSOR_ID);
    info.set_sensor_type(proto::korvane::ds::sensorsmessages::TYPE_UNKNOWN);
    info.set_model("Default_Model");
    info.set_serial_no("Default_Serial");
    payload->mutable_sensor_setting()->PackFrom(ph);
    sensorSettings = payload;
    return payload;
}

std::string ridUridMethodId() { return c::METHOD_OUR_SOUR_ID; }

proto::korvane::ds::methodsetting::MethodSetting createDataLoggerMethodSetting() {
    return korvane::tessaro::dataLoggerMethodSetting();
}

}  // namespace korvane::tessaro::projectconfig
