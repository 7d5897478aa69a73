/*
 * Writes the default CSV export settings again, this time as an update through
 * DefaultSettingsWrites, and returns false if anything throws a standard exception.
 */
#include "dbschema/SchemaUpdater_0_0_4.h"

#include "dbschema/DefaultSettingsWrites.h"
#include "logging/Logger.h"
#include "projectconfig/ApplicationSettingsConfig.h"

namespace korvane::tessaro::dblayer {

bool SchemaUpdater_0_0_4::update(QSqlDatabase& connection) {
    try {
        DefaultSettingsWrites writes(connection);
        logging::logInformation() << "Database: updating default csv export settings.";
        // This is an update and not a create because SchemaUpdater_0_0_3 has already created these
        // settings, so the steps must run in version order.
        writes.update(projectconfig::ApplicationSettingsConfig().getDefaultCsvExportSettings(),
                      &DefaultSettingsWrites::Layer::UpdateCSVExportSettings,
                      {"Db Error: while inserting defualt csv export setting:  ",
                       "Error: while inserting defualt csv export setting."});
        return true;
    } catch (const std::exception& e) {
        logging::logError() << "Exception in SchemaUpdater_0_0_4::update: " << e.what();
        return false;
    }
}

}  // namespace korvane::tessaro::dblayer
