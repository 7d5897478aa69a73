/*
 * Stores measurement results as items with versions, and lists, counts and reads them by a filter.
 * A write makes a new version, points the item's current version at it and answers with the stored
 * header; a read of one result goes from the item to that version. The filter calls share their
 * SQL: matchStatement selects the rows of the time window and the search, and the list, the count
 * and the full read build on it. Placeholders in that text and the bindings made for it must
 * agree.
 */
#include "measurementresults/DbMeasurementResultsManagement.h"

#include "dblayer/DbStatus.h"
#include "dblayer/ItemRemoval.h"
#include "dbschema/LookupIndexes.h"
#include "entities/MeasurementResults.h"
#include "entities/VersionCount.h"
#include "helpers/MeasurementResultsPayload.h"
#include "orm/Dao.h"
#include "orm/SqlQuery.h"
#include "orm/Statements.h"
#include "orm/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <chrono>
#include <deque>
#include <future>
#include <string_view>

namespace korvane::dblayer {

namespace {

// The entities (the layer's own MeasurementResults names the message).
using ResultItem = ::MeasurementResults;
using ResultVersion = ::MeasurementResults_version;

const char* const kFetchContext = "(Error while fetching Measurement result)";

// The join on current_version_id gives one row per item, with its latest state. matchStatement
// cuts and extends this text at its first " FROM ", so the select list must not contain that word
// between blanks.
const QString kResultsQuery =
    "SELECT t_MeasurementResults.MeasurementResults_id AS id, t_MeasurementResults_version.edited_at_ts AS "
    "formatted_date, t_MeasurementResults_version.username AS username, t_MeasurementResults_version.sample_id AS "
    "sample_id, t_MeasurementResults_version.method_name AS method_name, 0 AS isCal FROM t_MeasurementResults INNER "
    "JOIN t_MeasurementResults_version ON t_MeasurementResults.current_version_id = "
    "t_MeasurementResults_version.MeasurementResults_version_id";
// Begins with AND because it is appended to the WHERE of the time window. The one binding
// :filtertext serves all three comparisons.
const QString kResultsSearch =
    " AND (t_MeasurementResults_version.username LIKE :filtertext OR t_MeasurementResults_version.method_name LIKE "
    ":filtertext OR t_MeasurementResults_version.sample_id LIKE :filtertext)";
// Gives the same first six column names as the results query, so that both lists can be read
// alike. The inner join leaves out a calibration whose device is not in t_Known_devices.
const QString kCalibrationsQuery =
    "SELECT t_CalibrationResults.id AS id, t_CalibrationResults_version.edited_at_ts AS formatted_date, "
    "t_CalibrationResults_version.username AS username, t_CalibrationResults_version.sample_id AS sample_id, "
    "t_CalibrationResults_version.method_name AS method_name, 1 AS isCal, t_Known_devices.serial_number AS serial_no "
    "FROM t_CalibrationResults INNER JOIN t_CalibrationResults_version ON t_CalibrationResults.current_version_id = "
    "t_CalibrationResults_version.id INNER JOIN t_Known_devices ON t_CalibrationResults.relationship_with_known_device "
    "= t_Known_devices.known_devices_id";
// The columns the two lists give, by their names in the queries above.
const QString kResultsListed = "id, formatted_date, username, sample_id, method_name, isCal";
// serial_no is added at the end, so that id stays at position 0 and isCal at 5, where
// GetFilterMeasurementResult reads them in both lists. It uses kResultsListed, which must be
// defined above it in this file.
const QString kCalibrationsListed = kResultsListed + ", serial_no";
const QString kCalibrationsSearch =
    " AND (t_CalibrationResults_version.username LIKE :filtertext OR t_CalibrationResults_version.method_name LIKE "
    ":filtertext OR t_CalibrationResults_version.sample_id LIKE :filtertext OR t_Known_devices.serial_number LIKE "
    ":filtertext)";

using tessaro::dblayer::instantOf;

// A datatype of 0 means measurement results, and any other value means calibrations;
// matchStatement chooses its query by the same test.
QString editedAtColumn(const DbMeasurementResultsManagement::ResultFilters& filters) {
    return filters.datatype() == 0 ? "t_MeasurementResults_version.edited_at_ts" : "t_CalibrationResults_version.edited_at_ts";
}

// The time a row of the list shows: when the result was made.
QString createdAtColumn(const DbMeasurementResultsManagement::ResultFilters& filters) {
    return filters.datatype() == 0 ? "t_MeasurementResults.created_at_ts" : "t_CalibrationResults.created_at_ts";
}

// Text that is no UUID gives the null QUuid instead of an error, so a malformed id goes on into
// the look-up. Text with or without braces gives the same id.
QUuid uuidOf(const std::string& text) { return QUuid::fromString(QString::fromStdString(text)); }
std::string textOf(const QUuid& id) { return id.toString().toStdString(); }

// The editor of a version: the header's editor, else its creator.
QUuid editorOf(const proto::korvane::ds::common::VersionHeader& header) {
    return uuidOf(header.editedbyuseruuid().empty() ? header.createdbyuseruuid() : header.editedbyuseruuid());
}

// Fills what comes from the message. The version number and the link to the item are still missing
// afterwards, and the caller must set both before storing. User, method and sample also go into
// columns of their own, because the search and the sorting work on columns.
void fillVersion(ResultVersion& version, const DbMeasurementResultsManagement::MeasurementResults& m) {
    version.setresults_value(vex::ConvertMeasurementResultsToPayloadJson(m));
    version.setusername(m.username());
    version.setmethod_name(m.methodname());
    version.setsample_id(m.sample_id());
    version.setedited_by_user_uuid(editorOf(m.header()));
    // The edit time is taken here; the one in the message's header is not used.
    version.setedited_at_ts(currentTimestamp());
}

// Overwrites the identifiers, times, users and version of a header with the stored ones. The write
// operations call it after copying the request into the reply, so that what the client sent there
// does not come back as stored.
void fillHeader(proto::korvane::ds::common::VersionHeader& header, const ResultItem& item,
                const ResultVersion& version) {
    header.set_itemuuid(textOf(item.getMeasurementResults_id()));
    header.set_itemversionuuid(textOf(version.getMeasurementResults_version_id()));
    header.set_createdatts(item.getcreated_at_ts());
    header.set_createdbyuseruuid(textOf(item.getcreated_by_user_uuid()));
    header.set_version(version.getversion());
    header.set_editedbyuseruuid(textOf(version.getedited_by_user_uuid()));
    header.set_editedatts(version.getedited_at_ts());
}

// An identifier as the mapper writes it, braced and lower case; other spellings are parsed.
std::string bracedText(std::string_view id) {
    // 38 is 36 characters and two braces. This is a quick look at length, braces and case that
    // spares most rows a parse; it does not check the characters between. An id in capitals or
    // without braces takes the slower way and comes out braced and in lower case.
    const bool braced = id.size() == 38 && id.front() == '{' && id.back() == '}' &&
                        std::none_of(id.begin(), id.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (braced) return std::string(id);
    return textOf(QUuid::fromString(QString::fromUtf8(id.data(), static_cast<int>(id.size()))));
}

// One stored row (the columns of ReadFilteredMeasurementResults) as its message.
void convertRow(const orm::TextRows& rows, int at, DbMeasurementResultsManagement::MeasurementResults& m) {
    // The positions 0 to 10 follow the column list named read in readStatement: 0 is the item id,
    // 7 the payload and 10 the method name. A column added or moved there has to be moved here
    // too.
    const auto column = [&](int c) { return rows.value(at, c); };
    const auto text = [&](int c) { return std::string(column(c)); };
    DbMeasurementResultsManagement::MeasurementResultsResponse stored;
    vex::ConvertPayloadJsonToMeasurementResults(column(7), stored);
    // The payload comes first and the columns are laid over it. Done after the lines below, this
    // assignment would wipe out what they set.
    m = std::move(*stored.mutable_measurementresults());
    m.set_username(text(8));
    m.set_sample_id(text(9));
    m.set_methodname(text(10));
    auto& header = *m.mutable_header();
    header.set_itemuuid(bracedText(column(0)));
    header.set_createdatts(text(1));
    header.set_createdbyuseruuid(bracedText(column(2)));
    header.set_itemversionuuid(bracedText(column(3)));
    header.set_version(text(4));
    header.set_editedbyuseruuid(bracedText(column(5)));
    header.set_editedatts(text(6));
}

// With at most four batches in the queue, up to about 4 * 1000 rows are being converted or wait to
// be handed on at one time.
constexpr std::size_t kRowsPerBatch = 1000;
constexpr std::size_t kBatchesConverting = 4;

// Batches of rows made into messages on threads of their own, a few at a time, and handed on
// in the order they came.
class OrderedConversion {
public:
    using Batch = DbMeasurementResultsManagement::Batch;
    // Only a reference to the function is kept, so the caller's onBatch must live as long as this
    // object.
    explicit OrderedConversion(const std::function<void(Batch&&)>& onBatch) : onBatch(onBatch) {}

    // Starts the conversion of one batch, after handing on what is finished. onBatch runs on the
    // thread that calls add or finish, not on the converting ones. With four batches under way it
    // waits for the oldest, which also holds back the reading of further rows.
    void add(std::vector<orm::TextRows>&& rows) {
        // The test for empty has to come first, as front() needs an element. Waiting zero seconds
        // only asks whether the oldest batch is ready; a later batch that is ready sooner stays in
        // the queue, which keeps the order.
        while (!converting.empty() &&
               (converting.size() >= kBatchesConverting ||
                converting.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready))
            handFirst();
        // The rows are moved into the task, so it shares no data with the reader.
        converting.push_back(std::async(std::launch::async, [rows = std::move(rows)] {
            Batch batch(rows.size());
            // Each element of rows gives one message, taken from its row 0, and the batch keeps
            // their order.
            for (std::size_t i = 0; i < rows.size(); ++i) convertRow(rows[i], 0, batch[i]);
            return batch;
        }));
    }

    // Must be called after the last add. The destructor of the futures would wait for the tasks
    // too, but their batches would never reach onBatch.
    void finish() {
        while (!converting.empty()) handFirst();
    }

private:
    void handFirst() {
        // get() waits for the task if need be and throws here what the conversion threw.
        Batch batch = converting.front().get();
        // Removed before it is handed on, so that a used future does not stay at the front if
        // onBatch throws.
        converting.pop_front();
        onBatch(std::move(batch));
    }

    const std::function<void(Batch&&)>& onBatch;
    std::deque<std::future<Batch>> converting;
};

// Up to this many rows a read in time order walks the time's index, which sends the first rows
// at once; for more, one sort of them all costs less per row, though it sends nothing before it
// ended.
constexpr int kWalkedAtMost = 15000;

// ascsort does not count: without one of these flags BuildOrderByClause ignores it.
bool sortsByAFlag(const DbMeasurementResultsManagement::ResultFilters& filters) {
    return filters.sortbydate() || filters.sortbyusername() || filters.sortbymethodname() || filters.sortbysampleid() ||
           filters.sortbyserialno();
}

// Whether the rows of the statement are at most kWalkedAtMost, counted no further.
bool fewMatches(QSqlDatabase& db, const QString& matching, const orm::Bindings& bindings) {
    // Stays false when the count fails, and the caller then reads without the special plan.
    bool few = false;
    // The inner limit is one above the bound: 15000 rows give true, and at 15001 the count stops
    // and gives false, however many more there are. The statement is inserted before the last arg
    // call, so it must not contain a marker such as %3 itself; search texts are bound and do not
    // appear in it.
    const QString sql = QString("SELECT count(*) <= %1 FROM (%2 LIMIT %3) AS matching")
                            .arg(kWalkedAtMost)
                            .arg(matching)
                            .arg(kWalkedAtMost + 1);
    orm::execute(db, sql, bindings, [&](const QSqlQuery& q) { few = q.value(0).toBool(); });
    return few;
}

// The read with a plan that takes the rows in the order of the index, without an explicit sort.
QSqlError readWalkingTheIndex(QSqlDatabase& db, const std::function<QSqlError()>& read) {
    // SET LOCAL lasts only until the end of a transaction, so one is needed here. If it cannot be
    // started, the read still runs with the ordinary plan and gives the same rows.
    if (!orm::beginTransaction(db)) return read();
    QSqlError e = orm::executeUnprepared(db, "SET LOCAL enable_sort TO off");
    // If the setting fails, the read is not tried and its error is returned.
    if (!e.isValid()) e = read();
    orm::rollbackTransaction(db);  // it only read
    return e;
}

// A plan made for any window guesses few matches and counts them by one look-up each; a plan
// for the call's own window reads the index's range in one pass.
QSqlError planForEachWindow(QSqlDatabase& db) {
    // Without LOCAL this holds for the connection from now on, not just for the next statement.
    return orm::executeUnprepared(db, "SET plan_cache_mode TO force_custom_plan");
}

QSqlError nextVersion(const QUuid& itemId, ResultVersion& version, QSqlDatabase& db) {
    std::string next;
    const QSqlError e = entities::nextVersionByCount<ResultVersion>(
        "MeasurementResults_id", orm::toVariant(itemId), next, &db);
    // The version is set even when the count failed, so callers must check the returned error
    // before they store it.
    version.setversion(next);
    return e;
}

}  // namespace

DbMeasurementResultsManagement::DbMeasurementResultsManagement(std::unique_ptr<QSqlDatabase> database)
    : BaseDbManagementLayer(std::move(database)) {}

// Stores a new item with its first version. The caller supplies both ids, which makes a repeated
// call recognisable: with the same itemId it stores nothing and answers with the item as it now
// is, even if the request differs.
void DbMeasurementResultsManagement::AddNewMeasurementResult(const AddMeasurementResults& request,
                                                             MeasurementResultsResponse* response, const QUuid& itemId,
                                                             const QUuid& versionId) {
    RequestStatus* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        const MeasurementResults& m = request.measurementresults();
        // Only used to ask whether the item exists. A fetch that fails counts as not stored yet,
        // and the insert below follows.
        ResultItem existing(itemId);
        const QSqlError found = orm::fetch_by_id(existing, &db);
        // The add sent again after a reply that did not come: the item stored then.
        if (!found.isValid()) return readResult(db, textOf(itemId), response);
        ResultVersion version(versionId);
        fillVersion(version, m);
        QSqlError e = nextVersion(itemId, version, db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        auto item = std::make_shared<ResultItem>(itemId);
        item->setcurrent_version_id(textOf(versionId));
        // The item takes over the version's time, so created and edited times of a new result are
        // exactly equal.
        item->setcreated_at_ts(version.getedited_at_ts());
        item->setcreated_by_user_uuid(uuidOf(m.header().createdbyuseruuid()));
        // The item is not passed to the insert by itself; it is reached through this relation,
        // which therefore has to be set first.
        version.setMeasurementResults_id(item);
        e = orm::insert_with_relation(QStringList{"MeasurementResults_id"}, version, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        auto* stored = response->mutable_measurementresults();
        *stored = m;
        // item and version hold the final values by now, so the header is complete without reading
        // the rows again.
        fillHeader(*stored->mutable_header(), *item, version);
        status->set_successfull(true);
    });
}

// Adds a version to an existing item; earlier versions are not touched here. The item is fetched
// first, which keeps its creation time and creator, and an unknown item ends the call before
// anything is written.
void DbMeasurementResultsManagement::UpdateMeasurementResult(const MeasurementResults& m,
                                                             MeasurementResultsResponse* response,
                                                             const QUuid& versionId) {
    RequestStatus* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        auto item = std::make_shared<ResultItem>(uuidOf(m.header().itemuuid()));
        QSqlError e = orm::fetch_by_id(*item, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, kFetchContext);
        ResultVersion version(versionId);
        fillVersion(version, m);
        // Must run before the save, since the new row would otherwise be stored without its
        // version number.
        e = nextVersion(item->getMeasurementResults_id(), version, db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        // Makes the new version the current one, which is what the reads and lists join on. It
        // takes effect with the save through the relation below.
        item->setcurrent_version_id(textOf(versionId));
        version.setMeasurementResults_id(item);
        e = orm::save_with_relation(QStringList{"MeasurementResults_id"}, version, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        auto* stored = response->mutable_measurementresults();
        *stored = m;
        fillHeader(*stored->mutable_header(), *item, version);
        status->set_successfull(true);
    });
}

void DbMeasurementResultsManagement::GetASpecificMeasurementResult(const UniqueID& request,
                                                                   MeasurementResultsResponse* response) {
    runOperation(*this, response->mutable_status(),
                 [&](QSqlDatabase& db) { readResult(db, request.uuid(), response); });
}

// Reads the item, then the version it names as current. It works on the connection it is given, so
// AddNewMeasurementResult can call it within its own operation. It sets the success itself, and a
// failure of either look-up ends it with an error status.
void DbMeasurementResultsManagement::readResult(QSqlDatabase& db, const std::string& itemUuid,
                                                MeasurementResultsResponse* response) {
    RequestStatus* status = response->mutable_status();
    ResultItem item(uuidOf(itemUuid));
    QSqlError e = orm::fetch_by_id(item, &db);
    if (e.isValid()) return setStatusFromSqlError(e, status, "");
    ResultVersion version(uuidOf(item.getcurrent_version_id()));
    e = orm::fetch_by_id(version, &db);
    if (e.isValid()) return setStatusFromSqlError(e, status, "");
    // The payload fills the message first; the columns then replace user, method and sample, and
    // the header is written last.
    vex::ConvertPayloadJsonToMeasurementResults(version.getresults_value(), *response);
    auto* stored = response->mutable_measurementresults();
    stored->set_username(version.getusername());
    stored->set_methodname(version.getmethod_name());
    stored->set_sample_id(version.getsample_id());
    fillHeader(*stored->mutable_header(), item, version);
    status->set_successfull(true);
}


void DbMeasurementResultsManagement::DeleteMeasurementResult(const UniqueID& request, RequestStatus* status) {
    runOperation(*this, status, [&](QSqlDatabase& db) {
        ResultItem item(uuidOf(request.uuid()));
        // Nothing is set here afterwards: the helper gets the status and reports the outcome in
        // it.
        removeItemWithVersions(db, item, "MeasurementResults_version_id", status);
    });
}

QString DbMeasurementResultsManagement::BuildOrderByClause(const ResultFilters& filters) {
    // If several flags are set the first in the chain below wins, so date goes before user name.
    // The names are the aliases that matchStatement gives its columns, not table columns.
    const QString direction = filters.ascsort() ? " ASC" : " DESC";
    QString column;
    if (filters.sortbydate()) column = "edited_instant";
    else if (filters.sortbyusername()) column = "username";
    else if (filters.sortbymethodname()) column = "method_name";
    else if (filters.sortbysampleid()) column = "sample_id";
    else if (filters.sortbyserialno()) column = "serial_no";
    // Without a flag the newest row by the time it shows comes first. Rows of equal keys follow
    // their identifiers, so that the pages of one list neither overlap nor skip a row.
    if (column.isEmpty()) return " ORDER BY created_instant DESC, id DESC";
    // The identifier follows the same direction as the column, so an ascending list is the exact
    // reverse of the descending one, also among equal keys.
    return " ORDER BY " + column + direction + ", id" + direction;
}

// Builds an inner select with joins, window and search, and an outer one that gives only the
// wanted columns. An empty selected keeps the query's own select list, and an empty listedColumns
// the usual list. The inner select also carries edited_instant and created_instant, so an ORDER BY
// put after the result can use them without returning them.
QString DbMeasurementResultsManagement::matchStatement(const ResultFilters& filters, const QString& selected,
                                                      const QString& listedColumns) {
    const bool results = filters.datatype() == 0;
    QString listed = results ? kResultsQuery : kCalibrationsQuery;
    // Keeps the text from the first " FROM " on and replaces the select list before it. The new
    // list must keep the aliases that the outer select and the order name.
    if (!selected.isEmpty()) listed = "SELECT " + selected + listed.mid(listed.indexOf(" FROM "));
    // The window and the date order read the edit time's instant index, the list's own order
    // the creation time's.
    const QString edited = instantOf(editedAtColumn(filters));
    listed.insert(listed.indexOf(" FROM "),
                  ", " + edited + " AS edited_instant, " + instantOf(createdAtColumn(filters)) + " AS created_instant");
    // An empty start leaves the window open below; an empty end matches nothing.
    listed += " WHERE " + edited + " >= COALESCE(" + instantOf(":start_date") + ", '-infinity') AND " + edited +
              " <= " + instantOf(":end_date");
    // Has to go into the inner select, because the table names it uses are not visible outside.
    // filterBindings tests the same condition, so :filtertext is bound exactly when it occurs.
    if (!filters.searchtext().empty()) listed += results ? kResultsSearch : kCalibrationsSearch;
    // Only the columns named are read from each row: an instant the window or the order does not
    // need is not computed.
    const QString given = !listedColumns.isEmpty() ? listedColumns : results ? kResultsListed : kCalibrationsListed;
    return "SELECT " + given + " FROM (" + listed + ") AS listed";
}

// Builds the read of whole results, with payload. Its columns are those of the result tables, so
// it fits only a datatype of 0, which ReadFilteredMeasurementResults checks beforehand.
QString DbMeasurementResultsManagement::readStatement(const ResultFilters& filters, MethodChoice choice) {
    const QString columns =
        "t_MeasurementResults.MeasurementResults_id AS id, t_MeasurementResults.created_at_ts, "
        "t_MeasurementResults.created_by_user_uuid, t_MeasurementResults_version.MeasurementResults_version_id, "
        "t_MeasurementResults_version.version, t_MeasurementResults_version.edited_by_user_uuid, "
        "t_MeasurementResults_version.edited_at_ts, t_MeasurementResults_version.results_value, "
        "t_MeasurementResults_version.username AS username, t_MeasurementResults_version.sample_id AS sample_id, "
        "t_MeasurementResults_version.method_name AS method_name";
    // convertRow reads these by position, so their order is fixed by it.
    const QString read = "id, created_at_ts, created_by_user_uuid, MeasurementResults_version_id, version, "
                         "edited_by_user_uuid, edited_at_ts, results_value, username, sample_id, method_name";
    // The WHERE appended below belongs to the outer select, where method_name is the alias. IS
    // DISTINCT FROM also keeps rows without a method name, which <> would drop.
    QString statement = matchStatement(filters, columns, read);
    if (choice != MethodChoice::Any)
        statement += choice == MethodChoice::Only ? " WHERE method_name = :method" : " WHERE method_name IS DISTINCT FROM :method";
    return statement + BuildOrderByClause(filters);
}

QString DbMeasurementResultsManagement::filterStatement(const ResultFilters& filters) {
    const QString text = matchStatement(filters) + BuildOrderByClause(filters);
    // A limit of 0 means the whole list, and the offset is then ignored. A limit of 50 with offset
    // 100 gives rows 101 to 150.
    return filters.page_limit() == 0 ? text : text + " LIMIT :page_limit OFFSET :page_offset";
}

QString DbMeasurementResultsManagement::countStatement(const ResultFilters& filters) {
    // Neither order nor page is included, so this counts the whole list and needs no page
    // bindings.
    return "SELECT count(*) FROM (" + matchStatement(filters) + ") AS matching";
}

orm::Bindings DbMeasurementResultsManagement::filterBindings(const ResultFilters& filters) {
    // Holds only what matchStatement names. Page and method values are added by the callers whose
    // statements have those placeholders.
    orm::Bindings bindings{{":start_date", orm::instantBound(filters.datafrom())},
                           {":end_date", orm::instantBound(filters.datato())}};
    if (!filters.searchtext().empty())
        bindings.push_back({":filtertext", QString::fromStdString("%" + filters.searchtext() + "%")});
    return bindings;
}

void DbMeasurementResultsManagement::GetFilterMeasurementResult(const ResultFilters& filters,
                                                                UniqueRsultsListResponse* response) {
    RequestStatus* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        orm::Bindings bindings = filterBindings(filters);
        // The same test as in filterStatement, so the two page values are bound exactly when the
        // statement asks for them.
        const bool paged = filters.page_limit() > 0;
        if (paged) {
            bindings.push_back({":page_limit", static_cast<qlonglong>(filters.page_limit())});
            bindings.push_back({":page_offset", static_cast<qlonglong>(filters.page_offset())});
        }
        // Only the columns the reply carries are read from each row; a page is counted apart,
        // without reading the matches' rows.
        QSqlError e = planForEachWindow(db);
        if (!e.isValid())
            e = orm::execute(db, filterStatement(filters), bindings, [&](const QSqlQuery& q) {
            auto* result = response->add_uniqueresult();
            // Positions 0 and 5 are id and isCal in kResultsListed, which also begins the
            // calibration list.
            result->set_uuid(q.value(0).toString().toStdString());
            result->set_iscal(q.value(5).toBool());
        });
        // Without a page the rows received are the whole list, so no second query is needed. With
        // a page of 50 out of 1234 matches the reply has 50 entries and a total of 1234 from the
        // count.
        qlonglong total = response->uniqueresult_size();
        if (!e.isValid() && paged)
            e = orm::execute(db, countStatement(filters), filterBindings(filters),
                             [&](const QSqlQuery& q) { total = q.value(0).toLongLong(); });
        if (e.isValid()) {
            // Rows may have arrived before the error; they are dropped so that a failed reply
            // carries no partial list.
            response->clear_uniqueresult();
            return setStatusFromSqlError(e, status, "");
        }
        response->set_total_count(static_cast<std::uint32_t>(total));
        status->set_successfull(true);
    });
}

