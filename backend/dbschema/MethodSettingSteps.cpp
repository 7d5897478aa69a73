/*
 * Implements four schema steps that store the predefined methods and bring stored method rows up
 * to date. Two of them describe their schema change, texts and default writer in a
 * CalibrationSettingStep and leave the run to runCalibrationSettingStep; the other two issue their
 * own queries. Order matters between them, as the later predefined-methods step updates a record
 * that the earlier one created. Methods are written through a layer on a handle shared from the
 * step's connection, so they belong to the same transaction as the step's SQL.
 */
#include "dbschema/MethodSettingSteps.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <utility>
#include <vector>

#include "dblayer/DbMethodSettingManagement.h"
#include "dbschema/CalibrationSettingStep.h"
#include "dbschema/Schema_0_0_7.h"
#include "dbschema/Schema_0_0_9.h"
#include "helpers/GenericMethods.h"
#include "logging/Logger.h"
#include "projectconfig/TessaroProjectConfig.h"
#include "dbschema/SensorSchema.h"

namespace korvane::tessaro::dblayer {

namespace {

using korvane::dblayer::DbMethodSettingManagement;
using RequestStatus = proto::korvane::ds::status::RequestStatus;

QUuid uuidOf(const std::string& text) { return QUuid::fromString(QString::fromStdString(text)); }

// True means the write failed, the reverse of successfull(). Both texts are overwritten on each
// call; without an error they become empty.
bool failed(const RequestStatus& status, std::string& text, std::string& debugInfo) {
    text = status.error().text();
    debugInfo = status.error().debuginfo();
    return !status.successfull();
}

// Stores the method under the item and version identifiers of its own header, so a later step can
// find it again by the same item identifier.
void create(DbMethodSettingManagement& layer, const MethodSetting& method, RequestStatus* status) {
    layer.CreateMethodSetting(method, status, uuidOf(method.header().itemuuid()),
                              uuidOf(method.header().itemversionuuid()));
}

// The predefined methods through the method-settings layer on the step's connection: the
// first step creates the OUR/SOUR method only, the later one creates the others and gives
// OUR/SOUR a new version.
bool writePredefinedMethods(QSqlDatabase& connection, bool firstStep, std::string& text, std::string& debugInfo) {
    DbMethodSettingManagement layer(dbcore::SchemaUpdaterBase::shareConnection(connection));
    const std::string ourSour = projectconfig::ridUridMethodId();
    for (const auto& method : projectconfig::TessaroProjectConfig().getPredefinedMethodSettings()) {
        const bool isOurSour = method.header().itemuuid() == ourSour;
        // In the first step just the OUR/SOUR method passes this line; in the later step nothing
        // is skipped.
        if (firstStep && !isOurSour) continue;
        RequestStatus status;
        // The earlier step already created this record, so the later one appends a version instead
        // of creating the item a second time.
        if (isOurSour && !firstStep) {
            layer.UpdateMethodSetting(method, &status);
        } else {
            create(layer, method, &status);
        }
        // Stops at the first refused method, so the texts handed back are that method's. Methods
        // written before it are left to the step's transaction.
        if (failed(status, text, debugInfo)) return false;
    }
    return true;
}

void logVersionLine(const TlVersion& version) {
    logging::logDebug() << "Updating database to version " << version.toString().toStdString() << "...";
}

}  // namespace

bool SchemaUpdater_0_0_7::update(QSqlDatabase& connection) {
    // The method tables are created before the lambda runs, which the layer's insert depends on.
    const CalibrationSettingStep step{
        kMethodSettingTables, "SchemaUpdater_0_0_7", "Database: inserting default OUR and SOUR Method Setting.",
        "Db Error: while inserting default OUR and SOUR Method Setting:  ",
        "Error: while inserting default OUR and SOUR Method Setting.",
        [](QSqlDatabase& db, std::string& text, std::string& debugInfo) {
            return writePredefinedMethods(db, true, text, debugInfo);
        }};
    return runCalibrationSettingStep(connection, version(), step);
}

bool SchemaUpdater_0_0_9::update(QSqlDatabase& connection) {
    // Passing false relies on the 0_0_7 step having stored OUR/SOUR: that method is updated and
    // the others are created. The schema batch again runs before these writes.
    const CalibrationSettingStep step{
        kMethodSettingVersionActiveColumn, "SchemaUpdater_0_0_9", "Database: inserting default Method Settings.",
        "Db Error: while inserting default Method Settings:  ", "Error: while inserting default Method Settings.",
        [](QSqlDatabase& db, std::string& text, std::string& debugInfo) {
            return writePredefinedMethods(db, false, text, debugInfo);
        }};
    return runCalibrationSettingStep(connection, version(), step);
}

// Migrates the sensor schema, then rewrites stored method payloads to their normal form. Unlike
// the two steps above there is no catch here, so an exception from either part goes to the caller.
bool SchemaUpdater_0_0_19::update(QSqlDatabase& connection) {
    logVersionLine(version());
    if (!sensor::migrateSensorSchema(connection, sensor::kSensorSchemaVersion)) {
        logging::logError() << "SchemaUpdater_0_0_19: sensor schema migration failed";
        return false;
    }
    QSqlQuery read(connection);
    if (!read.exec("SELECT methodsetting_version_id, method_setting_data FROM t_methodsetting_version")) {
        logging::logError() << "SchemaUpdater_0_0_19: reading method settings failed: "
                            << read.lastError().text().toStdString();
        return false;
    }
    // A generic method without a kind is the only payload the normal form changes.
    std::vector<std::pair<QString, std::string>> rewritten;
    // Changes are collected first and written after the loop, so the table is not updated while
    // its rows are still being read.
    while (read.next()) {
        const std::string payload = read.value(1).toString().toStdString();
        std::string normal = normalizeMethodSettingPayload(payload);
        // Compared as text, so a payload already in normal form costs no update and is not counted
        // in the final log line.
        if (normal != payload) rewritten.emplace_back(read.value(0).toString(), std::move(normal));
    }
    QSqlQuery write(connection);
    // Prepared once and bound anew for each row. The identifier goes back exactly as it was read,
    // so it matches the stored form.
    write.prepare("UPDATE t_methodsetting_version SET method_setting_data = :data WHERE methodsetting_version_id = :id");
    for (const auto& [id, json] : rewritten) {
        write.bindValue(":data", QString::fromStdString(json));
        write.bindValue(":id", id);
        if (!write.exec()) {
            logging::logError() << "SchemaUpdater_0_0_19: storing the method kind failed: "
                                << write.lastError().text().toStdString();
            return false;
        }
    }
    logging::logInformation() << "SchemaUpdater_0_0_19: stored the kind of " << rewritten.size()
                              << " generic method versions";
    return true;
}

// Adds the Data logger method only when its item identifier is not stored yet, so a database that
// already has it passes unchanged.
bool SchemaUpdater_0_0_20::update(QSqlDatabase& connection) {
    logVersionLine(version());
    const MethodSetting dataLogger = projectconfig::createDataLoggerMethodSetting();
    QSqlQuery lookup(connection);
    lookup.prepare("SELECT COUNT(*) FROM t_methodsetting WHERE methodsetting_id = :id");
    // QUuid::toString includes the braces. Without them the count would be 0 even for a stored
    // method, and the step would try to create it again.
    lookup.bindValue(":id", uuidOf(dataLogger.header().itemuuid()).toString());  // stored braced
    // COUNT(*) yields one row even when nothing matches, so a missing row means the read failed,
    // not that the method is absent.
    if (!lookup.exec() || !lookup.next()) {
        logging::logError() << "SchemaUpdater_0_0_20: looking up the Data logger method failed: "
                            << lookup.lastError().text().toStdString();
        return false;
    }
    // An existing record counts as success and is left as it is, with no new version.
    if (lookup.value(0).toInt() >= 1) {
        logging::logInformation() << "SchemaUpdater_0_0_20: the Data logger method is already there";
        return true;
    }
    DbMethodSettingManagement layer(shareConnection(connection));
    RequestStatus status;
    // Uses the identifiers of the method's header, the same item identifier the look-up above
    // searched for.
    create(layer, dataLogger, &status);
    std::string text;
    std::string debugInfo;
    if (failed(status, text, debugInfo)) {
        logging::logError() << "SchemaUpdater_0_0_20: inserting the Data logger method failed: " << text << " "
                            << debugInfo;
        return false;
    }
    logging::logInformation() << "SchemaUpdater_0_0_20: added the Data logger method";
    return true;
}

}  // namespace korvane::tessaro::dblayer
