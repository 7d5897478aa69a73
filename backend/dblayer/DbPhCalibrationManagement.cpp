/*
 * Stores pH buffers, buffer sets and calibration settings as items with appended versions, and
 * answers look-ups on names, existence and ownership. Buffers and sets share one group of
 * templates steered by BufferKind and BuffersetKind, while calibration settings have code of their
 * own. Public calls enter through runOperation, checkNameLocked or lookUp, which supply the
 * connection. Creating, updating and deleting a buffer or set all end in writeVersion, which puts
 * item, version and links into one transaction. Such a delete appends an inactive version, whereas
 * a calibration result is removed together with its versions.
 */
#include "dblayer/DbPhCalibrationManagement.h"

#include <Poco/String.h>

#include "dblayer/BufferConverters.h"
#include "dblayer/CalibrationSettingConverters.h"
#include "dblayer/DbStatus.h"
#include "dblayer/ItemRemoval.h"
#include "dblayer/PhBufferLookups.h"
#include "dblayer/VersionHeaderMapping.h"
#include "dblayer/VersionNumber.h"
#include "entities/CalibrationResults.h"
#include "entities/CalibrationSettings.h"
#include "entities/PhBuffer.h"
#include "orm/Dao.h"
#include "orm/SqlQuery.h"
#include "orm/Transaction.h"

