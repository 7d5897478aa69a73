#pragma once

#include <QUuid>
#include <string>
#include <utility>
#include <vector>

#include <google/protobuf/message.h>

#include "dblayer/DbPhCalibrationManagement.h"

// The predefined pH buffers, buffer sets and calibration settings as messages, built from
// constants/PredefinedPhBuffers.h, and the procedures that write them through the pH layer.
// The procedures throw std::runtime_error at the first refused write.
namespace korvane::dblayer::DbPhCalibrationManagementUtils {

using PhBufferMessage = proto::korvane::ds::phcal::PhBuffer;
using PhBuffersetMessage = proto::korvane::ds::phcal::PhBufferset;
using PhCalibrationSettingMessage = proto::korvane::ds::phcal::PhCalibrationSetting;
using CreateUpateResponse = proto::korvane::ds::common::CreateUpateResponse;
using VersionHeader = proto::korvane::ds::common::VersionHeader;

// One data set, in processing order.
struct PredefinedBufferData {
    std::vector<PhBufferMessage> buffers;
    std::vector<PhBuffersetMessage> buffersets;
};

PredefinedBufferData PredefinedBufferData_0_0_1();
PredefinedBufferData PredefinedBufferData_0_0_10();
PredefinedBufferData PredefinedBufferData_0_0_11();
PhCalibrationSettingMessage DefaultPhCalibrationSetting();
PhCalibrationSettingMessage DefaultPhCalibrationHmkSetting();
// The version of the HMK setting that links the corrected "HMK-Kit".
PhCalibrationSettingMessage DefaultPhCalibrationHmkSetting_0_0_10();

PhBufferMessage MakePredefinedBuffer(const std::string& name, const std::string& itemId, const std::string& versionId,
                                     const std::vector<std::pair<double, double>>& points);
PhBuffersetMessage MakePredefinedBufferset(const std::string& name, const std::string& itemId,
                                           const std::string& versionId,
                                           const std::vector<std::pair<std::string, std::string>>& members);
void FillPredefinedVersionHeader(VersionHeader* header, const std::string& name, const std::string& itemId,
                                 const std::string& versionId);
PhCalibrationSettingMessage MakePhCalibrationSetting(const std::string& itemId, const std::string& versionId,
                                                     const std::string& buffersetId,
                                                     const std::string& buffersetVersionId, bool hmk,
                                                     const std::string& calibrationType);

// The first data set, then both default settings.
void InsertPredefinedBuffersAndSettings(DbPhCalibrationManagement& layer);
// Every buffer, then every set of the data, as new versions in force.
void UpdatePredefinedBuffersAndBuffersets(DbPhCalibrationManagement& layer, const PredefinedBufferData& data);
void InsertDefaultPhCalibrationSetting(DbPhCalibrationManagement& layer, const PhCalibrationSettingMessage& setting);
// Appends the HMK setting's version that links the corrected "HMK-Kit", when the setting's
// version in force is still the delivered one.
void UpdateDefaultPhCalibrationHmkSetting(DbPhCalibrationManagement& layer);

// Returns when the response succeeded; otherwise logs its error and throws
// "Error: while <context>.".
void CheckDbResponse(const CreateUpateResponse& response, const std::string& context);
// One debug line: the context, ": " and the message as indented protobuf JSON.
void LogMessageAsJson(const std::string& context, const google::protobuf::Message& message);
// Braces optional; anything else gives the null id.
QUuid UuidFromStdString(const std::string& text);

}  // namespace korvane::dblayer::DbPhCalibrationManagementUtils
