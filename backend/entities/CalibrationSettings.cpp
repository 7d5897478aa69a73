/*
 * Registers the pH, conductivity and turbidity calibration settings, items and versions alike,
 * under their table names, and implements the stream operators of the turbidity item.
 */
#include "entities/CalibrationSettings.h"

#include "entities/PhBuffer.h"
#include "orm/ClassRegistry.h"
#include "orm/DataStream.h"

KORVANE_ENTITY_REGISTRATION(PhCalibrationSetting, "t_PhCalibrationSetting")

KORVANE_ENTITY_REGISTRATION(PhCalibrationSetting_version, "t_PhCalibrationSetting_version")

KORVANE_ENTITY_REGISTRATION(ConductivityCalibrationSetting, "t_ConductivityCalibrationSetting")

KORVANE_ENTITY_REGISTRATION(ConductivityCalibrationSetting_version, "t_ConductivityCalibrationSetting_version")

KORVANE_ENTITY_REGISTRATION(TurbidityCalibrationSetting, "t_TurbidityCalibrationSetting")

KORVANE_ENTITY_REGISTRATION(TurbidityCalibrationSetting_version, "t_TurbidityCalibrationSetting_version")

QDataStream& operator<<(QDataStream& out, const TurbidityCalibrationSetting& item) {
    // Saving and loading both go through the mapper, so a change to one side has to be matched on
    // the other to keep streams readable.
    return korvane::orm::saveToStream(out, item);
}

QDataStream& operator>>(QDataStream& in, TurbidityCalibrationSetting& item) {
    return korvane::orm::loadFromStream(in, item);
}