namespace korvane::dblayer {

namespace orm = korvane::orm;
namespace utils = DbPhCalibrationManagementUtils;

namespace {

// These texts tell the reader of a status which step failed. The two owner texts go with an error
// made up in setOwnershipError, where the SQL itself succeeded but the ids do not fit together.
const char* const kSettingFetchContext = "(Error while fetching calibration setting.)";
const char* const kBufferFetchContext = "(Error while fetching buffer.)";
const char* const kBuffersetFetchContext = "(Error while fetching bufferset.)";
const char* const kBuffersFetchContext = "Buffer(s) can not be fetched.";
const char* const kBufferOwnerContext = "Error: Current Version of Buffer does not belongs to buffer in db";
const char* const kBuffersetOwnerContext = "Error: Current Version of Bufferset does not belongs to bufferset in db";

using utils::uuidFromText;
using utils::uuidText;

// Runs the writes of one operation in one transaction (a savepoint inside a caller's).
template <class Work>
QSqlError inOneTransaction(QSqlDatabase& db, Work work) {
    // The scope must exist before work runs. If the item is saved but a link then fails, the early
    // return skips commit() and the item is not committed either.
    orm::WriteScope scope(db);
    if (scope.openError().isValid()) return scope.openError();
    const QSqlError e = work();
    if (e.isValid()) return e;
    return scope.commit();
}

// The version-side facts of each kind of record.
struct BufferKind {
    using Item = PhBuffer;
    using Version = PhBuffer_version;
    using Message = DbPhCalibrationManagement::PhBuffer;
    static inline const char* fetchContext = kBufferFetchContext;
    // The item relation must stay first in the list: checkName fetches it through
    // relations.front().
    static inline const QStringList relations{"PhBuffer_id"};
    static std::shared_ptr<Item> itemOf(const Version& v) { return v.getPhBuffer_id(); }
    static QUuid idOf(const Item& i) { return i.getPhBuffer_id(); }
    static void setItemId(Item& i, const QUuid& id) { i.setPhBuffer_id(id); }
    static QUuid idOf(const Version& v) { return v.getPhBuffer_version_id(); }
    static void link(Version& v, const std::shared_ptr<Item>& i) { v.setPhBuffer_id(i); }
    static void setId(Version& v, const QUuid& id) { v.setPhBuffer_version_id(id); }
    static void toVersion(const Message& m, Version& v) { utils::convert_phBuffer_proto_to_version(m, v); }
    static void toItem(const Message& m, Item& i) { utils::convert_phBuffer_proto_to_item(m, i); }
    static void toMessage(const Version& v, Message* m) { utils::convert_phBuffer_orm_to_proto(v, m); }
    // A buffer's current version is read alone.
    static QSqlError fetchVersion(Version& v, QSqlDatabase& db) { return orm::fetch_by_id(v, &db); }
};

struct BuffersetKind {
    using Item = PhBufferset;
    using Version = PhBufferset_version;
    using Message = DbPhCalibrationManagement::PhBufferset;
    static inline const char* fetchContext = kBuffersetFetchContext;
    // The item relation comes first here too, as checkName needs. The second entry makes writes
    // store the links to the buffer versions and makes readVersion load them.
    static inline const QStringList relations{"PhBufferset_id", "relationship_with_buffers"};
    static std::shared_ptr<Item> itemOf(const Version& v) { return v.getPhBufferset_id(); }
    static QUuid idOf(const Item& i) { return i.getPhBufferset_id(); }
    static void setItemId(Item& i, const QUuid& id) { i.setPhBufferset_id(id); }
    static QUuid idOf(const Version& v) { return v.getPhBufferset_version_id(); }
    static void link(Version& v, const std::shared_ptr<Item>& i) { v.setPhBufferset_id(i); }
    static void setId(Version& v, const QUuid& id) { v.setPhBufferset_version_id(id); }
    static void toVersion(const Message& m, Version& v) { utils::convert_phBufferset_proto_to_version(m, v); }
    static void toItem(const Message& m, Item& i) { utils::convert_phBufferset_proto_to_item(m, i); }
    static void toMessage(const Version& v, Message* m) { utils::convert_phBufferset_orm_to_proto(v, m); }
    // A set's version comes with its buffer versions, in the order they were linked.
    static QSqlError fetchVersion(Version& v, QSqlDatabase& db) {
        return orm::fetch_by_id_with_relation(QStringList{"relationship_with_buffers"}, v, &db);
    }
};

// A missing owner counts as not owned. The test compares parsed ids, so the spelling of the id
// text plays no part.
bool ownedBy(const std::shared_ptr<PhBuffer>& owner, const QUuid& itemId) { return owner && owner->getPhBuffer_id() == itemId; }

// Replaces the set version's buffer references by the stored buffer versions they name.
QSqlError fetchLinkedBuffers(PhBufferset_version& version, QSqlDatabase& db) {
    // The references are used only for their version ids; the rows read here take their place in
    // the same order. The first failed read returns before the list is replaced. An empty set is
    // no error and ends with an empty list.
    orm::List<PhBuffer_version> buffers;
    for (const auto& reference : version.getrelationship_with_buffers()) {
        auto buffer = std::make_shared<PhBuffer_version>(reference->getPhBuffer_version_id());
        const QSqlError e = orm::fetch_by_id(*buffer, &db);
        if (e.isValid()) return e;
        buffers.push_back(std::move(buffer));
    }
    version.setrelationship_with_buffers(buffers);
    return QSqlError();
}
// A buffer links no other buffers. This overload does nothing and lets the shared templates call
// the same name for both kinds.
QSqlError fetchLinkedBuffers(PhBuffer_version&, QSqlDatabase&) { return QSqlError(); }

void setPair(DbPhCalibrationManagement::CreateUpateResponse* response, const std::string& itemId,
             const QUuid& versionId) {
    // This also marks the request as successful, so it may be called only once the write has been
    // committed.
    auto* pair = response->mutable_itemversionuuidpair();
    pair->set_itemuuid(itemId);
    pair->set_versionuuid(uuidText(versionId));
    response->mutable_status()->set_successfull(true);
}

// An error without a type: "Db: Unknown Error. " and the context.
void setOwnershipError(DbPhCalibrationManagement::RequestStatus* status, const char* context) {
    setStatusFromSqlError(QSqlError("", "", QSqlError::UnknownError), status, context);
}

// Lists the ids of every item row of a kind; keep decides which rows go in.
template <class Kind, class Keep>
void listItems(QSqlDatabase& db, const QStringList& columns, DbPhCalibrationManagement::UniqueIDListResponse* response,
               Keep keep) {
    std::vector<std::shared_ptr<typename Kind::Item>> items;
    const QSqlError e = orm::fetch_all(items, &db, columns);
    if (e.isValid()) {
        setStatusFromSqlError(e, response->mutable_status(), "");
        return;
    }
    for (const auto& item : items) {
        // The filter can rely only on the columns the caller asked for; a field it tests must be
        // among them.
        if (keep(*item)) response->add_uuids(uuidText(Kind::idOf(*item)));
    }
    // A table without rows is a success with an empty list.
    response->mutable_status()->set_successfull(true);
}

template <class Kind>
void listVersions(QSqlDatabase& db, const std::string& itemId,
                  DbPhCalibrationManagement::UniqueIDListResponse* response) {
    using Item = typename Kind::Item;
    // The class definitions supply the id column names, so one template serves both kinds. The
    // braces restrict the fetch to the named columns: with an id column PhBuffer_id the first
    // entry reads "{PhBuffer_id}", and no payloads are loaded just to list ids.
    const auto& def = orm::ClassDef<Item>::instance();
    const auto& versionDef = orm::ClassDef<typename Kind::Version>::instance();
    Item item(uuidFromText(itemId));
    const QSqlError e = orm::fetch_by_id_with_relation(
        QStringList{"{" + def.idColumn.name + "}", "->relationship_with_version{" + versionDef.idColumn.name + "}"},
        item, &db);
    if (e.isValid()) {
        setStatusFromSqlError(e, response->mutable_status(), "");
        return;
    }
    // There is no filter on the active flag, so the inactive version that a delete appended is
    // listed as well.
    for (const auto& version : item.getrelationship_with_version()) response->add_uuids(uuidText(Kind::idOf(*version)));
    response->mutable_status()->set_successfull(true);
}

// The item and its version in force, the version linked to the item; false with the status
// filled when either cannot be read or a buffer's version names another item.
template <class Kind>
bool fetchCurrent(QSqlDatabase& db, const QUuid& itemId, std::shared_ptr<typename Kind::Item>& item,
                  std::shared_ptr<typename Kind::Version>& version, DbPhCalibrationManagement::RequestStatus* status) {
    // The out parameters may be used only after a true result: item is set even when its row
    // cannot be read, and version then stays as the caller passed it.
    item = std::make_shared<typename Kind::Item>(itemId);
    QSqlError e = orm::fetch_by_id(*item, &db);
    if (!e.isValid()) {
        // The item row names the current version, so the second read depends on the first and is
        // skipped if that one failed.
        version = std::make_shared<typename Kind::Version>(item->getcurrent_version_id());
        e = Kind::fetchVersion(*version, db);
    }
    if (e.isValid()) {
        setStatusFromSqlError(e, status, "");
        return false;
    }
    // This has to be decided at compile time, because a set's version has no getPhBuffer_id() and
    // the branch would not compile for BuffersetKind.
    if constexpr (std::is_same_v<Kind, BufferKind>) {
        if (!ownedBy(version->getPhBuffer_id(), itemId)) {
            setOwnershipError(status, kBufferOwnerContext);
            return false;
        }
    }
    // Puts the fully read item in place of the owner that came with the version. Kind::toMessage
    // receives only the version and can reach the item's fields through this link alone.
    Kind::link(*version, item);
    return true;
}

template <class Kind, class Response>
void readCurrent(QSqlDatabase& db, const std::string& itemId, Response* response,
                 typename Kind::Message* (Response::*payload)()) {
    std::shared_ptr<typename Kind::Item> item;
    std::shared_ptr<typename Kind::Version> version;
    if (!fetchCurrent<Kind>(db, uuidFromText(itemId), item, version, response->mutable_status())) return;
    // The accessor is called only after both reads succeeded, so a failed read leaves the reply
    // without a payload. The member pointer, for example &PhBufferResponse::mutable_buffer, says
    // which field is filled.
    Kind::toMessage(*version, (response->*payload)());
    response->mutable_status()->set_successfull(true);
}

template <class Kind, class Response>
void readVersion(QSqlDatabase& db, const DbPhCalibrationManagement::ItemVersionUuidPair& pair, Response* response,
                 typename Kind::Message* (Response::*payload)()) {
    auto* status = response->mutable_status();
    // The version is found by its own id alone; the item id of the pair serves only for the owner
    // test below.
    typename Kind::Version version(uuidFromText(pair.versionuuid()));
    const QSqlError e = orm::fetch_by_id_with_relation(Kind::relations, version, &db);
    if (e.isValid()) {
        setStatusFromSqlError(e, status, "");
        return;
    }
    const auto item = Kind::itemOf(version);
    const bool isBuffer = std::is_same_v<Kind, BufferKind>;
    // For a set, an empty item id means that any owner will do. For a buffer the test is still
    // made, and an empty id is then compared like any other and does not match a buffer with a
    // real id.
    const bool skipOwnerTest = !isBuffer && pair.itemuuid().empty();
    // A version whose item was not loaded fails the test as well, which also keeps the null
    // pointer from being dereferenced.
    if (!skipOwnerTest && (!item || Kind::idOf(*item) != uuidFromText(pair.itemuuid()))) {
        setOwnershipError(status, isBuffer ? kBufferOwnerContext : kBuffersetOwnerContext);
        return;
    }
    Kind::toMessage(version, (response->*payload)());
    status->set_successfull(true);
}

// Walks the versions of the kind carrying the name, current or not, and answers from the
// first match whose record reads back.
template <class Kind>
void checkName(QSqlDatabase& db, const std::string& name, DbPhCalibrationManagement::CheckNameResponse* response) {
    // lower() in SQL matches at least every name equal in ASCII case; the walk decides.
    orm::SqlQuery candidates("WHERE lower(name) = lower(:name)");
    // The name is bound as a value, so quotes or wildcards in it have no effect on the SQL text.
    candidates.bind(":name", QString::fromStdString(name));
    std::vector<std::shared_ptr<typename Kind::Version>> versions;
    // Only the name and the owner are loaded here; the full record is read later, and just for a
    // match.
    const QSqlError e = orm::fetch_by_query(candidates, versions, &db, {"name", Kind::relations.front()});
    if (e.isValid()) {
        setStatusFromSqlError(e, response->mutable_status(), "");
        return;
    }
    for (const auto& candidate : versions) {
        // icompare returns 0 for names that differ only in ASCII case, such as "Buffer A" and
        // "BUFFER A".
        if (Poco::icompare(candidate->getname(), name) != 0) continue;
        const auto owner = Kind::itemOf(*candidate);
        // Without an owner there is no item whose current version could be reported.
        if (!owner) continue;
        std::shared_ptr<typename Kind::Item> item;
        std::shared_ptr<typename Kind::Version> current;
        // The match may be an old version, so the item's current one is read for the answer. If a
        // buffer was stored as "A" and then renamed to "B" in version 2, a search for "A" still
        // reports that buffer, with number 2 and the active flag of version 2. A record that
        // cannot be read is passed over and the walk goes on.
        if (!fetchCurrent<Kind>(db, Kind::idOf(*owner), item, current, response->mutable_status())) continue;
        response->set_active(current->getactive());
        auto* header = response->mutable_header();
        header->set_version(current->getversion());
        header->set_itemuuid(uuidText(Kind::idOf(*item)));
        response->mutable_status()->set_successfull(true);
        response->set_nameexist(true);
        return;
    }
}

// The name test under the layer's lock; a response without a match keeps no status.
template <class Kind>
void checkNameLocked(BaseDbManagementLayer& layer, const std::string& name,
                     DbPhCalibrationManagement::CheckNameResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(layer.getMutex());
    // Without a connection the response goes back untouched.
    if (!layer.getDatabase()) return;
    try {
        checkName<Kind>(*layer.getDatabase(), name, response);
    } catch (...) {
        // Must be called inside the catch block, since the helper works on the exception being
        // handled at that moment.
        setStatusFromCurrentException(response->mutable_status(), *layer.getDatabase());
    }
}

// Inserts the version with its item (saved first) and, for a set, its links, in one transaction.
template <class Kind>
QSqlError writeVersion(QSqlDatabase& db, typename Kind::Version& version) {
    // Before this call the version must be linked to its item, and the item must already carry the
    // new current_version_id; otherwise the stored item would not point at the version inserted
    // here.
    return inOneTransaction(db, [&] { return orm::insert_with_relation(Kind::relations, version, &db); });
}

template <class Kind>
void createRecord(QSqlDatabase& db, const typename Kind::Message& message,
                  DbPhCalibrationManagement::CreateUpateResponse* response, const QUuid& itemId,
                  const QUuid& versionId) {
    auto* status = response->mutable_status();
    const auto& header = message.header();
    auto item = std::make_shared<typename Kind::Item>();
    // The order matters: the conversions run first, and the ids, owner, number, users and times
    // set afterwards replace whatever came over from the message.
    Kind::toItem(message, *item);
    typename Kind::Version version;
    Kind::toVersion(message, version);
    Kind::setItemId(*item, itemId);
    item->setcurrent_version_id(versionId);
    item->setcreated_by_user_uuid(uuidFromText(header.createdbyuseruuid()));
    Kind::setId(version, versionId);
    Kind::link(version, item);
    // Numbering starts at "1" whatever the header says.
    version.setversion("1");
    // The creator counts as the editor of the first version.
    version.setedited_by_user_uuid(item->getcreated_by_user_uuid());
    // Predefined records keep the times from the message. For others one clock reading serves both
    // fields, so the creation and edit times of a new record are equal.
    if (message.predefined()) {
        item->setcreated_at_ts(header.createdatts());
        version.setedited_at_ts(header.editedatts());
    } else {
        const std::string now = currentTimestamp();
        item->setcreated_at_ts(now);
        version.setedited_at_ts(now);
    }
    // The buffers are looked up before the transaction opens, so a set that names an unreadable
    // buffer fails before anything is written.
    QSqlError e = fetchLinkedBuffers(version, db);
    if (e.isValid()) {
        setStatusFromSqlError(e, status, kBuffersFetchContext);
        return;
    }
    e = writeVersion<Kind>(db, version);
    if (e.isValid()) {
        setStatusFromSqlError(e, status, "");
        return;
    }
    setPair(response, uuidText(itemId), versionId);
}

// A new version in force built from the message: numbered above the stored version in force,
// or with its number repeated and inactive for a delete.
template <class Kind>
QSqlError appendVersion(QSqlDatabase& db, const typename Kind::Message& message, const QUuid& newVersionId,
                        bool deleting, DbPhCalibrationManagement::RequestStatus* status) {
    const auto& header = message.header();
    auto item = std::make_shared<typename Kind::Item>(uuidFromText(header.itemuuid()));
    QSqlError e = orm::fetch_by_id(*item, &db);
    // This is built even when the item could not be read, but the fetch that follows is then
    // skipped and the error is reported below.
    typename Kind::Version current(item->getcurrent_version_id());
    if (!e.isValid()) e = orm::fetch_by_id(current, &db, {"version"});
    if (e.isValid()) {
        setStatusFromSqlError(e, status, Kind::fetchContext);
        return e;
    }
    typename Kind::Version version;
    // The content of the new version comes from the message alone and nothing is merged from the
    // old version. The message must therefore hold the full record, also for a delete.
    Kind::toVersion(message, version);
    Kind::setId(version, newVersionId);
    Kind::link(version, item);
    // Until writeVersion succeeds this is a change in memory only, and the stored item still names
    // the previous version.
    item->setcurrent_version_id(newVersionId);
    version.setedited_at_ts(currentTimestamp());
    version.setedited_by_user_uuid(uuidFromText(header.createdbyuseruuid()));
    // With a stored "4" an update writes "5", while a delete writes "4" again. The number comes
    // from the database, so a stale number in the message has no effect.
    version.setversion(deleting ? std::to_string(versionNumber(current.getversion()))
                                : nextVersionNumber(current.getversion()));
    // Set after the conversion, so that the flag in the message cannot leave a deleted record
    // active. An update keeps what the conversion put there.
    if (deleting) version.setactive(false);
    e = fetchLinkedBuffers(version, db);
    if (e.isValid()) {
        setStatusFromSqlError(e, status, kBuffersFetchContext);
        return e;
    }
    e = writeVersion<Kind>(db, version);
    // Only failures are written to the status here. Success is left to the callers: an update also
    // returns ids, a delete sets just the flag.
    if (e.isValid()) setStatusFromSqlError(e, status, "");
    return e;
}

template <class Kind>
void updateRecord(QSqlDatabase& db, const typename Kind::Message& message,
                  DbPhCalibrationManagement::CreateUpateResponse* response, const QUuid& newVersionId) {
    if (appendVersion<Kind>(db, message, newVersionId, false, response->mutable_status()).isValid()) return;
    // The item as stored (braced, lower case), however the header spelled it.
    setPair(response, uuidText(uuidFromText(message.header().itemuuid())), newVersionId);
}

template <class Kind>
void deleteRecord(QSqlDatabase& db, const typename Kind::Message& current, DbPhCalibrationManagement::RequestStatus* status,
                  const QUuid& newVersionId) {
    // An invalid QSqlError means no error, so this is the success branch.
    if (!appendVersion<Kind>(db, current, newVersionId, true, status).isValid()) status->set_successfull(true);
}

// Runs a look-up under the layer's lock with its connection.
template <class Result, class Work>
Result lookUp(BaseDbManagementLayer& layer, Result fallback, Work work) {
    // The lock is held while work runs, so the connection is not shared with another call that
    // takes it. Without a connection the fallback is returned and the status stays as it was.
    // Nothing is caught here: an exception from work reaches the caller.
    std::lock_guard<std::recursive_mutex> lock(layer.getMutex());
    QSqlDatabase* db = layer.getDatabase();
    return db ? work(*db) : fallback;
}

}  // namespace

DbPhCalibrationManagement::DbPhCalibrationManagement(std::unique_ptr<QSqlDatabase> database)
    : BaseDbManagementLayer(std::move(database)) {}

// Calibration settings

void DbPhCalibrationManagement::GetPhCalibrationSetting(const UniqueID& itemId, PhCalibrationSettingResponse* response) {
    auto* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        // The leading :: picks the database entity; inside this class the bare name
        // PhCalibrationSetting means the protobuf message.
        auto item = std::make_shared<::PhCalibrationSetting>(uuidFromText(itemId.uuid()));
        QSqlError e = orm::fetch_by_id(*item, &db);
        PhCalibrationSetting_version version(item->getcurrent_version_id());
        // The buffer-set link is loaded along with the version because the conversion below gets
        // nothing but the version.
        if (!e.isValid()) e = orm::fetch_by_id_with_relation(QStringList{"relationship_with_bufferset"}, version, &db);
        if (e.isValid()) {
            setStatusFromSqlError(e, status, "");
            return;
        }
        // The item was read separately, so it is linked by hand to let the conversion reach it.
        version.setPhCalibrationSetting_id(item);
        utils::convert_phCalibrationSetting_orm_to_proto(version, response->mutable_phcalibrationsetting());
        status->set_successfull(true);
    });
}

