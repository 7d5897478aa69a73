#pragma once

#include "audittrail/AuditTrailDatabaseInterface.h"
#include "dblayer/BaseDbManagementLayer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvane::dblayer {

// The audit trail in t_audit_trail, on a connection of its own (thread rule of
// BaseDbManagementLayer). Entries are numbered from the highest stored number under an
// exclusive table lock, so concurrent writers in any process never share a number. Entries
// that wait for the layer meanwhile are written together by the next writer, in one
// transaction (each alone when that fails), so concurrent callers share the commits.
//
// Threads: the audit trail service's gRPC pool and the backend's managers write from any thread.
// Locks: the layer's recursive lock is taken before waitingMutex, which guards only the waiting
// list; an entry's done flag and error are written under the layer's lock.
class DbAuditTrail : public BaseDbManagementLayer, public audittrail::AuditTrailDatabaseInterface {
public:
    explicit DbAuditTrail(std::unique_ptr<QSqlDatabase> database);

    // Refuses an entry whose details name a user as only an import's entries do (see below).
    void LogAuditTrail(const proto::korvane::ds::audittrail::AuditTrail& entry,
                       proto::korvane::ds::status::RequestStatus* status) override;
    // The entry of a system import, whose user the restored database may not hold: the user's
    // name is recorded in its details, as the import's merge records it for the entries it carries.
    void LogImportAuditTrail(const proto::korvane::ds::audittrail::AuditTrail& entry, const std::string& recordedUser,
                             proto::korvane::ds::status::RequestStatus* status);
    void GetFilterAuditTrails(const proto::korvane::ds::audittrail::AuditTrailFilters& filters,
                              proto::korvane::ds::audittrail::UniqueAuditTrailListResponse* reply) override;
    // An entry whose user the database does not hold names the user it recorded as its user_name,
    // with no user link. Details that do not all read are served as far as they read, with a pair
    // saying what did not; an entry an older release stored too large for a reply is served with
    // its longest texts shortened and, where those are not enough, its first detail pairs (see
    // fitStoredEntryWithin); the stored row stays as it is.
    void GetASpecificAuditTrail(const proto::korvane::ds::common::UniqueID& id,
                                proto::korvane::ds::audittrail::AuditTrailResponse* reply) override;

private:
    struct PendingEntry;
    void append(const proto::korvane::ds::audittrail::AuditTrail& entry, proto::korvane::ds::status::RequestStatus* status);
    // Under the layer's lock: writes every waiting entry and marks it done with its outcome.
    void writeWaiting(QSqlDatabase& db);

    std::mutex waitingMutex;
    std::vector<std::shared_ptr<PendingEntry>> waiting;
};

}  // namespace korvane::dblayer
