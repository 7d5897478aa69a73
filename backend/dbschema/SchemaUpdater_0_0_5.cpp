/*
 * Updates the display settings to the configured defaults through DefaultSettingsWrites, and
 * returns false if a standard exception is thrown on the way.
 */
#include "dbschema/SchemaUpdater_0_0_5.h"

#include "dbschema/DefaultSettingsWrites.h"
#include "logging/Logger.h"
#include "projectconfig/ApplicationSettingsConfig.h"

namespace korvane::tessaro::dblayer {

bool SchemaUpdater_0_0_5::update(QSqlDatabase& connection) {
    try {
        DefaultSettingsWrites writes(connection);
        logging::logInformation() << "Database: Update display settings.";
        // The values come from the same getter that SchemaUpdater_0_0_3 uses, not from a copy kept
        // for this version, so changing that getter changes what both steps write.
        const auto display = projectconfig::ApplicationSettingsConfig().getDefaultDisplaySettings();
        logging::logInformation() << "Database: update default Display settings.";
        writes.update(
            display, &DefaultSettingsWrites::Layer::UpdateDisplaySettings,
            {"Db Error: while update defualt Display setting:  ", "Error: while update defualt Display setting."});
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "Exception in SchemaUpdater_0_0_5::update: " << e.what();
        return false;
    }
}

}  // namespace korvane::tessaro::dblayer
