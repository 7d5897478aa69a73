/*
 * Runs a schema step in two stages, the table batch and then the default row, and turns a failure
 * of either into log lines and a false return.
 */
#include "dbschema/CalibrationSettingStep.h"

#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

#include "logging/Logger.h"

namespace korvane::tessaro::dblayer {

bool runCalibrationSettingStep(QSqlDatabase& connection, const TlVersion& version, const CalibrationSettingStep& step) {
    QSqlQuery query(connection);
    logging::logDebug() << "Updating database to version " << version.toString().toStdString() << "...";
    try {
        logging::logInformation() << "Database new schema initialization....";
        if (!query.exec(step.schema)) {
            logging::logCritical() << "Db Error: while creating tables.";
            logging::logCritical() << "Database Error: " << connection.lastError().text().toStdString();
            return false;
        }
        logging::logInformation() << step.insertingLine;
        std::string text;
        std::string debugInfo;
        if (!step.insertDefault(connection, text, debugInfo)) {
            logging::logError() << step.errorPrefix << text;
            logging::logDebug() << step.errorPrefix << debugInfo;
            // Caught just below, so a refused default and an exception from insertDefault itself
            // end in the same log line and the same false.
            throw std::runtime_error(step.failureText);
        }
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "Exception in " << step.stepName << "::update: " << e.what();
        // Nothing is undone here: tables already created are left to the caller's transaction.
        return false;
    }
}

}  // namespace korvane::tessaro::dblayer