void DbPhCalibrationManagement::GetASpecificVersionOfPhCalibrationSetting(const UniqueID& versionId,
                                                                          PhCalibrationSettingResponse* response) {
    auto* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        PhCalibrationSetting_version version(uuidFromText(versionId.uuid()));
        // Only a version id is given, so the item is loaded through the relation. No item id is
        // passed in, and hence no ownership is tested.
        const QSqlError e = orm::fetch_by_id_with_relation(
            QStringList{"PhCalibrationSetting_id", "relationship_with_bufferset"}, version, &db);
        if (e.isValid()) {
            setStatusFromSqlError(e, status, "");
            return;
        }
        utils::convert_phCalibrationSetting_orm_to_proto(version, response->mutable_phcalibrationsetting());
        status->set_successfull(true);
    });
}

namespace {

// Both names are needed on each insert: the first covers the item, whose pointer changes, and the
// second the link to the buffer set.
const QStringList kSettingRelations{"PhCalibrationSetting_id", "relationship_with_bufferset"};

// Links the version to the stored buffer-set version its message names.
QSqlError linkBufferset(QSqlDatabase& db, const DbPhCalibrationManagement::PhCalibrationSetting& message,
                        PhCalibrationSetting_version& version) {
    // A setting refers to one particular version of a set, not to the set as such. A later update
    // of the set adds another version and leaves this reference alone. On a failed read the
    // version stays without a link and the caller stops before writing.
    auto bufferset = std::make_shared<PhBufferset_version>(uuidFromText(message.buffersetuuid().versionuuid()));
    const QSqlError e = orm::fetch_by_id(*bufferset, &db);
    if (!e.isValid()) version.setrelationship_with_bufferset(bufferset);
    return e;
}

}  // namespace

