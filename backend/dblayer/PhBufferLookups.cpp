/*
 * Answers three kinds of question about pH buffers and buffer sets: whether one exists, which
 * version is current, and whether a version belongs to it. Each kind is one template, instantiated
 * for both entities by the public functions, and runs its query inside guarded, which turns
 * exceptions into a status and a fallback value. A success writes nothing to the status, so a
 * caller must not expect it to be marked successful here.
 */
#include "dblayer/PhBufferLookups.h"

#include <QStringList>
#include <memory>

#include "dblayer/DbStatus.h"
#include "dblayer/VersionHeaderMapping.h"
#include "entities/PhBuffer.h"
#include "orm/Dao.h"
#include "orm/SqlErrorException.h"

namespace korvane::dblayer::DbPhCalibrationManagementUtils {

namespace orm = korvane::orm;

namespace {

void report(const QSqlError& error, RequestStatus* status) {
    if (status) setStatusFromSqlError(error, status, "");
}

// Runs a look-up; an exception fills the status (the mapper's error, else the connection's
// last error) and gives fallback.
template <class Result, class Work>
Result guarded(QSqlDatabase& db, RequestStatus* status, Result fallback, Work work) {
    // The mapper's exception has its own handler because it carries the SQL error itself; for the
    // others only the connection's last error is at hand.
    try {
        return work();
    } catch (const orm::SqlErrorException& e) {
        report(e.get(), status);
    } catch (const std::exception&) {
        report(db.lastError(), status);
    }
    return fallback;
}

// False means either not found or a failed query: the latter reaches the status through guarded
// with the SQL error, the former is marked here with code 0 and an empty text.
template <class Item>
bool exists(const std::string& id, QSqlDatabase& db, RequestStatus* status) {
    return guarded(db, status, false, [&] {
        Item item(uuidFromText(id));
        const bool found = orm::exist(item, &db);
        if (!found && status) {
            status->set_successfull(false);
            auto* error = status->mutable_error();
            error->set_code(0);
            error->set_text("");
        }
        return found;
    });
}

template <class Item>
QUuid currentVersion(const QUuid& id, QSqlDatabase& db, RequestStatus* status) {
    // Limits the fetch to the one column needed; the item's other fields are not requested and
    // must not be relied on.
    static const QStringList columns{"current_version_id"};
    return guarded(db, status, QUuid(), [&] {
        Item item(id);
        const QSqlError e = orm::fetch_by_id(item, &db, columns);
        if (e.isValid()) {
            report(e, status);
            return QUuid();
        }
        return item.getcurrent_version_id();
    });
}

// relations must load the version's parent with its identifier, and parentOf must return that
// identifier, or the null id when there is no parent.
template <class Version, class ParentOf>
bool belongsTo(const QStringList& relations, const std::string& itemId, const std::string& versionId,
               QSqlDatabase& db, RequestStatus* status, ParentOf parentOf) {
    return guarded(db, status, false, [&] {
        auto version = std::make_shared<Version>(uuidFromText(versionId));
        const QSqlError e = orm::fetch_by_id_with_relation(relations, *version, &db);
        if (e.isValid()) {
            report(e, status);
            return false;
        }
        const auto parent = parentOf(*version);
        // Without the null check, an itemId that is no identifier would read as the null id and
        // equal the null id of a version without a parent, giving true.
        return !parent.isNull() && parent == uuidFromText(itemId);
    });
}

}  // namespace

bool phBuffer_exists(const std::string& bufferId, QSqlDatabase& db, RequestStatus* status) {
    return exists<PhBuffer>(bufferId, db, status);
}

bool phBufferset_exists(const std::string& buffersetId, QSqlDatabase& db, RequestStatus* status) {
    return exists<PhBufferset>(buffersetId, db, status);
}

QUuid get_phBuffer_current_version_id(const QUuid& bufferId, QSqlDatabase& db, RequestStatus* status) {
    return currentVersion<PhBuffer>(bufferId, db, status);
}

std::string get_phBuffer_current_version_id(const std::string& bufferId, QSqlDatabase& db, RequestStatus* status) {
    return uuidText(get_phBuffer_current_version_id(uuidFromText(bufferId), db, status));
}

QUuid get_phBufferset_current_version_id(const QUuid& buffersetId, QSqlDatabase& db, RequestStatus* status) {
    return currentVersion<PhBufferset>(buffersetId, db, status);
}

std::string get_phBufferset_current_version_id(const std::string& buffersetId, QSqlDatabase& db,
                                               RequestStatus* status) {
    return uuidText(get_phBufferset_current_version_id(uuidFromText(buffersetId), db, status));
}

bool phBuffer_version_belongs_to(const std::string& bufferId, const std::string& versionId, QSqlDatabase& db,
                                 RequestStatus* status) {
    // The braces name the columns to read: the version's own identifier, then, through the
    // relation PhBuffer_id, just the parent's identifier.
    static const QStringList relations{"{PhBuffer_version_id}", "PhBuffer_id{PhBuffer_id}"};
    return belongsTo<PhBuffer_version>(relations, bufferId, versionId, db, status, [](const PhBuffer_version& v) {
        const auto& parent = v.getPhBuffer_id();
        return parent ? parent->getPhBuffer_id() : QUuid();
    });
}

bool phBufferset_version_belongs_to(const std::string& buffersetId, const std::string& versionId, QSqlDatabase& db,
                                    RequestStatus* status) {
    static const QStringList relations{"{PhBufferset_version_id}", "PhBufferset_id{PhBufferset_id}"};
    return belongsTo<PhBufferset_version>(relations, buffersetId, versionId, db, status,
                                          [](const PhBufferset_version& v) {
                                              // Null when the version has no loaded parent;
                                              // belongsTo then answers false.
                                              const auto& parent = v.getPhBufferset_id();
                                              return parent ? parent->getPhBufferset_id() : QUuid();
                                          });
}

}  // namespace korvane::dblayer::DbPhCalibrationManagementUtils
