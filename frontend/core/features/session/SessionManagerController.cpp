/*
 * Turns the stream of application events into logout, dim and display-off signals. eventFilter
 * sees each event: a press stops the running countdowns, and the next event that is no press
 * starts them again from the full time. When a countdown runs out, its slot only emits a signal;
 * the login flag is changed elsewhere, through setLogedIn. The setters emit solely on a real
 * change and do not touch a running timer, so a new time counts from the next start. Permission
 * checks are answered from the roles held by the user management controller.
 */
#include "frontend/core/features/session/SessionManagerController.h"

#include "frontend/core/features/user_management/UserMangementController.h"

#include <QEvent>

namespace {

constexpr int kMinuteMs = 60000;

// Only the start of an input counts as a press. Moves, releases, paints and timer events fall
// under the default and let the countdowns run.
bool isPress(const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::TouchBegin:
            return true;
        default:
            return false;
    }
}

}  // namespace

SessionManagerController::SessionManagerController(QObject* parent, UserMangementController* userManagement,
                                                   std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient)
    : BaseController(QStringLiteral("SessionManagerController"), parent, std::move(auditTrailClient)),
      userManagement(userManagement) {
    logoutTimer = new QTimer(this);
    dimScreenTimer = new QTimer(this);
    turnOffScreenTimer = new QTimer(this);
    connect(logoutTimer, &QTimer::timeout, this, &SessionManagerController::LogoutSession);
    connect(dimScreenTimer, &QTimer::timeout, this, &SessionManagerController::DimScreenSession);
    connect(turnOffScreenTimer, &QTimer::timeout, this, &SessionManagerController::TurnOffScreenSession);
    // Named with its class because a virtual call in a constructor does not reach a derived
    // override; this makes the version that runs explicit.
    SessionManagerController::fetchBackendData(true);
}

// Asks no backend and ignores the argument: a refresh means that the session starts logged out.
bool SessionManagerController::fetchBackendData(bool) {
    setLogedIn(false);
    return true;
}

void SessionManagerController::setLogedIn(bool on) {
    if (m_logedIn == on) return;
    m_logedIn = on;
    emit logedInChanged();
}

void SessionManagerController::readAfterLogin(Read read) const {
    if (loginReadQueue) {
        loginReadQueue(std::move(read));
        return;
    }
    read();
}

void SessionManagerController::setAutoLogout(bool on) {
    if (m_autoLogout == on) return;
    m_autoLogout = on;
    emit autoLogoutChanged();
}

void SessionManagerController::setSessionTime(int ms) {
    if (m_sessionTime == ms) return;
    m_sessionTime = ms;
    emit sessionTimeChanged();
}

QString SessionManagerController::sessionTimeString() const {
    // Whole minutes by integer division: 900000 ms reads as 15, and 90000 ms as 1.
    return QString::number(m_sessionTime / kMinuteMs) + tr("T_min", " min");
}

void SessionManagerController::setSessionTimeString(const QString& text) {
    // The number is the part before the first underscore, so "15_min" gives 15 and 900000 ms. An
    // empty text, or a first part that is no number, gives 0.
    const QStringList parts = text.split('_', Qt::SkipEmptyParts);
    const int minutes = parts.isEmpty() ? 0 : parts.first().toInt();
    const int ms = minutes * kMinuteMs;
    if (ms == m_sessionTime) return;
    m_sessionTime = ms;
    emit sessionTimeChanged();
    emit sessionTimeStringChanged();
}

void SessionManagerController::setSessionTimeDimScreen(int ms) {
    if (m_dimTime == ms) return;
    m_dimTime = ms;
    emit sessionTimeDimScreenChanged();
}

void SessionManagerController::setDimScreenTimerEnabled(bool on) {
    if (m_dimEnabled == on) return;
    m_dimEnabled = on;
    emit dimScreenTimerEnabledChanged();
}

void SessionManagerController::setSessionTimeTurnOffScreen(int ms) {
    if (m_turnOffTime == ms) return;
    m_turnOffTime = ms;
    emit sessionTimeTurnOffScreenChanged();
}

void SessionManagerController::setTurnOffScreenTimerEnabled(bool on) {
    if (m_turnOffEnabled == on) return;
    m_turnOffEnabled = on;
    emit turnOffScreenTimerEnabledChanged();
}

void SessionManagerController::setDimScreenMinutes(int minutes) { setSessionTimeDimScreen(minutes * kMinuteMs); }

void SessionManagerController::setTurnOffScreenMinutes(int minutes) {
    const int ms = minutes * kMinuteMs;
    if (m_turnOffTime == ms) return;
    m_turnOffTime = ms;
    emit sessionTimeTurnOffScreenChanged();
    emit sessionTimeTurnOffScreenStringChanged();
}

void SessionManagerController::startTimer(QTimer* timer, int interval) {
    // A running timer is left alone. Restarting it here would let every repaint or mouse move push
    // the end back, and the countdown would not run out on a busy screen.
    if (!timer->isActive()) timer->start(interval);
}

void SessionManagerController::stopTimer(QTimer* timer) {
    if (timer->isActive()) timer->stop();
}

void SessionManagerController::stopLogoutTimer() { stopTimer(logoutTimer); }
void SessionManagerController::stopDimScreenTimer() { stopTimer(dimScreenTimer); }
void SessionManagerController::stopTurnOffScreenTimer() { stopTimer(turnOffScreenTimer); }

void SessionManagerController::LogoutSession() { emit sessionLogout(); }
void SessionManagerController::DimScreenSession() { emit dimScreenSignal(); }
void SessionManagerController::TurnOffScreenSession() { emit turnOffScreenSignal(); }

// With a session time of 900000 ms, a tap stops the logout timer, the release that follows starts
// it, and LogoutSession runs 15 minutes later unless another press comes first. Logging out or
// switching automatic logout off stops that timer at the next event of whatever kind. The event
// itself is left to the base class, so watching does not decide whether it is delivered.
bool SessionManagerController::eventFilter(QObject* watched, QEvent* event) {
    const bool press = isPress(event);
    if (m_logedIn && m_autoLogout) {
        press ? stopTimer(logoutTimer) : startTimer(logoutTimer, m_sessionTime);
    } else {
        stopTimer(logoutTimer);
    }
    if (m_dimEnabled) press ? stopTimer(dimScreenTimer) : startTimer(dimScreenTimer, m_dimTime);
    if (m_turnOffEnabled) press ? stopTimer(turnOffScreenTimer) : startTimer(turnOffScreenTimer, m_turnOffTime);
    if ((!m_dimEnabled || !m_turnOffEnabled) && press) emit wakeUpDisplay();
    return BaseController::eventFilter(watched, event);
}

// An empty name means that the view asks for no right. Otherwise the user's role is looked up by
// name in the role list, and the permission must match exactly, capitals included; a role missing
// from the list grants nothing.
bool SessionManagerController::checkPermission(const QString& permissionName) const {
    if (permissionName.isEmpty()) return true;
    if (!userManagement) return true;
    const auto user = userManagement->currentUserAdapter();
    // While user management is on, nobody logged in holds no right.
    if (!user) return !userManagement->enabled();
    const QString roleName = user->role();
    RoleListModel* roles = userManagement->roles();
    for (int row = 0; row < roles->rowCount(); ++row) {
        const auto role = roles->adapterAt(row);
        if (role->roleName() != roleName) continue;
        for (const auto& permission : role->permissionList()) {
            if (QString::fromStdString(permission.name()) == permissionName) return true;
        }
    }
    return false;
}