void DbPhCalibrationManagement::CreatePhCalibrationSetting(const PhCalibrationSetting& message,
                                                           CreateUpateResponse* response, const QUuid& itemId,
                                                           const QUuid& versionId) {
    auto* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        auto item = std::make_shared<::PhCalibrationSetting>();
        PhCalibrationSetting_version version;
        // The item is linked before the conversion, which receives only the version and so can
        // fill the item through it.
        version.setPhCalibrationSetting_id(item);
        utils::convert_phCalibrationSetting_proto_to_orm(message, version);
        QSqlError e = linkBufferset(db, message, version);
        if (e.isValid()) {
            setStatusFromSqlError(e, status, "");
            return;
        }
        // Ids and the predefined flag follow the conversion, so the caller's ids hold and a
        // setting created here is never marked as predefined.
        version.setPhCalibrationSetting_version_id(versionId);
        item->setPhCalibrationSetting_id(itemId);
        item->setcurrent_version_id(versionId);
        item->setpredefined(false);
        e = inOneTransaction(db, [&] { return orm::insert_with_relation(kSettingRelations, version, &db); });
        if (e.isValid()) {
            setStatusFromSqlError(e, status, "");
            return;
        }
        setPair(response, uuidText(itemId), versionId);
    });
}

void DbPhCalibrationManagement::UpdatePhCalibrationSetting(const PhCalibrationSetting& message,
                                                           CreateUpateResponse* response, const QUuid& newVersionId) {
    auto* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        const auto& header = message.header();
        auto item = std::make_shared<::PhCalibrationSetting>(uuidFromText(header.itemuuid()));
        QSqlError e = orm::fetch_by_id(*item, &db);
        PhCalibrationSetting_version current(item->getcurrent_version_id());
        // Only the number of the version in force is read; the rest of the new version comes from
        // the message.
        if (!e.isValid()) e = orm::fetch_by_id(current, &db, {"version"});
        if (e.isValid()) {
            setStatusFromSqlError(e, status, kSettingFetchContext);
            return;
        }
        PhCalibrationSetting_version version;
        // The stored item is linked only further down, so this conversion cannot reach it and its
        // stored creation data stay as they were read.
        utils::convert_phCalibrationSetting_proto_to_version(message, version);
        e = linkBufferset(db, message, version);
        if (e.isValid()) {
            setStatusFromSqlError(e, status, "");
            return;
        }
        version.setPhCalibrationSetting_version_id(newVersionId);
        // The moved pointer is saved by the insert below, through the item relation in
        // kSettingRelations.
        item->setcurrent_version_id(newVersionId);
        version.setPhCalibrationSetting_id(item);
        version.setedited_at_ts(currentTimestamp());
        version.setedited_by_user_uuid(uuidFromText(header.createdbyuseruuid()));
        // The number continues from the stored version: with "2" in force, the new version is "3".
        version.setversion(nextVersionNumber(current.getversion()));
        e = inOneTransaction(db, [&] { return orm::insert_with_relation(kSettingRelations, version, &db); });
        if (e.isValid()) {
            setStatusFromSqlError(e, status, "");
            return;
        }
        setPair(response, header.itemuuid(), newVersionId);
    });
}

