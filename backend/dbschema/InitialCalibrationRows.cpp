#include "dbschema/InitialCalibrationRows.h"

#include "dbcore/SchemaUpdaterBase.h"
#include "dblayer/PredefinedBufferCatalogue.h"

namespace korvane::tessaro::dblayer {

void writePredefinedPhRows(const QSqlDatabase& updateConnection) {
    korvane::dblayer::DbPhCalibrationManagement layer(dbcore::SchemaUpdaterBase::shareConnection(updateConnection));
    korvane::dblayer::DbPhCalibrationManagementUtils::InsertPredefinedBuffersAndSettings(layer);
}

}  // namespace korvane::tessaro::dblayer
