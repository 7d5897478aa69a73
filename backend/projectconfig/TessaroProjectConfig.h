#pragma once

#include <memory>
#include <string>
#include <vector>

#include "korvane_datastructures_applicationsettings.pb.h"
#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_methodsetting.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_datastructures_sensorsettings.pb.h"
#include "korvane_datastructures_turbcalibration.pb.h"

namespace korvane::tessaro::projectconfig {

// The default rows the schema updates write, as ready-built messages. Each update makes its
// own instance; the shared pointers point at the held messages.
class TessaroProjectConfig {
public:
    using O2CalibrationSetting = proto::korvane::ds::o2cal::O2CalibrationSetting;
    using CondCalibrationSetting = proto::korvane::ds::condcal::CondCalibrationSetting;
    using TurbCalibrationSetting = proto::korvane::ds::turbcal::TurbCalibrationSetting;
    using MethodSetting = proto::korvane::ds::methodsetting::MethodSetting;
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;
    using SensorSettingsPayload = proto::korvane::ds::sensorsetting::SensorSettingsPayload;
    using AuditTrailSettings = proto::korvane::ds::appsettings::AuditTrailSettings;
    using DataTransferSetting = proto::korvane::ds::appsettings::DataTransferSetting;

    std::shared_ptr<O2CalibrationSetting> getO2CalibrationSetting();
    std::shared_ptr<CondCalibrationSetting> getCondCalibrationSetting();
    std::shared_ptr<TurbCalibrationSetting> getTurbCalibrationSetting();
    std::shared_ptr<AuditTrailSettings> getAuditTrailSettings();
    std::shared_ptr<DataTransferSetting> getDataTransferSetting();
    // "Free_Measurement", "LYR_Check", "OUR_SOUR", in this order.
    std::vector<MethodSetting> getPredefinedMethodSettings();
    // Built anew on every call.
    std::shared_ptr<CalibrationResult> getCalibrationResult();
    std::shared_ptr<SensorSettingsPayload> getSensorSettings();

private:
    void initialize();

    bool initialized = false;
    std::shared_ptr<O2CalibrationSetting> o2CalibrationSetting;
    std::shared_ptr<CondCalibrationSetting> condCalibrationSetting;
    std::shared_ptr<TurbCalibrationSetting> turbCalibrationSetting;
    std::vector<MethodSetting> predefinedMethodSettings;
    std::shared_ptr<CalibrationResult> calibrationResult;
    std::shared_ptr<SensorSettingsPayload> sensorSettings;
    std::shared_ptr<AuditTrailSettings> auditTrailSettings;
    std::shared_ptr<DataTransferSetting> dataTransferSetting;
};

// The item identifier of the predefined "OUR_SOUR" method.
std::string ridUridMethodId();
// The predefined "Data Logger" method.
proto::korvane::ds::methodsetting::MethodSetting createDataLoggerMethodSetting();

}  // namespace korvane::tessaro::projectconfig
