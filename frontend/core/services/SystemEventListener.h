#pragma once

#include "frontend/core/services/SystemEventNotificationQtWrapper.h"

#include <QObject>

#include <memory>

class ISystemServiceNotificationClient;

// Holds the system service's event stream open on the thread it lives in and re-emits every
// notification as a signal.
class SystemEventListener : public QObject {
    Q_OBJECT

public:
    SystemEventListener(QObject* parent, std::shared_ptr<ISystemServiceNotificationClient> client);

    // Called by the client on the listener's thread, once per notification.
    void SystemEventNotificationFnCb(SystemEventNotificationQtWrapper notification);

signals:
    void systemEventReceived(SystemEventNotificationQtWrapper event);

public slots:
    // Blocks until the stream has ended or was cancelled.
    void startListening();
    // Cancels the open stream; safe from another thread while startListening blocks.
    void stopListening();

private:
    std::shared_ptr<ISystemServiceNotificationClient> client;
};