void DbPhCalibrationManagement::DeletePhCalibrationResult(const UniqueID& resultId, RequestStatus* status) {
    runOperation(*this, status, [&](QSqlDatabase& db) {
        CalibrationResults item(uuidFromText(resultId.uuid()));
        // Unlike the buffer and set deletes, this removes rows and appends no inactive version.
        // The helper is given the status and reports the outcome itself.
        removeItemWithVersions(db, item, "id", status);
    });
}

// Look-ups

bool DbPhCalibrationManagement::CheckIfPhBufferExists(const std::string& bufferId, RequestStatus* status) {
    // The result is also false when there is no connection, and the status is then left untouched.
    // So false alone does not prove that the buffer is missing.
    return lookUp(*this, false, [&](QSqlDatabase& db) { return utils::phBuffer_exists(bufferId, db, status); });
}

bool DbPhCalibrationManagement::CheckIfPhBufferVersionBelongsToPhBuffer(const std::string& bufferId,
                                                                        const std::string& versionId,
                                                                        RequestStatus* status) {
    return lookUp(*this, false, [&](QSqlDatabase& db) {
        return utils::phBuffer_version_belongs_to(bufferId, versionId, db, status);
    });
}

std::string DbPhCalibrationManagement::GetCurrentVersionUuidOfPhBuffer(const std::string& bufferId,
                                                                       RequestStatus* status) {
    // Without a connection the answer is the text of a null id, not an empty string, so callers
    // must test for the null id.
    return lookUp(*this, uuidText(QUuid()), [&](QSqlDatabase& db) {
        return utils::get_phBuffer_current_version_id(bufferId, db, status);
    });
}

