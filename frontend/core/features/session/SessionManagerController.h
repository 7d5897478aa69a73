/*
 * Declares the session state that views bind to and the hooks through which the application feeds
 * it. Views set times and switches through the properties, the event filter drives the timers from
 * them, and the signals tell the application to log out, dim, switch the display off or wake it.
 * The object must be installed as an event filter, since without events no countdown starts.
 */
#pragma once

#include "frontend/core/services/BaseController.h"

#include <QTimer>

#include <functional>

// Declared only, because this header handles the class by pointer; code that calls into it
// includes the full header.
class UserMangementController;

// The login state and the three inactivity countdowns (automatic logout, dimming, display off),
// restarted by every press the application delivers; answers the views' permission checks.
class SessionManagerController : public korvane::frontend::BaseController {
    Q_OBJECT
    Q_PROPERTY(bool logedIn READ logedIn WRITE setLogedIn NOTIFY logedInChanged)
    Q_PROPERTY(bool autoLogout READ autoLogout WRITE setAutoLogout NOTIFY autoLogoutChanged)
    Q_PROPERTY(int sessionTime READ sessionTime WRITE setSessionTime NOTIFY sessionTimeChanged)
    Q_PROPERTY(QString sessionTimeString READ sessionTimeString WRITE setSessionTimeString NOTIFY sessionTimeStringChanged)
    Q_PROPERTY(int sessionTimeDimScreen READ sessionTimeDimScreen WRITE setSessionTimeDimScreen NOTIFY sessionTimeDimScreenChanged)
    Q_PROPERTY(bool dimScreenTimerEnabled READ dimScreenTimerEnabled WRITE setDimScreenTimerEnabled NOTIFY dimScreenTimerEnabledChanged)
    Q_PROPERTY(int sessionTimeTurnOffScreen READ sessionTimeTurnOffScreen WRITE setSessionTimeTurnOffScreen NOTIFY sessionTimeTurnOffScreenChanged)
    Q_PROPERTY(bool turnOffScreenTimerEnabled READ turnOffScreenTimerEnabled WRITE setTurnOffScreenTimerEnabled NOTIFY turnOffScreenTimerEnabledChanged)

public:
    // The user management controller is borrowed and must outlive this object. It may be null, in
    // which case checkPermission grants what it is asked.
    SessionManagerController(QObject* parent, UserMangementController* userManagement,
                             std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient);

    bool logedIn() const { return m_logedIn; }
    void setLogedIn(bool on);
    bool autoLogout() const { return m_autoLogout; }
    void setAutoLogout(bool on);
    int sessionTime() const { return m_sessionTime; }
    // Milliseconds, like the other two times; the Minutes setters and the string form convert by
    // 60000.
    void setSessionTime(int ms);
    QString sessionTimeString() const;
    void setSessionTimeString(const QString& text);
    int sessionTimeDimScreen() const { return m_dimTime; }
    void setSessionTimeDimScreen(int ms);
    bool dimScreenTimerEnabled() const { return m_dimEnabled; }
    void setDimScreenTimerEnabled(bool on);
    int sessionTimeTurnOffScreen() const { return m_turnOffTime; }
    void setSessionTimeTurnOffScreen(int ms);
    bool turnOffScreenTimerEnabled() const { return m_turnOffEnabled; }
    void setTurnOffScreenTimerEnabled(bool on);

    void setDimScreenMinutes(int minutes);
    void setTurnOffScreenMinutes(int minutes);

    // Meant for bindings and handlers in QML; it reads the roles at the moment of the call and
    // does not notify when they change later.
    Q_INVOKABLE bool checkPermission(const QString& permissionName) const;
    // Halts the countdown without switching it off: the next event that is no press starts it
    // again while its conditions hold.
    Q_INVOKABLE void stopLogoutTimer();
    Q_INVOKABLE void stopDimScreenTimer();
    Q_INVOKABLE void stopTurnOffScreenTimer();
    // The force flag has no effect here; each call sets the login state to logged out.
    Q_INVOKABLE bool fetchBackendData(bool force = false) override;

    // The reads a login starts that the screen shown at that login does not need: handed to the
    // queue the start-up sets (its reads after the first frame), else run at once.
    using Read = std::function<void()>;
    // Has to be set before the login whose reads it should take; a read that has already run is
    // not moved to the queue.
    void setLoginReadQueue(std::function<void(Read)> queue) { loginReadQueue = std::move(queue); }
    void readAfterLogin(Read read) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Reached when the matching timer runs out. As slots they can also be called directly, to ask
    // for the same step without waiting.
    void LogoutSession();
    void DimScreenSession();
    void TurnOffScreenSession();

signals:
    void sessionLogout();
    void logedInChanged();
    void autoLogoutChanged();
    void sessionTimeChanged();
    void sessionTimeStringChanged();
    void dimScreenTimerEnabledChanged();
    void sessionTimeDimScreenChanged();
    void dimScreenSignal();
    void turnOffScreenSignal();
    void wakeUpDisplay();
    void sessionTimeTurnOffScreenChanged();
    // Emitted by setTurnOffScreenMinutes along with the signal above it; no property declared here
    // uses it for its notification.
    void sessionTimeTurnOffScreenStringChanged();
    void turnOffScreenTimerEnabledChanged();

public:
    // The users whose logged-in one the session follows.
    UserMangementController* userManagementController() const { return userManagement; }

private:
    // Both helpers do nothing when the timer is already in the wanted state, so the filter may
    // call them on each event.
    static void startTimer(QTimer* timer, int interval);
    static void stopTimer(QTimer* timer);

    // The three timers are children of this object, which deletes them; they are created in the
    // constructor and are not null afterwards.
    QTimer* logoutTimer;
    QTimer* dimScreenTimer;
    QTimer* turnOffScreenTimer;
    bool m_logedIn = false;
    bool m_autoLogout = false;
    // Zero until a setting is applied, unlike the other two times, which begin at 2 and 20
    // minutes.
    int m_sessionTime = 0;
    int m_dimTime = 120000;
    int m_turnOffTime = 1200000;
    // Not owned, and set once by the constructor.
    UserMangementController* userManagement;
    bool m_dimEnabled = false;
    bool m_turnOffEnabled = false;
    std::function<void(Read)> loginReadQueue;
};
