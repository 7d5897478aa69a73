/*
 * Gives the user interface one object for method, activity, leave and discovery state. Executors
 * are keyed by method kind and found through the active kind, while other activity sources take
 * part only in the arbitration. Both are held by non-owning pointers, so a destroyed one drops out
 * by itself. A leave starts with requestLeave(), goes on with confirmLeave() or cancelLeave(), and
 * ends in leaveApproved with the stored target. Sensor screens are counted, so each opened call
 * needs its closed call.
 */
#pragma once

#include "frontend/measurement/IMethodExecutor.h"
#include "frontend/measurement/ISensorDiscoveryControl.h"

#include <QAbstractItemModel>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>

namespace korvane::sensor {

// Knows the active method and the running activity: lets one activity run at a time, runs the
// leave confirmation and keeps the backend's sensor discovery on while it is needed.
class MethodExecutionHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(int activeKind READ activeKind NOTIFY activeMethodChanged)
    Q_PROPERTY(QString activeMethodUuid READ activeMethodUuid NOTIFY activeMethodChanged)
    Q_PROPERTY(QObject* activeExecutor READ activeExecutorObject NOTIFY activeMethodChanged)
    Q_PROPERTY(QAbstractItemModel* previewModel READ previewModel NOTIFY previewModelChanged)
    Q_PROPERTY(bool activityRunning READ activityRunning NOTIFY activityChanged)
    Q_PROPERTY(QString activityName READ activityName NOTIFY activityChanged)
    Q_PROPERTY(bool confirmationVisible READ confirmationVisible NOTIFY confirmationChanged)
    Q_PROPERTY(bool sensorDiscoveryActive READ sensorDiscoveryActive NOTIFY sensorDiscoveryChanged)

public:
    enum MethodKind { Unspecified = 0, Titration = 1, FreeMeasurement = 2, RidUrid = 3, LyrCheck = 4, MeasurementLogger = 5 };
    Q_ENUM(MethodKind)

    static constexpr int kDiscoveryRecheckMs = 5000;

    MethodExecutionHost(std::shared_ptr<ISensorDiscoveryControl> discovery, int recheckIntervalMs,
                        QObject* parent = nullptr);
    ~MethodExecutionHost() override;

    void registerExecutor(IMethodExecutor* executor);
    void addActivitySource(IActivitySource* source);

    int activeKind() const { return kind; }
    QString activeMethodUuid() const { return methodUuid; }
    QObject* activeExecutorObject() const { return activeExecutor(); }
    QAbstractItemModel* previewModel() const;
    // Asks the sources on each read instead of keeping a flag, so it follows a source even before
    // its change signal is handled.
    bool activityRunning() const { return runningSource() != nullptr; }
    QString activityName() const;
    bool confirmationVisible() const { return pendingTarget.has_value(); }
    // Also false while the backend's state is unknown, as after a failed switch or query.
    bool sensorDiscoveryActive() const { return discoveryValid && discoveryState; }

    Q_INVOKABLE bool setActiveMethod(const QString& methodUuid, int kind);
    Q_INVOKABLE bool start();
    Q_INVOKABLE bool tryBeginActivity(const QString& name);
    // True lets the caller leave at once, without leaveApproved; false stores the target,
    // replacing an earlier one, and makes the confirmation visible.
    Q_INVOKABLE bool requestLeave(const QVariant& target = QVariant());
    Q_INVOKABLE void confirmLeave();
    Q_INVOKABLE void cancelLeave();
    Q_INVOKABLE void sensorScreenOpened();
    Q_INVOKABLE void sensorScreenClosed();
    Q_INVOKABLE void resyncDiscovery();

signals:
    void activeMethodChanged();
    void previewModelChanged();
    void activityChanged();
    void confirmationChanged();
    void sensorDiscoveryChanged();
    void leaveApproved(const QVariant& target);
    void activityRefused(const QString& name);

private:
    IMethodExecutor* activeExecutor() const;
    QList<IActivitySource*> allSources() const;
    IActivitySource* runningSource() const;
    void arbitrate(IActivitySource* source);
    void approvePendingLeave();
    // Sends the wanted state if it differs from the last accepted one or that one is unknown;
    // forced sends it in either case.
    void syncDiscovery(bool forced);
    void recheckDiscovery();
    void takeRecheck(const std::optional<bool>& backendState);

    std::shared_ptr<ISensorDiscoveryControl> discovery;
    std::map<int, QPointer<IMethodExecutor>> executors;
    QList<QPointer<IActivitySource>> sources;
    int kind = Unspecified;
    QString methodUuid;
    int sensorScreens = 0;
    bool discoveryState = false;
    bool discoveryValid = false;
    // An optional around the QVariant, because a leave without a target carries an empty QVariant
    // and must still count as pending.
    std::optional<QVariant> pendingTarget;
    QPointer<IActivitySource> currentSource;
    QTimer recheckTimer;
    // The periodic query runs off the GUI thread: a held backend does not stop the screen.
    QFutureWatcher<std::optional<bool>> recheckWatcher;
};

}  // namespace korvane::sensor
