/*
 * Declares the state that bindings read through properties, all refreshed by one shared change
 * signal. The base class carries the incoming signal and the derived class stores what it brings.
 * There is no queue: a newer notification overwrites an unacknowledged one.
 */
#pragma once

#include <QObject>
#include <QString>

namespace korvane {

class IServiceNotificationController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // Invoked by name from the request handler, so a change of name or parameter types here must
    // be made there too; a mismatch shows only at run time.
    void serviceStatusNotified(int severity, QString title, QString message);
};

// Holds the last service-status notification another process sent until the user acknowledges it.
class ServiceNotificationController : public IServiceNotificationController {
    Q_OBJECT
    Q_PROPERTY(bool has_notification READ hasNotification NOTIFY notificationChanged FINAL)
    Q_PROPERTY(int severity READ severity NOTIFY notificationChanged FINAL)
    Q_PROPERTY(bool is_informational READ isInformational NOTIFY notificationChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY notificationChanged FINAL)
    Q_PROPERTY(QString message READ message NOTIFY notificationChanged FINAL)

public:
    enum Severity { kInfo = 0, kWarning = 1, kError = 2, kCritical = 3 };
    Q_ENUM(Severity)

    explicit ServiceNotificationController(QObject* parent);

    bool hasNotification() const { return pending; }
    int severity() const { return lastSeverity; }
    // Only 0 counts as informational; any other number, even one outside the enum such as 7, gives
    // false.
    bool isInformational() const { return lastSeverity == kInfo; }
    QString title() const { return lastTitle; }
    QString message() const { return lastMessage; }

    Q_INVOKABLE void acknowledge();

signals:
    void notificationChanged();
    void notificationReceived();

public slots:
    void handleServiceStatusNotified(int severity, const QString& title, const QString& message);

private:
    bool pending = false;
    int lastSeverity = kInfo;
    QString lastTitle;
    QString lastMessage;
};

}  // namespace korvane