bool DbPhCalibrationManagement::CheckIfPhBuffersetExists(const std::string& buffersetId, RequestStatus* status) {
    return lookUp(*this, false, [&](QSqlDatabase& db) { return utils::phBufferset_exists(buffersetId, db, status); });
}

std::string DbPhCalibrationManagement::GetCurrentVersionUuidOfPhBufferset(const std::string& buffersetId,
                                                                          RequestStatus* status) {
    return lookUp(*this, uuidText(QUuid()), [&](QSqlDatabase& db) {
        return utils::get_phBufferset_current_version_id(buffersetId, db, status);
    });
}

bool DbPhCalibrationManagement::CheckIfPhBuffersetVersionBelongsToPhBufferset(const std::string& buffersetId,
                                                                              const std::string& versionId,
                                                                              RequestStatus* status) {
    return lookUp(*this, false, [&](QSqlDatabase& db) {
        return utils::phBufferset_version_belongs_to(buffersetId, versionId, db, status);
    });
}

// Buffers

void DbPhCalibrationManagement::GetAllPhBuffers(UniqueIDListResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        // The filter accepts every row. The active flag belongs to the version, which is not read
        // here, so buffers deleted through DeletePhBuffer still appear in the list.
        listItems<BufferKind>(db, {"PhBuffer_id"}, response, [](const ::PhBuffer&) { return true; });
    });
}

