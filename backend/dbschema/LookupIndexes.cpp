/*
 * Holds the fixed list of columns that need an index and creates those the database lacks.
 * ensureLookupIndexes makes the instant function first, then walks the list, skips tables the
 * database does not have and builds each statement from the index's name and expression. Indexes
 * that exist are left alone, so it can run again on the same database.
 */
#include "dbschema/LookupIndexes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace korvane::tessaro::dblayer {

const std::vector<LookupIndex>& lookupIndexes() {
    // Built once on the first call and kept for the program's life, so the returned reference
    // stays valid. Entries with a third value of true are time texts, indexed as instants.
    static const std::vector<LookupIndex> indexes{
        {"t_ApplicationSettings_version", "ApplicationSettings_id"},
        {"t_audit_trail", "relationship_with_user"},
        {"t_audit_trail", "relationship_with_user_version"},
        {"t_audit_trail", "ts_at", true},
        {"t_CalibrationResults_version", "Item_id"},
        {"t_CalibrationResults", "relationship_with_known_device"},
        {"t_CalibrationResults", "sensor_internal_calibration_id"},
        {"t_CalibrationResults", "current_version_id"},
        {"t_CalibrationResults", "created_at_ts", true},
        {"t_CalibrationResults_version", "edited_at_ts", true},
        {"t_ConductivityCalibrationSetting_version", "ConductivityCalibrationSetting_id"},
        {"t_Device_settings_version", "Device_settings_id"},
        {"t_Device_settings", "relationship_with_known_devices"},
        {"t_MeasurementLogRecord", "MeasurementLogSession_id"},
        {"t_MeasurementResults_version", "MeasurementResults_id"},
        {"t_MeasurementResults_version", "edited_at_ts", true},
        {"t_MeasurementResults", "current_version_id"},
        {"t_MeasurementResults", "created_at_ts", true},
        {"t_MethodSetting_version", "MethodSetting_id"},
        {"t_O2CalibrationSetting_version", "O2CalibrationSetting_id"},
        {"t_PhBuffer_version", "PhBuffer_id"},
        {"t_PhBufferset_version", "PhBufferset_id"},
        {"t_PhCalibrationSetting_version", "PhCalibrationSetting_id"},
        {"t_PhCalibrationSetting_version", "relationship_with_bufferset"},
        {"t_policy_version", "Policy_id"},
        {"t_qxee_PhBufferset_version_PhBuffer_version", "PhBuffer_version_id"},
        {"t_qxee_PhBufferset_version_PhBuffer_version", "PhBufferset_version_id"},
        {"t_qxee_Role_version_Permissions", "Permissions_id"},
        {"t_qxee_Role_version_Permissions", "Role_version_id"},
        {"t_role_version", "Role_id"},
        {"t_TurbidityCalibrationSetting_version", "TurbidityCalibrationSetting_id"},
        {"t_user_auth_logs", "relationship_with_user"},
        {"t_user_auth_logs", "relationship_with_user_version"},
        {"t_user_auth_logs", "user_uuid"},
        {"t_user_version", "relationship_with_role"},
        {"t_user_version", "User_id"},
        {"t_user", "username"},
    };
    return indexes;
}

QString lookupIndexName(const LookupIndex& index) {
    // The cut takes the end of the name. For the two PhBufferset/PhBuffer join columns the full
    // names have 66 and 69 characters and lose "_id" and "ion_id", which still leaves them
    // distinct. A new entry must stay distinct after the cut too: a second index with the same
    // name would be skipped silently by IF NOT EXISTS.
    constexpr int kMaxIdentifierLength = 63;
    return QStringLiteral("ix_%1_%2%3")
        .arg(QString::fromLatin1(index.table), QString::fromLatin1(index.column),
             index.instant ? QStringLiteral("_instant") : QString())
        .toLower()
        .left(kMaxIdentifierLength);
}

QString indexedExpression(const LookupIndex& index) {
    const QString column = QString::fromLatin1(index.column);
    // For example, username is indexed as it stands, while ts_at is wrapped by instantOf.
    return index.instant ? instantOf(column) : column;
}

bool ensureLookupIndexes(QSqlDatabase& db, QString* error) {
    QSqlQuery query(db);
    // An index that exists is no news at every start.
    query.exec(QStringLiteral("SET client_min_messages TO warning"));
    // The instant indexes are built on this function, so it must exist before the first of them is
    // created.
    if (!korvane::orm::ensureInstantFunction(db, error)) return false;
    for (const auto& index : lookupIndexes()) {
        // Prepared anew for each entry because the CREATE INDEX run on the same query object
        // replaces the statement. to_regclass gives NULL for an unknown table instead of raising
        // an error, so a missing table reads as false.
        query.prepare(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"));
        query.addBindValue(QString::fromLatin1(index.table).toLower());
        if (!query.exec() || !query.next()) {
            if (error) *error = lookupIndexName(index) + ": " + query.lastError().text();
            return false;
        }
        // Only the table is tested, not the column: a listed column must exist in each schema
        // version that has its table, or the statement below fails.
        if (!query.value(0).toBool()) continue;  // a schema without the table
        // Names come from the fixed table above, never from outside.
        const QString sql = QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                .arg(lookupIndexName(index), QString::fromLatin1(index.table), indexedExpression(index));
        // IF NOT EXISTS compares names only, so changing an entry's expression without changing
        // its name does not rebuild an existing index.
        if (!query.exec(sql)) {
            if (error) *error = lookupIndexName(index) + ": " + query.lastError().text();
            return false;
        }
    }
    return true;
}

}  // namespace korvane::tessaro::dblayer
