/*
 * Creates the default CSV export settings and then writes the default display settings as an
 * update. Both go through one DefaultSettingsWrites object bound to the given connection, each
 * with its own pair of error texts.
 */
#include "dbschema/SchemaUpdater_0_0_3.h"

#include "dbschema/DefaultSettingsWrites.h"
#include "logging/Logger.h"
#include "projectconfig/ApplicationSettingsConfig.h"

namespace korvane::tessaro::dblayer {

bool SchemaUpdater_0_0_3::update(QSqlDatabase& connection) {
    try {
        DefaultSettingsWrites writes(connection);
        logging::logInformation() << "Database: inserting default csv export settings.";
        projectconfig::ApplicationSettingsConfig config;
        // CSV export settings are new in this step and so are created, whereas the display
        // settings below are updated.
        writes.create(config.getDefaultCsvExportSettings(), &DefaultSettingsWrites::Layer::CreateCSVExportSettings,
                      {"Db Error: while inserting defualt csv export setting:  ",
                       "Error: while inserting defualt csv export setting."});
        logging::logInformation() << "Database: update default Display settings.";
        writes.update(
            config.getDefaultDisplaySettings(), &DefaultSettingsWrites::Layer::UpdateDisplaySettings,
            {"Db Error: while update defualt Display setting:  ", "Error: while update defualt Display setting."});
        // Reached unless something above throws; an exception from the first write also skips the
        // second.
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "Exception in SchemaUpdater_0_0_3::update: " << e.what();
        return false;
    }
}

}  // namespace korvane::tessaro::dblayer
