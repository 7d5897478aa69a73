#include "VEX_HttpServer/TurbiditySessions.h"

#include "calibration/TurbidityCalibration.h"

TurbiditySessionStatus GetTurbiditySessionStatus(const std::string& id) {
    TurbidityCalibrationStatus status;
    getTurbidityCalibration()->GetCalibStatus(id, status);
    return {status.state, status.calPoint, status.standard, status.error};
}

int TurbiditySessionDoCalPoint(const std::string& id, int32_t calPoint, double standardInNTU) {
    return getTurbidityCalibration()->DoCalPoint(id, calPoint, standardInNTU);
}

int TurbiditySessionCancel(const std::string& id) { return getTurbidityCalibration()->DoCancel(id); }

int TurbiditySessionAccept(const std::string& id, const std::string& completedAt, const std::string& userName,
                           bool bDefault) {
    return getTurbidityCalibration()->AcceptCalibration(id, completedAt, userName, bDefault);
}
