/*
 * Builds the settings layer on a shared handle of the step's connection and turns a failed write
 * into log lines and an exception.
 */
#include "dbschema/DefaultSettingsWrites.h"

#include <stdexcept>

#include "dbcore/SchemaUpdaterBase.h"
#include "logging/Logger.h"

namespace korvane::tessaro::dblayer {

DefaultSettingsWrites::DefaultSettingsWrites(const QSqlDatabase& updateConnection)
    : layer(dbcore::SchemaUpdaterBase::shareConnection(updateConnection)) {}

void DefaultSettingsWrites::require(const Layer::RequestStatus& status, const FailureTexts& texts) {
    if (status.successfull()) return;
    // Logged before the throw because the exception carries only the fixed text, not the status's
    // details.
    logging::logError() << texts.logPrefix << status.error().text();
    logging::logDebug() << texts.logPrefix << status.error().debuginfo();
    throw std::runtime_error(texts.exceptionText);
}

}  // namespace korvane::tessaro::dblayer
