/*
 * Arbitrates between method executors and other activity sources through their
 * activityRunningChanged signals. Each such signal ends in arbitrate(), which keeps the first
 * running source, stops a later one and, once nothing runs, approves a waiting leave. A method
 * switch or a sensor screen opening or closing ends in syncDiscovery(), which compares the wanted
 * discovery state with the last one the backend accepted. The timer's query corrects that state
 * when the backend disagrees.
 */
#include "frontend/measurement/MethodExecutionHost.h"

#include <QDebug>
#include <QtConcurrent>

namespace korvane::sensor {

MethodExecutionHost::MethodExecutionHost(std::shared_ptr<ISensorDiscoveryControl> discovery, int recheckIntervalMs,
                                         QObject* parent)
    : QObject(parent), discovery(std::move(discovery)) {
    connect(&recheckWatcher, &QFutureWatcher<std::optional<bool>>::finished, this,
            [this] { takeRecheck(recheckWatcher.result()); });
    // Zero or a negative interval leaves the timer stopped, so no periodic query runs and only
    // explicit syncs reach the backend.
    if (recheckIntervalMs <= 0) return;
    recheckTimer.setInterval(recheckIntervalMs);
    connect(&recheckTimer, &QTimer::timeout, this, &MethodExecutionHost::recheckDiscovery);
    recheckTimer.start();
}

MethodExecutionHost::~MethodExecutionHost() { recheckWatcher.waitForFinished(); }

void MethodExecutionHost::registerExecutor(IMethodExecutor* executor) {
    executors[executor->kind()] = executor;
    connect(executor, &IActivitySource::activityRunningChanged, this, [this, executor] { arbitrate(executor); });
    connect(executor, &IMethodExecutor::previewModelChanged, this, [this, executor] {
        if (activeExecutor() == executor) emit previewModelChanged();
    });
}

void MethodExecutionHost::addActivitySource(IActivitySource* source) {
    sources.append(source);
    connect(source, &IActivitySource::activityRunningChanged, this, [this, source] { arbitrate(source); });
}

IMethodExecutor* MethodExecutionHost::activeExecutor() const {
    const auto found = executors.find(kind);
    return found == executors.end() ? nullptr : found->second.data();
}

QAbstractItemModel* MethodExecutionHost::previewModel() const {
    IMethodExecutor* executor = activeExecutor();
    return executor ? executor->previewModel() : nullptr;
}

QList<IActivitySource*> MethodExecutionHost::allSources() const {
    QList<IActivitySource*> all;
    for (const auto& entry : executors)
        if (entry.second) all.append(entry.second.data());
    for (const QPointer<IActivitySource>& source : sources)
        if (source) all.append(source.data());
    return all;
}

IActivitySource* MethodExecutionHost::runningSource() const {
    // The source that arbitrate() accepted goes first, so the name shown stays that of the running
    // activity while a refused newcomer is still stopping.
    if (currentSource && currentSource->activityRunning()) return currentSource.data();
    for (IActivitySource* source : allSources())
        if (source->activityRunning()) return source;
    return nullptr;
}

QString MethodExecutionHost::activityName() const {
    IActivitySource* source = runningSource();
    return source ? source->activityName() : QString();
}

void MethodExecutionHost::arbitrate(IActivitySource* source) {
    if (source->activityRunning()) {
        // With A running, a start of B is refused: B is stopped and A stays current. When B then
        // signals its stop, it is neither running nor current, so that pass only emits
        // activityChanged, and a waiting leave keeps waiting for A.
        if (currentSource && currentSource != source && currentSource->activityRunning()) {
            qWarning().noquote() << "MethodExecutionHost: stopping '" + source->activityName() + "', '" +
                                        currentSource->activityName() + "' is running";
            emit activityRefused(source->activityName());
            source->stopActivity();
            return;
        }
        currentSource = source;
    } else if (currentSource == source) {
        currentSource = nullptr;
    }
    emit activityChanged();
    if (pendingTarget && !activityRunning()) approvePendingLeave();
}

void MethodExecutionHost::approvePendingLeave() {
    // Copied and cleared before the signals, so a slot already sees no pending leave and may
    // request a new one. Callers check first that a target is pending.
    const QVariant target = *pendingTarget;
    pendingTarget.reset();
    emit confirmationChanged();
    emit leaveApproved(target);
}

bool MethodExecutionHost::setActiveMethod(const QString& uuid, int nextKind) {
    if (nextKind == kind && uuid == methodUuid) return true;
    if (activityRunning()) {
        qWarning() << "MethodExecutionHost: active method not changed, an activity is running";
        return false;
    }
    // Runs before kind changes, because activeExecutor() looks up by kind. Two methods of one kind
    // share an executor, which is then switched off and on again.
    if (IMethodExecutor* old = activeExecutor()) old->setActive(false);
    kind = nextKind;
    methodUuid = uuid;
    if (IMethodExecutor* now = activeExecutor()) now->setActive(true);
    emit activeMethodChanged();
    emit previewModelChanged();
    syncDiscovery(false);
    return true;
}

bool MethodExecutionHost::start() {
    IMethodExecutor* executor = activeExecutor();
    if (!executor || activityRunning()) return false;
    return executor->start(methodUuid);
}

bool MethodExecutionHost::tryBeginActivity(const QString& name) {
    IActivitySource* running = runningSource();
    if (!running) return true;
    qWarning().noquote() << "MethodExecutionHost: '" + name + "' refused, '" + running->activityName() +
                                "' is running";
    return false;
}

bool MethodExecutionHost::requestLeave(const QVariant& target) {
    if (!activityRunning()) return true;
    pendingTarget = target;
    emit confirmationChanged();
    return false;
}

void MethodExecutionHost::confirmLeave() {
    if (!pendingTarget) return;
    // The leave stays pending while the activity stops; arbitrate() approves it when the stop is
    // signalled, so stopActivity() may take effect later.
    if (IActivitySource* running = runningSource()) {
        running->stopActivity();
        return;
    }
    approvePendingLeave();
}

void MethodExecutionHost::cancelLeave() {
    if (!pendingTarget) return;
    pendingTarget.reset();
    emit confirmationChanged();
}

void MethodExecutionHost::sensorScreenOpened() {
    ++sensorScreens;
    syncDiscovery(false);
}

void MethodExecutionHost::sensorScreenClosed() {
    if (sensorScreens > 0) --sensorScreens;
    syncDiscovery(false);
}

void MethodExecutionHost::resyncDiscovery() { syncDiscovery(true); }

void MethodExecutionHost::syncDiscovery(bool forced) {
    IMethodExecutor* executor = activeExecutor();
    // Two open screens count 2; closing one leaves 1, so discovery stays wanted until the second
    // closes, or longer if the active executor needs it.
    const bool wanted = executor && executor->needsSensorDiscovery() ? true : sensorScreens > 0;
    if (!forced && discoveryValid && discoveryState == wanted) return;
    if (discovery && discovery->setDiscoveryActive(wanted)) {
        // Taken before the fields are overwritten, so a forced resend of an already known state
        // emits no change signal.
        const bool unchanged = discoveryValid && discoveryState == wanted;
        discoveryState = wanted;
        discoveryValid = true;
        if (!unchanged) emit sensorDiscoveryChanged();
        return;
    }
    qWarning() << "MethodExecutionHost: could not switch sensor discovery";
    discoveryValid = false;
}

void MethodExecutionHost::recheckDiscovery() {
    if (!discovery || recheckWatcher.isRunning()) return;
    const std::shared_ptr<ISensorDiscoveryControl> control = discovery;
    recheckWatcher.setFuture(QtConcurrent::run([control]() -> std::optional<bool> {
        bool backendState = false;
        if (!control->queryDiscoveryActive(backendState)) return std::nullopt;
        return backendState;
    }));
}

void MethodExecutionHost::takeRecheck(const std::optional<bool>& backendState) {
    // No answer marks the state unknown, so the next query that succeeds resends the wanted state
    // whatever it reports.
    if (!backendState) {
        discoveryValid = false;
        return;
    }
    // Forced because the stored state can already equal the wanted one: with true stored and
    // wanted but false reported, an unforced sync would return without sending.
    if (!discoveryValid || *backendState != discoveryState) syncDiscovery(true);
}

}  // namespace korvane::sensor
