/*
 * Writes the default settings records one after another through a single DefaultSettingsWrites, so
 * they share one layer and one update connection. Each default message comes from one of three
 * configuration objects and is paired with the layer's create operation for its kind. The first
 * refused write throws, and the records after it are not tried.
 */
#include "dbschema/InitialSettingsRows.h"

#include "dbschema/DefaultSettingsWrites.h"
#include "logging/Logger.h"
#include "projectconfig/ApplicationSettingsConfig.h"
#include "projectconfig/TessaroApplicationSettingsConfig.h"
#include "projectconfig/TessaroProjectConfig.h"

namespace korvane::tessaro::dblayer {

namespace {

using Layer = DefaultSettingsWrites::Layer;

// The words go unchanged into both texts: "default Network" gives the log prefix "Db Error: while
// inserting default Network setting:  " and the exception text "Error: while inserting default
// Network setting."
DefaultSettingsWrites::FailureTexts textsOf(const std::string& words) {
    return {"Db Error: while inserting " + words + " setting:  ", "Error: while inserting " + words + " setting."};
}

}  // namespace

void writeInitialSettingsRows(const QSqlDatabase& updateConnection) {
    DefaultSettingsWrites writes(updateConnection);
    korvane::projectconfig::ApplicationSettingsConfig platform;
    projectconfig::ApplicationSettingsConfig instrument;
    projectconfig::TessaroProjectConfig project;

    logging::logInformation() << "Database: inserting default DateTime settings.";
    // The operation is a pointer to a layer method, so pairing a message with an operation that
    // cannot take its type fails to compile.
    writes.create(platform.getDefaultDateTimeSettings(), &Layer::CreateDateTimeSettings, textsOf("defualt dateTime"));
    logging::logInformation() << "Database: inserting default UserManagement settings.";
    writes.create(platform.getDefaultUserManagementSettings(), &Layer::CreateUserManagementSettings,
                  textsOf("defualt UserManagement"));
    logging::logInformation() << "Database: inserting default Misc settings.";
    // Misc and ActiveMethod share CreateGenericSetting, so the compiler cannot tell a swap of the
    // two; only the message and its texts set them apart.
    writes.create(instrument.getDefaultMiscGenericSetting(), &Layer::CreateGenericSetting, textsOf("defualt Misc"));
    logging::logInformation() << "Database: inserting default KeyboardLayout settings.";
    writes.create(platform.getDefaultKeyboardLayoutSettings(), &Layer::CreateKeyboardLayoutSettings,
                  textsOf("defualt KeyboardLayout"));
    logging::logInformation() << "Database: inserting default Network settings.";
    writes.create(platform.getDefaultNetworkSettings(), &Layer::CreateNetworkSettings, textsOf("default Network"));
    logging::logInformation() << "Database: inserting default AuditTrail settings.";
    writes.create(platform.getDefaultAuditTrailSettings(), &Layer::CreateAuditTrailSettings,
                  textsOf("defualt AuditTrail"));
    logging::logInformation() << "Database: inserting default System Data Export settings.";
    // This default is handed out through a pointer, which must not be null, because create takes
    // the message by reference.
    writes.create(*project.getDataTransferSetting(), &Layer::CreateDataExportSettings,
                  textsOf("default System Data Export"));
    logging::logInformation() << "Database: inserting default ActiveMethod settings.";
    writes.create(instrument.getDefaultActiveMethodGenericSetting(), &Layer::CreateGenericSetting,
                  textsOf("defualt ActiveMethod"));
    logging::logInformation() << "Database: inserting default Display settings.";
    // An exception here or earlier leaves the rows already written to the caller's transaction.
    writes.create(platform.getDefaultDisplaySettings(), &Layer::CreateDisplaySettings, textsOf("defualt Display"));
}

}  // namespace korvane::tessaro::dblayer
