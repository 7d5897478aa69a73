/*
 * Loads the users and user versions of a restored database into two maps and answers link lookups
 * from them, without further queries. read() has to succeed before linkOf() can give a full
 * answer.
 */
#include "settings/RestoredUsers.h"

#include "logging/Logger.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace korvane::applicationsettings {

bool RestoredUsers::read(QSqlDatabase& restored) {
    users.clear();
    versions.clear();
    QSqlQuery q(restored);
    q.setForwardOnly(true);
    if (!q.exec("SELECT User_id, current_version_id FROM t_user")) {
        logging::logError() << "RestoredUsers: the users cannot be read: " << q.lastError().text().toStdString();
        return false;
    }
    while (q.next()) {
        const QString id = q.value(0).toString();
        // Keys are parsed UUIDs while the values keep the database's own text, so a lookup ignores
        // letter case and the link still carries the stored spelling. Identifiers that do not
        // parse are dropped.
        if (const QUuid key(id); !key.isNull()) users[key] = Held{id, q.value(1).toString()};
    }
    if (!q.exec("SELECT User_version_id FROM t_user_version")) {
        logging::logError() << "RestoredUsers: the user versions cannot be read: " << q.lastError().text().toStdString();
        return false;
    }
    while (q.next()) {
        const QString id = q.value(0).toString();
        if (const QUuid key(id); !key.isNull()) versions[key] = id;
    }
    return true;
}

std::optional<RestoredUsers::Link> RestoredUsers::linkOf(const QString& user, const QString& version) const {
    const QUuid userKey(user);
    if (userKey.isNull()) return std::nullopt;
    const auto held = users.find(userKey);
    if (held == users.end()) return std::nullopt;
    const QUuid versionKey(version);
    const auto named = versionKey.isNull() ? versions.end() : versions.find(versionKey);
    const QString& linked = named != versions.end() ? named->second : held->second.currentVersion;
    // A current version without a row among the versions must not be linked, so the user is then
    // returned with an empty version.
    const bool versionHeld = !linked.isEmpty() && versions.count(QUuid(linked));
    return Link{held->second.id, versionHeld ? linked : QString()};
}

}  // namespace korvane::applicationsettings
