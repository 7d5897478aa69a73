#pragma once

#include <string>

#include "entities/CalibrationSettings.h"
#include "entities/O2CalibrationSetting.h"

#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"
#include "korvane_datastructures_turbcalibration.pb.h"

// Converters between the calibration-setting messages of pH, oxygen, conductivity and
// turbidity and their item and version entities. The wrappers (*_proto_to_orm) fill the item
// attached to the version's parent relation first, then the version. Enumerations are stored
// as the names of their values; a value outside a table is stored as the table's fallback
// text, a text outside it reads as 0.
namespace korvane::dblayer::DbPhCalibrationManagementUtils {

using PhCalibrationSettingMessage = proto::korvane::ds::phcal::PhCalibrationSetting;
using O2CalibrationSettingMessage = proto::korvane::ds::o2cal::O2CalibrationSetting;
using CondCalibrationSettingMessage = proto::korvane::ds::condcal::CondCalibrationSetting;
using TurbCalibrationSettingMessage = proto::korvane::ds::turbcal::TurbCalibrationSetting;

void convert_phCalibrationSetting_proto_to_orm(const PhCalibrationSettingMessage& message,
                                               PhCalibrationSetting_version& version);
void convert_phCalibrationSetting_proto_to_item(const PhCalibrationSettingMessage& message, PhCalibrationSetting& item);
void convert_phCalibrationSetting_proto_to_version(const PhCalibrationSettingMessage& message,
                                                   PhCalibrationSetting_version& version);
// Needs the version's buffer-set version with its item loaded for buffersetUuid.
void convert_phCalibrationSetting_orm_to_proto(const PhCalibrationSetting_version& version,
                                               PhCalibrationSettingMessage* message);

void convert_o2CalibrationSetting_proto_to_orm(const O2CalibrationSettingMessage& message,
                                               O2CalibrationSetting_version& version);
void convert_o2CalibrationSetting_proto_to_item(const O2CalibrationSettingMessage& message, O2CalibrationSetting& item);
void convert_o2CalibrationSetting_proto_to_version(const O2CalibrationSettingMessage& message,
                                                   O2CalibrationSetting_version& version);
void convert_o2CalibrationSetting_orm_to_proto(const O2CalibrationSetting_version& version,
                                               O2CalibrationSettingMessage* message);
std::string convert_o2CalibrationProcedure_enum_to_string(int value);
int convert_o2CalibrationProcedure_string_to_enum(const std::string& text);

void convert_condCalibrationSetting_proto_to_orm(const CondCalibrationSettingMessage& message,
                                                 ConductivityCalibrationSetting_version& version);
void convert_condCalibrationSetting_proto_to_item(const CondCalibrationSettingMessage& message,
                                                  ConductivityCalibrationSetting& item);
void convert_condCalibrationSetting_proto_to_version(const CondCalibrationSettingMessage& message,
                                                     ConductivityCalibrationSetting_version& version);
void convert_condCalibrationSetting_orm_to_proto(const ConductivityCalibrationSetting_version& version,
                                                 CondCalibrationSettingMessage* message);
std::string convert_condCalibrationType_enum_to_string(int value);
int convert_condCalibrationType_string_to_enum(const std::string& text);
std::string convert_condCalibrationStandard_enum_to_string(int value);
int convert_condCalibrationStandard_string_to_enum(const std::string& text);
std::string convert_condReferenceTemperature_enum_to_string(int value);
int convert_condReferenceTemperature_string_to_enum(const std::string& text);
std::string convert_condTemperatureComp_enum_to_string(int value);
int convert_condTemperatureComp_string_to_enum(const std::string& text);

void convert_turbCalibrationSetting_proto_to_orm(const TurbCalibrationSettingMessage& message,
                                                 TurbidityCalibrationSetting_version& version);
void convert_turbCalibrationSetting_proto_to_item(const TurbCalibrationSettingMessage& message,
                                                  TurbidityCalibrationSetting& item);
void convert_turbCalibrationSetting_proto_to_version(const TurbCalibrationSettingMessage& message,
                                                     TurbidityCalibrationSetting_version& version);
void convert_turbCalibrationSetting_orm_to_proto(const TurbidityCalibrationSetting_version& version,
                                                 TurbCalibrationSettingMessage* message);

}  // namespace korvane::dblayer::DbPhCalibrationManagementUtils
