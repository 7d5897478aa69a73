#pragma once

#include "korvane_datastructures_measurement.pb.h"
#include "korvane_datastructures_measurementlog.pb.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class MeasurementLogServiceClient;
class VexMeasurementResultsServiceClient;
class QThread;
class QTimer;

namespace korvane::frontend {

// What stopped runs still owe the backend: a history result that was not stored and a session
// close that did not land, each sent again until it lands, the runs oldest first. The backend
// stores a run's history result once, so a result sent again after a lost reply is not doubled.
//
// Threads: owe, owes and the destructor on the GUI thread; the sends on the thread
// "MeasurementLogSettlement", owned from construction to destruction; the callbacks run on the
// GUI thread (the thread that made the object). Locks: mutex guards owed.
class LogSettlement : public QObject {
    Q_OBJECT

public:
    struct OwedRun {
        QString sessionUuid;
        std::optional<proto::korvane::ds::measurement::AddMeasurementResults> history;
        std::optional<proto::korvane::ds::measurementlog::UpdateLogSessionDataRequest> close;
    };
    using HistoryStored =
        std::function<void(const QString& sessionUuid, const proto::korvane::ds::measurement::MeasurementResults&)>;
    using SessionClosed = std::function<void(const QString& sessionUuid)>;

    LogSettlement(std::shared_ptr<MeasurementLogServiceClient> logs,
                  std::shared_ptr<VexMeasurementResultsServiceClient> results, int retryMs, HistoryStored onStored,
                  SessionClosed onClosed, QObject* parent = nullptr);
    ~LogSettlement() override;

    void owe(OwedRun run);
    // Whether the run's history result is still owed.
    bool owesHistory(const QString& sessionUuid) const;

private:
    // One round over the owed runs, on the settlement thread.
    void settle();
    bool sendHistory(const QString& sessionUuid, const proto::korvane::ds::measurement::AddMeasurementResults& request);
    bool sendClose(const proto::korvane::ds::measurementlog::UpdateLogSessionDataRequest& request);

    std::shared_ptr<MeasurementLogServiceClient> logClient;
    std::shared_ptr<VexMeasurementResultsServiceClient> resultsClient;
    HistoryStored historyStored;
    SessionClosed sessionClosed;
    mutable std::mutex mutex;
    std::vector<OwedRun> owed;
    QThread* thread;
    QObject* worker;
    QTimer* retry;
};

}  // namespace korvane::frontend