void DbPhCalibrationManagement::GetASpecificPhBuffer(const UniqueID& itemId, PhBufferResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        readCurrent<BufferKind>(db, itemId.uuid(), response, &PhBufferResponse::mutable_buffer);
    });
}

void DbPhCalibrationManagement::GetAllVersionsOfASpecificPhBuffer(const UniqueID& itemId,
                                                                  UniqueIDListResponse* response) {
    runOperation(*this, response->mutable_status(),
                 [&](QSqlDatabase& db) { listVersions<BufferKind>(db, itemId.uuid(), response); });
}

void DbPhCalibrationManagement::GetASpecificVersionOfASpecificPhBuffer(const ItemVersionUuidPair& pair,
                                                                       PhBufferResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        // For a buffer the pair must name the right item as well as the version; a mismatch ends
        // in the owner error.
        readVersion<BufferKind>(db, pair, response, &PhBufferResponse::mutable_buffer);
    });
}

void DbPhCalibrationManagement::CheckIfPhBufferNameExist(const CheckName& name, CheckNameResponse* response) {
    checkNameLocked<BufferKind>(*this, name.name(), response);
}

void DbPhCalibrationManagement::CreatePhBuffer(const PhBuffer& message, CreateUpateResponse* response,
                                               const QUuid& itemId, const QUuid& versionId) {
    runOperation(*this, response->mutable_status(),
                 [&](QSqlDatabase& db) { createRecord<BufferKind>(db, message, response, itemId, versionId); });
}

