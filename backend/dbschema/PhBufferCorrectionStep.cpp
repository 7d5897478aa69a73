#include "dbschema/PhBufferCorrectionStep.h"

#include "dbcore/SchemaUpdaterBase.h"
#include "logging/Logger.h"

namespace korvane::tessaro::dblayer {

namespace utils = korvane::dblayer::DbPhCalibrationManagementUtils;

bool runPhBufferCorrection(const QSqlDatabase& updateConnection, const PhBufferCorrection& correction) {
    try {
        korvane::dblayer::DbPhCalibrationManagement layer(dbcore::SchemaUpdaterBase::shareConnection(updateConnection));
        logging::logInformation() << correction.informationLine;
        utils::UpdatePredefinedBuffersAndBuffersets(layer, correction.data());
        if (correction.relinkHmkSetting) utils::UpdateDefaultPhCalibrationHmkSetting(layer);
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "Exception in " << correction.stepName << "::update: " << e.what();
        return false;
    }
}

}  // namespace korvane::tessaro::dblayer
