/*
 * Keeps each method as an item row plus version rows, with the item's current_version_id naming
 * the version in force. The public methods run their work as a lambda under runOperation, which
 * supplies the connection, and they report through a protobuf status instead of throwing. Success
 * is set as the last step of the work, so an early return leaves the error in place. An update
 * adds a version row and moves the item's pointer to it. Create and update both normalise the
 * payload before it is stored.
 */
#include "dblayer/DbMethodSettingManagement.h"

#include <map>
#include <stdexcept>
#include <string>

#include "dblayer/DbStatus.h"
#include "dblayer/ItemRemoval.h"
#include "dblayer/VersionNumber.h"
#include "entities/MethodSetting.h"
#include "helpers/GenericMethods.h"
#include "logging/Logger.h"
#include "orm/Dao.h"
#include "orm/SqlQuery.h"
#include "orm/Transaction.h"

namespace korvane::dblayer {

namespace orm = korvane::orm;

namespace {

const char* const kFetchContext = "(Error while fetching Method Setting.)";
// The subquery keeps only versions that some item names as current: an item with versions 1, 2 and
// 3 that points at 3 contributes one row.
const char* const kCurrentVersionsQuery =
    "WHERE MethodSetting_version_id IN (SELECT current_version_id FROM t_MethodSetting)";

// QUuid::fromString gives a null id for text it cannot parse, so a malformed id shows up later as
// a row that is not found, not as a parse error here.
QUuid uuidOf(const std::string& text) { return QUuid::fromString(QString::fromStdString(text)); }
std::string textOf(const QUuid& id) { return id.toString().toStdString(); }

// Joins the two rows of a method. Name, predefined flag and creation data come from the item;
// payload, active flag, number and edit data come from the version. The name is therefore not kept
// per version.
DbMethodSettingManagement::MethodSettingMessage toMessage(const MethodSetting& item,
                                                          const MethodSetting_version& version) {
    DbMethodSettingManagement::MethodSettingMessage message;
    message.set_methodsetting(version.getmethod_setting_data());
    message.set_predefined(item.getpredefined());
    message.set_active(version.getactive());
    auto& header = *message.mutable_header();
    header.set_itemuuid(textOf(item.getMethodSetting_id()));
    header.set_name(item.getmethod_name());
    header.set_itemversionuuid(textOf(version.getMethodSetting_version_id()));
    header.set_version(version.getversion());
    header.set_createdbyuseruuid(textOf(item.getcreated_by_user_uuid()));
    header.set_createdatts(item.getcreated_at_ts());
    header.set_editedbyuseruuid(textOf(version.getedited_by_user_uuid()));
    header.set_editedatts(version.getedited_at_ts());
    return message;
}

// Runs work in a write scope of its own (a savepoint inside a caller's transaction).
template <class F>
QSqlError inOneTransaction(QSqlDatabase& db, F work) {
    // The scope opens before work runs. An error from work returns before commit(), so a
    // half-finished pair of rows is not committed.
    orm::WriteScope scope(db);
    if (scope.openError().isValid()) return scope.openError();
    QSqlError e = work();
    if (e.isValid()) return e;
    return scope.commit();
}

}  // namespace

DbMethodSettingManagement::DbMethodSettingManagement(std::unique_ptr<QSqlDatabase> db)
    : BaseDbManagementLayer(std::move(db)) {}

void DbMethodSettingManagement::CreateMethodSetting(const MethodSettingMessage& message, RequestStatus* status,
                                                    const QUuid& itemId, const QUuid& versionId) {
    runOperation(*this, status, [&](QSqlDatabase& db) {
        const auto& header = message.header();
        auto item = std::make_shared<MethodSetting>(itemId);
        item->setcurrent_version_id(versionId);
        item->setmethod_name(header.name());
        item->setpredefined(message.predefined());
        // A creation time given in the header is kept; an empty one becomes the current time.
        item->setcreated_at_ts(header.createdatts().empty() ? currentTimestamp() : header.createdatts());
        item->setcreated_by_user_uuid(uuidOf(header.createdbyuseruuid()));

        MethodSetting_version version(versionId);
        version.setMethodSetting_id(item);
        version.setmethod_setting_data(korvane::tessaro::normalizeMethodSettingPayload(message.methodsetting()));
        version.setedited_by_user_uuid(uuidOf(header.editedbyuseruuid()));
        // Without an edit time of its own the first version takes the item's creation time, so the
        // two stamps are equal and not two clock readings apart.
        version.setedited_at_ts(header.editedatts().empty() ? item->getcreated_at_ts() : header.editedatts());
        // The number is taken from the header as it stands. A later update counts on from this
        // text and fails with an unknown error if it cannot be numbered.
        version.setversion(header.version());
        // A new method starts active whatever the message says; an update does take the flag from
        // the message.
        version.setactive(true);

        const QSqlError e = inOneTransaction(db, [&] {
            // The item goes in first because the version row refers to it.
            QSqlError inserted = orm::insert(*item, &db);
            if (inserted.isValid()) return inserted;
            return orm::insert(version, &db);
        });
        if (e.isValid()) {
            setStatusFromSqlError(e, status, "");
            return;
        }
        status->set_successfull(true);
        // The caller learns the ids of what it created, not a namesake's.
        proto::korvane::ds::common::ItemVersionUuidPair created;
        created.set_itemuuid(textOf(itemId));
        created.set_versionuuid(textOf(versionId));
        status->mutable_extended_status()->PackFrom(created);
    });
}

void DbMethodSettingManagement::UpdateMethodSetting(const MethodSettingMessage& message, RequestStatus* status) {
    const auto& header = message.header();
    logging::logInformation() << "DbMethodSettingManagement::UpdateMethodSetting " << header.name();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        auto item = std::make_shared<MethodSetting>(uuidOf(header.itemuuid()));
        // The whole item is read, so that its creation data and predefined flag are filled in when
        // it is saved together with the new version below.
        QSqlError e = orm::fetch_by_id(*item, &db);
        if (e.isValid()) {
            setStatusFromSqlError(e, status, kFetchContext);
            return;
        }
        // The number follows the stored current version, whatever version the caller last saw.
        MethodSetting_version current(item->getcurrent_version_id());
        // Only the number is needed from the old version, so its payload is not loaded.
        e = orm::fetch_by_id(current, &db, {"version"});
        if (e.isValid()) {
            setStatusFromSqlError(e, status, kFetchContext);
            return;
        }

        std::string number;
        try {
            // A stored "4" gives "5".
            number = nextVersionNumber(current.getversion());
        } catch (const std::exception&) {  // an unknown error, not whatever the connection met before
            setStatusFromSqlError(QSqlError(), status, "");
            return;
        }

        const QUuid versionId = QUuid::createUuid();
        // This changes the object in memory only; the stored item keeps pointing at the old
        // version until the save below succeeds.
        item->setcurrent_version_id(versionId);
        item->setmethod_name(header.name());
        MethodSetting_version version(versionId);
        version.setMethodSetting_id(item);
        version.setmethod_setting_data(korvane::tessaro::normalizeMethodSettingPayload(message.methodsetting()));
        version.setedited_by_user_uuid(uuidOf(header.editedbyuseruuid()));
        // The edit time is read from the clock here; a time in the header is not used, unlike on
        // creation.
        version.setedited_at_ts(currentTimestamp());
        version.setversion(number);
        version.setactive(message.active());

        // Naming the relation makes the save cover the item as well, which carries the new name
        // and the new current_version_id. Without it the version row would be stored while the
        // item still pointed at its predecessor.
        e = orm::save_with_relation(QStringList{"MethodSetting_id"}, version, &db);
        if (e.isValid()) {
            setStatusFromSqlError(e, status, "");
            return;
        }
        status->set_successfull(true);
    });
}

