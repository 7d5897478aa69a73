#pragma once

// A settings record's payload stored beside a running service, as a release that checked
// nothing might have left it.
#include "PgTestDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace korvane::testsupport {

// Stores the payload as the current version of the settings record of that name; false when
// the database holds no such record or refused the write.
inline bool storeSettingPayload(const PgServer& pg, const QString& database, const QString& name,
                                const QString& payload) {
    const QString connection = "stored-setting-payload";
    bool stored = false;
    {
        QSqlDatabase db = openConnection(pg, database, connection);
        QSqlQuery query(db);
        query.prepare("UPDATE t_ApplicationSettings_version v SET settings_value = :payload FROM "
                      "t_ApplicationSettings a WHERE trim(both '{}' from v.ApplicationSettings_version_id) = "
                      "trim(both '{}' from a.current_version_id) AND a.settings_name = :name");
        query.bindValue(":payload", payload);
        query.bindValue(":name", name);
        stored = db.isOpen() && query.exec() && query.numRowsAffected() == 1;
    }
    QSqlDatabase::removeDatabase(connection);
    return stored;
}

}  // namespace korvane::testsupport
