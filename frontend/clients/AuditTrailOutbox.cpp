/*
 * Queues audit trail entries and sends them one by one from its own thread, so SendAuditTrail()
 * does not wait for the backend. Given a directory, it also writes entries to files, which the
 * next run loads before its thread starts. The mutex guards the queue and the stop flag but is
 * released during a send. The other client calls go straight to the inner client on the caller's
 * thread.
 */
#include "frontend/clients/AuditTrailOutbox.h"

#include "logging/Logger.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace at = proto::korvane::ds::audittrail;
using korvane::logging::logWarning;

namespace {

const QString kSuffix = QStringLiteral(".entry");
// Room for the largest 64-bit number. The zero padding makes name order equal number order;
// without it "10" would sort before "9".
constexpr int kNumberDigits = 20;

}  // namespace

AuditTrailOutbox::AuditTrailOutbox(std::shared_ptr<IAuditTrailManagementServiceClient> innerClient,
                                   std::chrono::milliseconds pause, const QString& keptIn)
    : inner(std::move(innerClient)), retryPause(pause), directory(keptIn) {
    // Must precede the thread: it fills the queue without taking the mutex.
    loadKept();
    sender = std::thread([this] { run(); });
}

// The entries an earlier run left, in the order they were handed in; a file that does not read is
// left where it is, with a warning.
void AuditTrailOutbox::loadKept() {
    if (directory.isEmpty()) return;
    QDir dir(directory);
    if (!dir.exists() && !QDir().mkpath(directory)) {
        logWarning() << "AuditTrailOutbox: cannot make " << directory.toStdString() << "; entries are kept in memory only.";
        return;
    }
    for (const QString& name : dir.entryList({"*" + kSuffix}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        at::AuditTrail entry;
        if (!file.open(QIODevice::ReadOnly) || !entry.ParseFromString(file.readAll().toStdString())) {
            logWarning() << "AuditTrailOutbox: the kept entry " << name.toStdString() << " does not read.";
            continue;
        }
        queue.push_back({entry, file.fileName()});
        // Goes past the highest number found: files 3 and 7 give at least 8, so a new entry sorts
        // after them and overwrites neither.
        nextNumber = std::max(nextNumber, name.left(kNumberDigits).toULongLong() + 1);
    }
}

// Under mutex: the entry's file, written whole or not at all; empty when it could not be written.
QString AuditTrailOutbox::keep(const at::AuditTrail& entry) {
    if (directory.isEmpty()) return {};
    const QString path = QDir(directory).filePath(
        QStringLiteral("%1%2").arg(nextNumber++, kNumberDigits, 10, QLatin1Char('0')).arg(kSuffix));
    QSaveFile file(path);
    const std::string bytes = entry.SerializeAsString();
    // Only commit() moves the temporary file to path. If opening or writing fails first, QSaveFile
    // discards it and no partial entry is left to load.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                                               static_cast<qint64>(bytes.size()) && file.commit())
        return path;
    logWarning() << "AuditTrailOutbox: the entry \"" << entry.item() << "\" could not be kept in " << path.toStdString()
                 << "; it is kept in memory only.";
    return {};
}

AuditTrailOutbox::~AuditTrailOutbox() {
    {
        // Set under the mutex, so the sender cannot miss it between testing its condition and
        // going to sleep. The join then waits for a send in progress; entries still queued are not
        // sent, and their files stay for the next run.
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    sender.join();
}

bool AuditTrailOutbox::LogAuditTrail(const at::AuditTrail& request, proto::korvane::ds::status::RequestStatus* response) {
    return inner->LogAuditTrail(request, response);
}

bool AuditTrailOutbox::GetFilterAuditTrails(const at::AuditTrailFilters& request,
                                            at::UniqueAuditTrailListResponse* response) {
    return inner->GetFilterAuditTrails(request, response);
}

bool AuditTrailOutbox::GetASpecificAuditTrail(const proto::korvane::ds::common::UniqueID& request,
                                              at::AuditTrailResponse* response) {
    return inner->GetASpecificAuditTrail(request, response);
}

void AuditTrailOutbox::SendAuditTrail(const at::AuditTrail& entry) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // keep() runs under the same lock as the push, so file numbers follow queue order.
        queue.push_back({entry, keep(entry)});
    }
    wake.notify_all();
}

std::size_t AuditTrailOutbox::pending() const {
    std::lock_guard<std::mutex> lock(mutex);
    // Includes the entry being sent, which leaves the queue only after its outcome is known.
    return queue.size();
}

// Called without the mutex, as it can block on the backend. logFailure is true only for an entry's
// first try, so a long outage does not log every retry; a refusal is always logged.
AuditTrailOutbox::Outcome AuditTrailOutbox::sendOnce(const at::AuditTrail& entry, bool logFailure) {
    proto::korvane::ds::status::RequestStatus status;
    const bool reached = inner->LogAuditTrail(entry, &status);
    if (reached && status.successfull()) return Outcome::Answered;
    // The database layer's faults carry a code; a refusal of the entry itself carries none.
    if (reached && status.has_error() && status.error().code() == 0) {
        logWarning() << "AuditTrailOutbox: the backend refused the entry \"" << entry.item() << "\": "
                     << status.error().text();
        return Outcome::Refused;
    }
    if (logFailure)
        logWarning() << "AuditTrailOutbox: the entry \"" << entry.item()
                     << "\" is kept and sent again until the backend stores it"
                     << (reached ? ": " + status.error().text() : std::string(": the backend does not answer."));
    return reached ? Outcome::DatabaseFailed : Outcome::TryAgain;
}

void AuditTrailOutbox::run() {
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        // A copy, because the lock is released for the send. The original stays in front: other
        // threads only append, so the pop below removes this same entry.
        Kept kept = queue.front();
        lock.unlock();
        Outcome outcome = sendOnce(kept.entry, !kept.tried);
        if (outcome == Outcome::Answered) ++stored;
        // Failed again after the database stored another entry: it is this entry the database refuses.
        if (outcome == Outcome::DatabaseFailed && kept.storedAtFailure >= 0 && stored > kept.storedAtFailure) {
            logWarning() << "AuditTrailOutbox: the database refuses the entry \"" << kept.entry.item()
                         << "\" while it stores others; it is dropped.";
            outcome = Outcome::Refused;
        }
        // The file goes only after a final outcome, so a run that ends earlier leaves the entry to
        // be sent again.
        if ((outcome == Outcome::Answered || outcome == Outcome::Refused) && !kept.file.isEmpty())
            QFile::remove(kept.file);
        lock.lock();
        queue.pop_front();
        if (outcome == Outcome::Answered || outcome == Outcome::Refused) continue;
        kept.tried = true;
        const bool alone = queue.empty();
        if (outcome == Outcome::DatabaseFailed) {
            // Behind the others, so that one entry the database refuses holds up none of them.
            kept.storedAtFailure = stored;
            queue.push_back(kept);
        } else {
            // With no answer from the backend the others would fare no better, so the entry
            // returns to the front and the order is kept.
            queue.push_front(kept);
        }
        if (outcome == Outcome::DatabaseFailed && !alone) continue;
        // A steady pause, cut short only by the stop.
        if (wake.wait_for(lock, retryPause, [this] { return stopping; })) return;
    }
}
