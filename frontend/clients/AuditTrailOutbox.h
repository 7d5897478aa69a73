#pragma once

#include "frontend/clients/AuditTrailManagementServiceClient.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// The interface's audit-trail client with an outbox: an entry handed to SendAuditTrail is kept and
// sent, oldest first, on the outbox's own thread until the backend answers it. A call that does not
// reach the backend is tried again after the retry pause; an entry the database failed goes behind
// the others and is tried again, and dropped with a warning when it fails again after the database
// stored another entry meanwhile; an entry the backend refuses for what it holds is dropped with a
// warning. The backend stores an
// entry sent again under its `log_id` only once. With a directory, each entry is also kept there
// as a file until answered, and the entries an earlier run left are sent first, in their order.
// The other calls go straight to the inner client.
//
// Threads: any thread calls; the sender thread is the outbox's own. It owns the thread and shares
// the inner client. Locks: mutex guards the queue and the stop flag only, never a call.
class AuditTrailOutbox final : public IAuditTrailManagementServiceClient {
public:
    explicit AuditTrailOutbox(std::shared_ptr<IAuditTrailManagementServiceClient> inner,
                              std::chrono::milliseconds retryPause = std::chrono::seconds(2),
                              const QString& directory = {});
    // Stops the sender after the call under way; entries not answered yet stay in the directory.
    ~AuditTrailOutbox() override;

    bool LogAuditTrail(const proto::korvane::ds::audittrail::AuditTrail& request,
                       proto::korvane::ds::status::RequestStatus* response) override;
    bool GetFilterAuditTrails(const proto::korvane::ds::audittrail::AuditTrailFilters& request,
                              proto::korvane::ds::audittrail::UniqueAuditTrailListResponse* response) override;
    bool GetASpecificAuditTrail(const proto::korvane::ds::common::UniqueID& request,
                                proto::korvane::ds::audittrail::AuditTrailResponse* response) override;
    void SendAuditTrail(const proto::korvane::ds::audittrail::AuditTrail& entry) override;

    // Entries handed in and not answered yet.
    std::size_t pending() const;

private:
    enum class Outcome { Answered, Refused, DatabaseFailed, TryAgain };
    struct Kept {
        proto::korvane::ds::audittrail::AuditTrail entry;
        QString file;  // empty without a directory
        // stored, the number of entries stored when the database last failed this one; -1 if never
        long long storedAtFailure = -1;
        bool tried = false;  // a failure was logged
    };
    void loadKept();
    QString keep(const proto::korvane::ds::audittrail::AuditTrail& entry);
    Outcome sendOnce(const proto::korvane::ds::audittrail::AuditTrail& entry, bool logFailure);
    void run();

    std::shared_ptr<IAuditTrailManagementServiceClient> inner;
    const std::chrono::milliseconds retryPause;
    const QString directory;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Kept> queue;
    unsigned long long nextNumber = 1;  // of the next file, under mutex
    long long stored = 0;                // entries stored, sender thread only
    bool stopping = false;
    std::thread sender;
};
