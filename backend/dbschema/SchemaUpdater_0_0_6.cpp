/*
 * Creates the language settings from the configured defaults through DefaultSettingsWrites, with a
 * standard exception logged and turned into a false result.
 */
#include "dbschema/SchemaUpdater_0_0_6.h"

#include "dbschema/DefaultSettingsWrites.h"
#include "logging/Logger.h"
#include "projectconfig/ApplicationSettingsConfig.h"

namespace korvane::tessaro::dblayer {

bool SchemaUpdater_0_0_6::update(QSqlDatabase& connection) {
    try {
        DefaultSettingsWrites writes(connection);
        logging::logInformation() << "Database: Update Language Settings.";
        const auto language = projectconfig::ApplicationSettingsConfig().getDefaultLanguageSettings();
        logging::logInformation() << "Database: update default Language settings.";
        // Although the messages speak of an update, this calls CreateLanguageSettings: no earlier
        // step from 0.0.3 to 0.0.5 writes language settings.
        writes.create(
            language, &DefaultSettingsWrites::Layer::CreateLanguageSettings,
            {"Db Error: while update defualt Language setting:  ", "Error: while update defualt Language setting."});
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "Exception in SchemaUpdater_0_0_6::update: " << e.what();
        return false;
    }
}

}  // namespace korvane::tessaro::dblayer
