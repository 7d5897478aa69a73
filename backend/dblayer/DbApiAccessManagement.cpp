#include "dblayer/DbApiAccessManagement.h"

#include "dblayer/DbStatus.h"
#include "entities/ApiAccess.h"
#include "orm/Dao.h"
#include "orm/SqlErrorException.h"
#include "orm/Statements.h"
#include "orm/Transaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QUuid>

#include <mutex>
#include <set>

namespace korvane::dblayer {

using apiaccess::ApiAccessRecord;

namespace {

void throwIfFailed(const QSqlError& error) {
    if (error.isValid()) throw orm::SqlErrorException(error);
}

const char* const DIGEST_KEY_ID = "secret-digest";

const char* const DIGEST_TABLES[] = {
    "CREATE TABLE IF NOT EXISTS t_ApiAccess_digest (ApiAccess_id TEXT NOT NULL PRIMARY KEY, "
    "secret_digest TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS ix_t_apiaccess_digest_secret_digest ON t_ApiAccess_digest (secret_digest)",
    "CREATE TABLE IF NOT EXISTS t_ApiAccess_digest_key (key_id TEXT NOT NULL PRIMARY KEY, "
    "encrypted_key TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS t_ApiAccess_digest_salt (salt_id TEXT NOT NULL PRIMARY KEY, salt TEXT NOT NULL)"};

// Runs a statement with its values bound in order, on the mapper's path: a lost session is
// opened again and the statement run once more outside a transaction. The query is left
// before its first row.
QSqlQuery run(QSqlDatabase& db, const QString& statement, const QVariantList& values = {}) {
    QSqlQuery query(db);
    throwIfFailed(orm::executeQuery(db, query, statement, values));
    return query;
}

// A definition, which cannot be prepared, on the same path.
void define(QSqlDatabase& db, const QString& statement) { throwIfFailed(orm::executeUnprepared(db, statement)); }

QString text(const std::string& value) { return QString::fromStdString(value); }

std::string permissionsJson(const std::vector<std::string>& permissions) {
    QJsonArray array;
    for (const auto& p : permissions) array.append(QString::fromStdString(p));
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

// The names of a JSON array, a non-string element as an empty name; none for any other text.
std::vector<std::string> permissionsOf(const std::string& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    std::vector<std::string> names;
    if (!doc.isArray()) return names;
    for (const auto& value : doc.array()) names.push_back(value.isString() ? value.toString().toStdString() : "");
    return names;
}

ApiAccessRecord recordOf(const ApiAccess& item, const ApiAccess_version& version, bool withSecret) {
    ApiAccessRecord r;
    r.access_id = item.getApiAccess_id();
    r.user_uuid = item.getuser_uuid();
    r.name = item.getname();
    if (withSecret) r.encrypted_secret = version.getencrypted_secret();
    r.permissions = permissionsOf(version.getpermissions());
    r.created_at = item.getcreated_at_ts();
    r.is_active = version.getis_active();
    r.predefined = item.getpredefined();
    return r;
}

std::vector<std::shared_ptr<ApiAccess>> allItems(QSqlDatabase& db) {
    std::vector<std::shared_ptr<ApiAccess>> items;
    throwIfFailed(orm::fetch_all(items, &db));
    return items;
}

// One item read by its key, without the whole table; null when there is none.
std::shared_ptr<ApiAccess> itemById(QSqlDatabase& db, const std::string& accessId) {
    auto item = std::make_shared<ApiAccess>(accessId);
    QSqlError error;
    if (!orm::exist(*item, &db, &error)) {
        throwIfFailed(error);
        return nullptr;
    }
    throwIfFailed(orm::fetch_by_id(*item, &db));
    return item;
}

ApiAccess_version versionInForce(QSqlDatabase& db, const ApiAccess& item) {
    ApiAccess_version version(item.getcurrent_version_id());
    throwIfFailed(orm::fetch_by_id(version, &db));
    return version;
}

// Writes the item (inserted or updated) and inserts its new version, both or neither.
void writeItemAndVersion(QSqlDatabase& db, ApiAccess& item, ApiAccess_version& version, bool newItem,
                         const std::string& digest = {}) {
    orm::WriteScope scope(db);
    throwIfFailed(scope.openError());
    throwIfFailed(newItem ? orm::insert(item, &db) : orm::update(item, &db));
    throwIfFailed(orm::insert(version, &db));
    if (!digest.empty())
        run(db, "INSERT INTO t_ApiAccess_digest (ApiAccess_id, secret_digest) VALUES (?, ?)",
            {text(item.getApiAccess_id()), text(digest)});
    throwIfFailed(scope.commit());
}

std::string nextVersion(const std::string& current) {
    bool ok = false;
    const long long number = QString::fromStdString(current).toLongLong(&ok);
    return std::to_string(ok ? number + 1 : 2);
}

}  // namespace

DbApiAccessManagement::DbApiAccessManagement(std::unique_ptr<QSqlDatabase> database)
    : BaseDbManagementLayer(std::move(database)) {}

bool DbApiAccessManagement::guarded(std::string& error, const std::function<void(QSqlDatabase&)>& work) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    try {
        if (!getDatabase()) throw std::runtime_error("no database connection");
        work(*getDatabase());
        return true;
    } catch (const orm::SqlErrorException& e) {
        error = e.get().text().toStdString();
        digestTablesMade = false;  // a database made anew meanwhile lacks them
    } catch (const std::exception& e) {
        error = e.what();
    }
    return false;
}

bool DbApiAccessManagement::collectActive(std::vector<ApiAccessRecord>& out, std::string& error, bool withSecret,
                                          const std::function<bool(const ApiAccess&)>& selected) {
    return guarded(error, [&](QSqlDatabase& db) {
        for (const auto& item : allItems(db)) {
            if (!selected(*item)) continue;
            const ApiAccess_version version = versionInForce(db, *item);
            if (version.getis_active()) out.push_back(recordOf(*item, version, withSecret));
        }
    });
}

void DbApiAccessManagement::ensureDigestTables(QSqlDatabase& db) {
    // PostgreSQL refuses two sessions creating one table at once, even "IF NOT EXISTS".
    static std::mutex creation;
    std::lock_guard<std::mutex> lock(creation);
    if (digestTablesMade) return;
    for (const char* statement : DIGEST_TABLES) define(db, statement);
    digestTablesMade = true;
}

bool DbApiAccessManagement::CreateApiAccess(const apiaccess::NewApiAccessRecord& record, std::string& error) {
    return guarded(error, [&](QSqlDatabase& db) {
        if (!record.secret_digest.empty()) ensureDigestTables(db);
        auto item = std::make_shared<ApiAccess>(record.access_id);
        item->setcurrent_version_id(record.version_id);
        item->setcreated_at_ts(record.created_at);
        item->setcreated_by_user_uuid(record.acting_user_uuid);
        item->setpredefined(false);
        item->setuser_uuid(record.user_uuid);
        item->setname(record.name);
        ApiAccess_version version(record.version_id);
        version.setversion("1");
        version.setedited_by_user_uuid(record.acting_user_uuid);
        version.setedited_at_ts(record.created_at);
        version.setencrypted_secret(record.encrypted_secret);
        version.setpermissions(permissionsJson(record.permissions));
        version.setexpiry_date("");
        version.setis_active(true);
        version.setApiAccess_id(item);
        writeItemAndVersion(db, *item, version, true, record.secret_digest);
    });
}

bool DbApiAccessManagement::GetApiAccessesForUser(const std::string& userUuid, std::vector<ApiAccessRecord>& out,
                                                  std::string& error, bool includePredefined) {
    return collectActive(out, error, false, [&](const ApiAccess& item) {
        return (includePredefined || !item.getpredefined()) && item.getuser_uuid() == userUuid;
    });
}

bool DbApiAccessManagement::GetPredefinedApiAccesses(std::vector<ApiAccessRecord>& out, std::string& error) {
    return collectActive(out, error, false, [](const ApiAccess& item) { return item.getpredefined(); });
}

bool DbApiAccessManagement::GetActiveApiAccesses(std::vector<ApiAccessRecord>& out, std::string& error) {
    return collectActive(out, error, true, [](const ApiAccess&) { return true; });
}

bool DbApiAccessManagement::GetApiAccess(const std::string& accessId, ApiAccessRecord& out, bool& found,
                                         std::string& error) {
    found = false;
    return guarded(error, [&](QSqlDatabase& db) {
        const auto item = itemById(db, accessId);
        if (!item) return;
        out = recordOf(*item, versionInForce(db, *item), true);
        found = true;
    });
}

bool DbApiAccessManagement::RevokeApiAccess(const std::string& accessId, const std::string& actingUserUuid,
                                            bool& found, bool& predefined, std::string& error) {
    found = false;
    predefined = false;
    return guarded(error, [&](QSqlDatabase& db) {
        const auto item = itemById(db, accessId);
        if (!item) return;
        found = true;
        predefined = item->getpredefined();
        const ApiAccess_version current = versionInForce(db, *item);
        const std::string versionId = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        auto revoked = std::make_shared<ApiAccess>(*item);
        revoked->setcurrent_version_id(versionId);
        ApiAccess_version version(versionId);
        version.setversion(nextVersion(current.getversion()));
        version.setedited_by_user_uuid(actingUserUuid);
        version.setedited_at_ts(currentTimestamp());
        version.setencrypted_secret(current.getencrypted_secret());
        version.setpermissions(current.getpermissions());
        version.setexpiry_date(current.getexpiry_date());
        version.setis_active(false);
        version.setApiAccess_id(revoked);
        writeItemAndVersion(db, *revoked, version, false);
    });
}

bool DbApiAccessManagement::FindApiAccessByDigest(const std::string& digest, ApiAccessRecord& out, bool& found,
                                                  std::string& error) {
    found = false;
    return guarded(error, [&](QSqlDatabase& db) {
        ensureDigestTables(db);
        QSqlQuery ids = run(db, "SELECT ApiAccess_id FROM t_ApiAccess_digest WHERE secret_digest = ?", {text(digest)});
        std::vector<std::string> candidates;
        while (ids.next()) candidates.push_back(ids.value(0).toString().toStdString());
        for (const auto& id : candidates) {
            const auto item = itemById(db, id);
            if (!item) continue;
            out = recordOf(*item, versionInForce(db, *item), true);
            found = true;
            if (out.is_active) return;
        }
    });
}

bool DbApiAccessManagement::GetActiveApiAccessesWithoutDigest(std::vector<ApiAccessRecord>& out, std::string& error) {
    return guarded(error, [&](QSqlDatabase& db) {
        ensureDigestTables(db);
        QSqlQuery rows = run(db, "SELECT ApiAccess_id FROM t_ApiAccess_digest");
        std::set<std::string> known;
        while (rows.next()) known.insert(rows.value(0).toString().toStdString());
        for (const auto& item : allItems(db)) {
            if (known.count(item->getApiAccess_id())) continue;
            const ApiAccess_version version = versionInForce(db, *item);
            if (version.getis_active()) out.push_back(recordOf(*item, version, true));
        }
    });
}

bool DbApiAccessManagement::StoreApiAccessDigest(const std::string& accessId, const std::string& digest,
                                                 std::string& error) {
    return guarded(error, [&](QSqlDatabase& db) {
        ensureDigestTables(db);
        run(db,
            "INSERT INTO t_ApiAccess_digest (ApiAccess_id, secret_digest) VALUES (?, ?) "
            "ON CONFLICT (ApiAccess_id) DO UPDATE SET secret_digest = EXCLUDED.secret_digest",
            {text(accessId), text(digest)});
    });
}

bool DbApiAccessManagement::KeepDigestKey(const std::string& candidate, std::string& stored, std::string& error) {
    return guarded(error, [&](QSqlDatabase& db) {
        ensureDigestTables(db);
        if (!candidate.empty())
            run(db, "INSERT INTO t_ApiAccess_digest_salt (salt_id, salt) VALUES (?, ?) ON CONFLICT (salt_id) DO NOTHING",
                {DIGEST_KEY_ID, text(candidate)});
        QSqlQuery key = run(db, "SELECT salt FROM t_ApiAccess_digest_salt WHERE salt_id = ?", {DIGEST_KEY_ID});
        stored = key.next() ? key.value(0).toString().toStdString() : std::string();
    });
}

bool DbApiAccessManagement::GetSealedDigestKey(std::string& sealed, std::string& error) {
    return guarded(error, [&](QSqlDatabase& db) {
        ensureDigestTables(db);
        QSqlQuery key = run(db, "SELECT encrypted_key FROM t_ApiAccess_digest_key WHERE key_id = ?", {DIGEST_KEY_ID});
        sealed = key.next() ? key.value(0).toString().toStdString() : std::string();
    });
}

bool DbApiAccessManagement::ReplaceDigestKey(const std::string& key, std::string& error) {
    return guarded(error, [&](QSqlDatabase& db) {
        ensureDigestTables(db);
        orm::WriteScope scope(db);
        throwIfFailed(scope.openError());
        run(db, "DELETE FROM t_ApiAccess_digest");
        run(db,
            "INSERT INTO t_ApiAccess_digest_salt (salt_id, salt) VALUES (?, ?) "
            "ON CONFLICT (salt_id) DO UPDATE SET salt = EXCLUDED.salt",
            {DIGEST_KEY_ID, text(key)});
        throwIfFailed(scope.commit());
    });
}

}  // namespace korvane::dblayer
