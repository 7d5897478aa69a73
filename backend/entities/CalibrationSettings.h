/*
 * Declares the calibration settings for pH, conductivity and turbidity, each as an item plus its
 * versions. The three items have the same shape: an ID, the version in force, creation data, a
 * predefined flag and the list of versions. What differs per measurement lies in the version
 * classes, which refer back to their item. The pH version additionally links to a buffer-set
 * version declared elsewhere, and the turbidity item alone can be written to and read from a
 * QDataStream.
 */
#pragma once

#include <QDataStream>

#include "orm/EntityDeclaration.h"

// The classes are named up front because each item's list mentions its version class before that
// class is defined.
class ConductivityCalibrationSetting;
// Its cell constant and the two compensation figures are double columns, while the standard,
// reference temperature and compensation kind are text holding enumeration value names. Renaming
// an enumeration value would therefore leave stored rows with the old name.
class ConductivityCalibrationSetting_version;
// Only named here; code that uses members of the linked buffer set needs entities/PhBuffer.h too.
// The link goes to one version of the set and not to the set's item, so a setting version stays
// tied to that version.
class PhBufferset_version;
class PhCalibrationSetting;
// Holds the editable part of a pH setting, including its name, so a setting can carry different
// names in different versions.
class PhCalibrationSetting_version;
class TurbidityCalibrationSetting;
// The number of points is kept in calib_type as text, so it has to be interpreted before it can be
// used as a count.
class TurbidityCalibrationSetting_version;

// A pH calibration setting item and the version in force.
#define PhCalibrationSetting_FIELDS(F)                                                                       \
    F(ID, QUuid, PhCalibrationSetting_id)                                                                    \
    F(COLUMN, QUuid, current_version_id)                                                                     \
    F(COLUMN, QUuid, created_by_user_uuid)                                                                   \
    F(COLUMN, std::string, created_at_ts)                                                                    \
    F(COLUMN, bool, predefined)                                                                              \
    F(ONE_TO_MANY, List<PhCalibrationSetting_version>, relationship_with_version, "PhCalibrationSetting_id")
// PhCalibrationSetting_id appears in two roles: it is this item's own ID and also the version's
// reference to the item. The quoted string in the list means the version's field, so renaming that
// field requires changing the string. The conductivity and turbidity pairs follow the same
// pattern.
KORVANE_ENTITY(PhCalibrationSetting)

// One version of a pH calibration setting, linked to the buffer-set version it works through.
#define PhCalibrationSetting_version_FIELDS(F)                       \
    F(ID, QUuid, PhCalibrationSetting_version_id)                    \
    F(COLUMN, std::string, version)                                  \
    F(COLUMN, QUuid, edited_by_user_uuid)                            \
    F(COLUMN, std::string, edited_at_ts)                             \
    F(COLUMN, bool, auto_cal)                                        \
    F(COLUMN, bool, hmk)                                             \
    F(COLUMN, std::string, calibration_type)                         \
    F(COLUMN, std::string, name)                                     \
    F(MANY_TO_ONE, PhCalibrationSetting, PhCalibrationSetting_id)    \
    F(MANY_TO_ONE, PhBufferset_version, relationship_with_bufferset)
KORVANE_ENTITY(PhCalibrationSetting_version)

// A conductivity calibration setting item and the version in force.
#define ConductivityCalibrationSetting_FIELDS(F)    \
    F(ID, QUuid, ConductivityCalibrationSetting_id) \
    F(COLUMN, QUuid, current_version_id)            \
    F(COLUMN, QUuid, created_by_user_uuid)          \
    F(COLUMN, std::string, created_at_ts)           \
    F(COLUMN, bool, predefined)                     \
    F(ONE_TO_MANY, List<ConductivityCalibrationSetting_version>, relationship_with_version, "ConductivityCalibrationSetting_id")
KORVANE_ENTITY(ConductivityCalibrationSetting)

// One version of a conductivity calibration setting (enumerations as value names).
#define ConductivityCalibrationSetting_version_FIELDS(F)                              \
    F(ID, QUuid, ConductivityCalibrationSetting_version_id)                           \
    F(COLUMN, std::string, version)                                                   \
    F(COLUMN, QUuid, edited_by_user_uuid)                                             \
    F(COLUMN, std::string, edited_at_ts)                                              \
    F(COLUMN, std::string, calib_type)                                                \
    F(COLUMN, std::string, standard)                                                  \
    F(COLUMN, std::string, reference_temp)                                            \
    F(COLUMN, std::string, temp_compensation)                                         \
    F(COLUMN, double, cell_constant)                                                  \
    F(COLUMN, double, temp_comp_in_percent)                                           \
    F(COLUMN, double, temp_comp_factor)                                               \
    F(MANY_TO_ONE, ConductivityCalibrationSetting, ConductivityCalibrationSetting_id)
KORVANE_ENTITY(ConductivityCalibrationSetting_version)

// A turbidity calibration setting item and the version in force.
#define TurbidityCalibrationSetting_FIELDS(F)    \
    F(ID, QUuid, TurbidityCalibrationSetting_id) \
    F(COLUMN, QUuid, current_version_id)         \
    F(COLUMN, QUuid, created_by_user_uuid)       \
    F(COLUMN, std::string, created_at_ts)        \
    F(COLUMN, bool, predefined)                  \
    F(ONE_TO_MANY, List<TurbidityCalibrationSetting_version>, relationship_with_version, "TurbidityCalibrationSetting_id")
KORVANE_ENTITY(TurbidityCalibrationSetting)

// One version of a turbidity calibration setting: its number of points.
#define TurbidityCalibrationSetting_version_FIELDS(F)                           \
    F(ID, QUuid, TurbidityCalibrationSetting_version_id)                        \
    F(COLUMN, std::string, version)                                             \
    F(COLUMN, QUuid, edited_by_user_uuid)                                       \
    F(COLUMN, std::string, edited_at_ts)                                        \
    F(COLUMN, std::string, calib_type)                                          \
    F(MANY_TO_ONE, TurbidityCalibrationSetting, TurbidityCalibrationSetting_id)
KORVANE_ENTITY(TurbidityCalibrationSetting_version)

// The mapper's QDataStream form of the turbidity setting item.
QDataStream& operator<<(QDataStream& out, const TurbidityCalibrationSetting& item);
// Loads into an existing item and returns the stream, so reads can be chained and the caller
// checks the stream's status afterwards.
QDataStream& operator>>(QDataStream& in, TurbidityCalibrationSetting& item);