// Reads the matching results whole and hands them to onBatch in the order of the filter, in
// batches, so that a long list need not be held in memory at once. Page limits in the filters are
// ignored. The status is set only after the last batch has been handed on.
void DbMeasurementResultsManagement::ReadFilteredMeasurementResults(const ResultFilters& filters,
                                                                    const std::function<void(Batch&&)>& onBatch,
                                                                    RequestStatus* status, MethodChoice choice,
                                                                    const std::string& method) {
    runOperation(*this, status, [&](QSqlDatabase& db) {
        if (filters.datatype() != 0) {
            setStatusError(status, "Only measurement results can be read by a filter", 400, "");
            return;
        }
        ResultFilters whole = filters;
        whole.clear_page_limit();
        whole.clear_page_offset();
        orm::Bindings bindings = filterBindings(whole);
        // readStatement writes :method only for the other choices, so with Any there is nothing to
        // bind.
        if (choice != MethodChoice::Any) bindings.push_back({":method", QString::fromStdString(method)});
        const QString statement = readStatement(whole, choice);
        // Rows are taken as texts as they come and made into messages on a few threads.
        OrderedConversion conversion(onBatch);
        // Kept as a function because it runs either directly or between the settings of
        // readWalkingTheIndex. A slow onBatch slows the reading too, through the wait in add.
        const auto read = [&] {
            return orm::readTextInBatches(db, statement, bindings, kRowsPerBatch,
                                          [&](std::vector<orm::TextRows>&& rows) { conversion.add(std::move(rows)); });
        };
        // In edit-time order the walk visits the matches only, in creation order every stored result.
        const bool walk = whole.sortbydate() ? fewMatches(db, matchStatement(whole), filterBindings(whole))
                                             : !sortsByAFlag(whole) && fewMatches(db, "SELECT 1 FROM t_MeasurementResults", {});
        // Sorted by date, the rows of the window decide, counted without the method choice because
        // the walk passes those rows as well. Without a sort flag the number of stored results
        // decides. Sorted by user, method or sample, the read is never a walk.
        const QSqlError e = walk ? readWalkingTheIndex(db, read) : read();
        // Called also after a failed read, so onBatch may have received results although the
        // status then reports an error.
        conversion.finish();
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        status->set_successfull(true);
    });
}

}  // namespace korvane::dblayer
