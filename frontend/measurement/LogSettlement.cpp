/*
 * Resends requests that did not land, from a timer living on a thread of its own. owe appends a
 * run and wakes the timer; each tick runs settle, which sends a copy of the list, clears what
 * landed, drops finished runs and stops the timer once none is left. Successes are posted back to
 * this object's thread for the callbacks.
 */
#include "frontend/measurement/LogSettlement.h"

#include "frontend/clients/MeasurementLogServiceClient.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "logging/Logger.h"

#include <QThread>
#include <QTimer>

#include <algorithm>

using korvane::logging::logInformation;

namespace korvane::frontend {

namespace mlog = proto::korvane::ds::measurementlog;
namespace mpb = proto::korvane::ds::measurement;

LogSettlement::LogSettlement(std::shared_ptr<MeasurementLogServiceClient> logs,
                             std::shared_ptr<VexMeasurementResultsServiceClient> results, int retryMs,
                             HistoryStored onStored, SessionClosed onClosed, QObject* parent)
    : QObject(parent),
      logClient(std::move(logs)),
      resultsClient(std::move(results)),
      historyStored(std::move(onStored)),
      sessionClosed(std::move(onClosed)),
      thread(new QThread),
      worker(new QObject),
      retry(new QTimer(worker)) {
    thread->setObjectName(QStringLiteral("MeasurementLogSettlement"));
    retry->setInterval(retryMs);
    connect(retry, &QTimer::timeout, worker, [this] { settle(); });
    // The worker has no parent, as Qt moves only parentless objects to another thread. The timer
    // is its child and moves along, so its ticks run settle there.
    worker->moveToThread(thread);
    thread->start();
}

LogSettlement::~LogSettlement() {
    // Waits for a send under way.
    QMetaObject::invokeMethod(worker, [this] { retry->stop(); }, Qt::BlockingQueuedConnection);
    // The thread must have ended before the worker, and with it the timer, is deleted from here.
    thread->quit();
    thread->wait();
    delete worker;
    delete thread;
}

void LogSettlement::owe(OwedRun run) {
    // A run owing nothing would only start the timer for an empty round.
    if (!run.history && !run.close) return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        owed.push_back(std::move(run));
    }
    // A timer may be started only from its own thread, hence the posted call. A running timer is
    // left alone, since restarting it would put off the next round with every new run.
    QMetaObject::invokeMethod(worker, [this] {
        if (!retry->isActive()) retry->start();
    });
}

bool LogSettlement::owesHistory(const QString& sessionUuid) const {
    std::lock_guard<std::mutex> lock(mutex);
    return std::any_of(owed.begin(), owed.end(),
                       [&](const OwedRun& run) { return run.sessionUuid == sessionUuid && run.history; });
}

void LogSettlement::settle() {
    std::vector<OwedRun> round;
    {
        // The copy keeps the lock short: owe and owesHistory need not wait while requests are on
        // the network.
        std::lock_guard<std::mutex> lock(mutex);
        round = owed;
    }
    for (const OwedRun& run : round) {
        const bool stored = run.history && sendHistory(run.sessionUuid, *run.history);
        const bool closed = run.close && sendClose(*run.close);
        if (!stored && !closed) continue;
        std::lock_guard<std::mutex> lock(mutex);
        // The list may have grown during the sends, so entries are found again by session.
        for (OwedRun& entry : owed) {
            if (entry.sessionUuid != run.sessionUuid) continue;
            if (stored) entry.history.reset();
            if (closed) entry.close.reset();
        }
    }
    std::lock_guard<std::mutex> lock(mutex);
    owed.erase(std::remove_if(owed.begin(), owed.end(), [](const OwedRun& run) { return !run.history && !run.close; }),
               owed.end());
    // owe appends before it posts the start, so a run added right after this stop starts the timer
    // again.
    if (owed.empty()) retry->stop();
}

bool LogSettlement::sendHistory(const QString& sessionUuid, const mpb::AddMeasurementResults& request) {
    mpb::MeasurementResultsResponse reply;
    // A failed call and a refusal both count as not landed and leave the result owed for the next
    // round.
    if (!resultsClient->AddNewMeasurementResult(request, &reply) || !reply.status().successfull()) return false;
    logInformation() << "MeasurementLoggerController - the history row of session " << sessionUuid.toStdString()
                     << " is stored now";
    const mpb::MeasurementResults result = reply.measurementresults();
    // The lambda runs later, after the reply is gone, so it carries copies. Qt drops the call if
    // this object is destroyed first.
    QMetaObject::invokeMethod(this, [this, sessionUuid, result] {
        if (historyStored) historyStored(sessionUuid, result);
    });
    return true;
}

bool LogSettlement::sendClose(const mlog::UpdateLogSessionDataRequest& request) {
    proto::korvane::ds::status::RequestStatus reply;
    if (!logClient->UpdateLogSessionData(request, &reply) || !reply.successfull()) return false;
    const QString sessionUuid = QString::fromStdString(request.sessionuuid());
    logInformation() << "MeasurementLoggerController - session " << request.sessionuuid() << " closed now with status "
                     << request.status();
    QMetaObject::invokeMethod(this, [this, sessionUuid] {
        if (sessionClosed) sessionClosed(sessionUuid);
    });
    return true;
}

}  // namespace korvane::frontend
