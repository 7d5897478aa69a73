#include "entities/CalibrationSettings.h"

#include "entities/PhBuffer.h"
#include "orm/ClassRegistry.h"

KORVANE_ENTITY_REGISTRATION(PhCalibrationSetting, "t_PhCalibrationSetting")

KORVANE_ENTITY_REGISTRATION(PhCalibrationSetting_version, "t_PhCalibrationSetting_version")

KORVANE_ENTITY_REGISTRATION(ConductivityCalibrationSetting, "t_ConductivityCalibrationSetting")

KORVANE_ENTITY_REGISTRATION(ConductivityCalibrationSetting_version, "t_ConductivityCalibrationSetting_version")

KORVANE_ENTITY_REGISTRATION(TurbidityCalibrationSetting, "t_TurbidityCalibrationSetting")

KORVANE_ENTITY_REGISTRATION(TurbidityCalibrationSetting_version, "t_TurbidityCalibrationSetting_version")
