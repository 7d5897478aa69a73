/*
 * Converts ids between message text and QUuid; a null id becomes the braced all-zero text, not an
 * empty one.
 */
#include "dblayer/VersionHeaderMapping.h"

namespace korvane::dblayer::DbPhCalibrationManagementUtils {

QUuid uuidFromText(const std::string& text) { return QUuid::fromString(QString::fromStdString(text)); }

std::string uuidText(const QUuid& id) { return id.toString().toStdString(); }

}  // namespace korvane::dblayer::DbPhCalibrationManagementUtils