void DbPhCalibrationManagement::UpdatePhBuffer(const PhBuffer& message, CreateUpateResponse* response,
                                               const QUuid& newVersionId) {
    runOperation(*this, response->mutable_status(),
                 [&](QSqlDatabase& db) { updateRecord<BufferKind>(db, message, response, newVersionId); });
}

// Takes the whole record and not just an id, because its content is written into the inactive
// version that marks the delete.
void DbPhCalibrationManagement::DeletePhBuffer(const PhBuffer& current, RequestStatus* status,
                                               const QUuid& newVersionId) {
    runOperation(*this, status,
                 [&](QSqlDatabase& db) { deleteRecord<BufferKind>(db, current, status, newVersionId); });
}

// Buffer sets

void DbPhCalibrationManagement::GetAllPhBuffersets(UniqueIDListResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        listItems<BuffersetKind>(db, {"PhBufferset_id"}, response, [](const ::PhBufferset&) { return true; });
    });
}

void DbPhCalibrationManagement::GetAllUserDefinedPhBuffersets(UniqueIDListResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        // The predefined column has to be requested here, since the filter tests it and would
        // otherwise see a value that was not loaded.
        listItems<BuffersetKind>(db, {"PhBufferset_id", "predefined"}, response,
                                 [](const ::PhBufferset& item) { return !item.getpredefined(); });
    });
}

void DbPhCalibrationManagement::GetASpecificPhBufferset(const UniqueID& itemId, PhBufferSetResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        // A set is returned with the buffer versions it was linked to, even if one of those
        // buffers has a newer version by now.
        readCurrent<BuffersetKind>(db, itemId.uuid(), response, &PhBufferSetResponse::mutable_bufferset);
    });
}

void DbPhCalibrationManagement::GetAllVersionsOfASpecificPhBufferset(const UniqueID& itemId,
                                                                     UniqueIDListResponse* response) {
    runOperation(*this, response->mutable_status(),
                 [&](QSqlDatabase& db) { listVersions<BuffersetKind>(db, itemId.uuid(), response); });
}

void DbPhCalibrationManagement::GetASpecificVersionOfASpecificPhBufferset(const ItemVersionUuidPair& pair,
                                                                          PhBufferSetResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        // An empty item id is accepted here, unlike for a buffer, and the version is then returned
        // whichever set it belongs to.
        readVersion<BuffersetKind>(db, pair, response, &PhBufferSetResponse::mutable_bufferset);
    });
}

void DbPhCalibrationManagement::CheckIfPhBuffersetNameExist(const CheckName& name, CheckNameResponse* response) {
    checkNameLocked<BuffersetKind>(*this, name.name(), response);
}

void DbPhCalibrationManagement::CreatePhBufferset(const PhBufferset& message, CreateUpateResponse* response,
                                                  const QUuid& itemId, const QUuid& versionId) {
    // The buffer versions named in the message must be stored already; creating a set looks them
    // up and does not create them from the message.
    runOperation(*this, response->mutable_status(),
                 [&](QSqlDatabase& db) { createRecord<BuffersetKind>(db, message, response, itemId, versionId); });
}

void DbPhCalibrationManagement::UpdatePhBufferset(const PhBufferset& message, CreateUpateResponse* response,
                                                  const QUuid& newVersionId) {
    // The buffer list in the message becomes the full list of the new version. Buffers left out of
    // it are not carried over from the version before.
    runOperation(*this, response->mutable_status(),
                 [&](QSqlDatabase& db) { updateRecord<BuffersetKind>(db, message, response, newVersionId); });
}

void DbPhCalibrationManagement::DeletePhBufferset(const PhBufferset& current, RequestStatus* status,
                                                  const QUuid& newVersionId) {
    // The buffers named in the message are looked up for a delete too, so a reference that cannot
    // be read makes the delete fail and leaves the set as it was.
    runOperation(*this, status,
                 [&](QSqlDatabase& db) { deleteRecord<BuffersetKind>(db, current, status, newVersionId); });
}

}  // namespace korvane::dblayer
