#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korvane::testsupport {

// korvane-ledgerd's gRPC services in the order of registration, each with one read that takes
// an empty request; data transfer and device reset have no read that changes nothing (empty).
inline const std::vector<std::pair<std::string, std::string>> LEDGERD_SERVICE_READS = {
    {"grpc.korvane.datetime.DateTimeService", "GetClockTimeUTC"},
    {"grpc.korvane.usermanagement.UserManagementService", "GetAllUsers"},
    {"grpc.korvane.apiaccess.ApiAccessService", "GetApiAccessesForUser"},
    {"grpc.korvane.network.NetworkService", "GetNetworkSettings"},
    {"grpc.korvane.applicationsettings.ApplicationSettingsManagement", "GetUserManagementSettings"},
    {"grpc.korvane.audittrail.AuditTrailManagement", "GetFilterAuditTrails"},
    {"grpc.korvane.datatransfer.DataTransferService", ""},
    {"grpc.korvane.devicereset.DeviceResetService", ""},
    {"grpc.korvane.methodsetting.MethodSettingManagement", "GetAllMethodSettings"},
    {"grpc.korvane.measurementlog.MeasurementLogManagement", "GetAllLogSessions"},
    {"grpc.korvane.tessaro.applicationsettings.TessaroApplicationSettingsManagement", "GetMiscSettings"},
    {"grpc.korvane.measurement.MeasurementService", "GetSensorDiscoveryState"},
    {"grpc.korvane.phcalibration.PhCalibrationService", "GetAllPhBuffers"},
    {"grpc.korvane.condcalibration.CondCalibrationService", "GetCondCalibrationSetting"},
    {"grpc.korvane.o2calibration.O2CalibrationService", "GetO2CalibrationSetting"},
    {"grpc.korvane.turbcalibration.TurbCalibrationService", "GetTurbCalibrationSetting"},
    {"grpc.korvane.sensorsettings.SensorSettingsService", "GetAllKnownSensors"},
    {"grpc.korvane.vex.measurementresults.MeasurementResultsService", "GetASpecificMeasurementResult"},
};

}  // namespace korvane::testsupport
