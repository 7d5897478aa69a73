#pragma once

#include <QSqlDatabase>
#include <string>

#include "dblayer/PredefinedBufferCatalogue.h"

namespace korvane::tessaro::dblayer {

// What one pH buffer correction step writes: its log line, its data set and, for the step
// that corrects "HMK-Kit", the new version of the HMK setting.
struct PhBufferCorrection {
    std::string stepName;
    std::string informationLine;
    korvane::dblayer::DbPhCalibrationManagementUtils::PredefinedBufferData (*data)();
    bool relinkHmkSetting;
};

// Writes the correction through the pH layer on the step's update connection, so its rows
// commit with the step's version; false (logged) when a write was refused.
bool runPhBufferCorrection(const QSqlDatabase& updateConnection, const PhBufferCorrection& correction);

}  // namespace korvane::tessaro::dblayer
