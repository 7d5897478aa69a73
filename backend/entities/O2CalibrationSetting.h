#pragma once

#include "orm/EntityDeclaration.h"

class O2CalibrationSetting;
class O2CalibrationSetting_version;

// The oxygen calibration setting item and the version in force.
#define O2CalibrationSetting_FIELDS(F)                                                                       \
    F(ID, QUuid, O2CalibrationSetting_id)                                                                    \
    F(COLUMN, QUuid, current_version_id)                                                                     \
    F(COLUMN, QUuid, created_by_user_uuid)                                                                   \
    F(COLUMN, std::string, created_at_ts)                                                                    \
    F(COLUMN, bool, predefined)                                                                              \
    F(ONE_TO_MANY, List<O2CalibrationSetting_version>, relationship_with_version, "O2CalibrationSetting_id")
KORVANE_ENTITY(O2CalibrationSetting)

// One version of the oxygen calibration setting.
#define O2CalibrationSetting_version_FIELDS(F)                    \
    F(ID, QUuid, O2CalibrationSetting_version_id)                 \
    F(COLUMN, std::string, version)                               \
    F(COLUMN, QUuid, edited_by_user_uuid)                         \
    F(COLUMN, std::string, edited_at_ts)                          \
    F(COLUMN, bool, lyr_check)                                    \
    F(COLUMN, std::string, calib_procedure)                       \
    F(COLUMN, double, reference_value)                            \
    F(COLUMN, bool, zero_cal)                                     \
    F(MANY_TO_ONE, O2CalibrationSetting, O2CalibrationSetting_id)
KORVANE_ENTITY(O2CalibrationSetting_version)

// The version table as it was before zero_cal existed: used only to insert the predefined
// default setting while a database is built, before that column is added.
struct O2CalibrationSetting_version_v1 {
    QUuid O2CalibrationSetting_version_id;
    std::string version;
    QUuid edited_by_user_uuid;
    std::string edited_at_ts;
    bool lyr_check = false;
    std::string calib_procedure;
    double reference_value = 0.0;
    QUuid O2CalibrationSetting_id;
};

template <>
void korvane::orm::registerClass(korvane::orm::ClassDef<O2CalibrationSetting_version_v1>& d);