void DbMethodSettingManagement::DeleteMethodSetting(const UniqueID& id, RequestStatus* status) {
    runOperation(*this, status, [&](QSqlDatabase& db) {
        MethodSetting item(uuidOf(id.uuid()));
        // The item carries nothing but its id. The helper gets the status and reports the outcome
        // itself, which is why no success is set here.
        removeItemWithVersions(db, item, "MethodSetting_version_id", status);
    });
}

void DbMethodSettingManagement::GetAllMethodSettings(MethodSettingListResponse* response) {
    RequestStatus* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        std::vector<std::shared_ptr<MethodSetting>> items;
        // Besides the id, these are the item columns that toMessage and the version look-up below
        // read. A further item field used in toMessage has to be added here too.
        QSqlError e = orm::fetch_all(
            items, &db, {"current_version_id", "method_name", "predefined", "created_by_user_uuid", "created_at_ts"});
        if (e.isValid()) {
            setStatusFromSqlError(e, status, "");
            return;
        }
        // Every current version in one query, not one query per method.
        std::vector<std::shared_ptr<MethodSetting_version>> versions;
        e = orm::fetch_by_query(orm::SqlQuery(kCurrentVersionsQuery), versions, &db);
        if (e.isValid()) {
            setStatusFromSqlError(e, status, "");
            return;
        }
        // The map holds plain pointers into versions, so that vector must stay alive and unchanged
        // while the map is in use.
        std::map<QUuid, const MethodSetting_version*> byId;
        for (const auto& version : versions) byId[version->getMethodSetting_version_id()] = version.get();
        for (const auto& item : items) {
            const auto found = byId.find(item->getcurrent_version_id());
            // An item whose current version is not among the rows ends the call with an error; it
            // is not skipped silently.
            if (found == byId.end()) {  // the methods listed so far stay in the reply
                setStatusFromSqlError(orm::noDataError("t_MethodSetting_version"), status, "");
                return;
            }
            *response->add_methodsettings() = toMessage(*item, *found->second);
        }
        status->set_successfull(true);
    });
}

void DbMethodSettingManagement::GetASpecificMethodSetting(const UniqueID& id, GenericResponse* response) {
    RequestStatus* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        auto item = std::make_shared<MethodSetting>(uuidOf(id.uuid()));
        QSqlError e = orm::fetch_by_id(*item, &db);
        if (e.isValid()) {
            setStatusFromSqlError(e, status, "");
            return;
        }
        // The item has to be read first, since only it knows which version is current.
        MethodSetting_version version(item->getcurrent_version_id());
        e = orm::fetch_by_id(version, &db);
        if (e.isValid()) {
            setStatusFromSqlError(e, status, "");
            return;
        }
        version.setMethodSetting_id(item);
        response->mutable_data()->PackFrom(toMessage(*item, version));
        status->set_successfull(true);
    });
}

}  // namespace korvane::dblayer
