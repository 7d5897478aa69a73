/*
 * Logs each status notification, stores it as the current one and signals the change.
 * Acknowledging clears only the pending flag, so the last severity and texts stay readable.
 */
#include "controllers/ServiceNotificationController.h"

#include "logging/Logger.h"

namespace korvane {

ServiceNotificationController::ServiceNotificationController(QObject* parent) : IServiceNotificationController(parent) {
    connect(this, &IServiceNotificationController::serviceStatusNotified, this,
            &ServiceNotificationController::handleServiceStatusNotified);
}

void ServiceNotificationController::handleServiceStatusNotified(int severity, const QString& title,
                                                                const QString& message) {
    logging::logWarning() << "Service status notification (severity " << severity << "): " << title.toStdString()
                          << " - " << message.toStdString();
    lastSeverity = severity;
    lastTitle = title;
    lastMessage = message;
    // All four fields are set before either signal, so a slot that runs on the emit reads the new
    // notification complete.
    pending = true;
    emit notificationChanged();
    emit notificationReceived();
}

void ServiceNotificationController::acknowledge() {
    if (!pending) {
        return;
    }
    pending = false;
    emit notificationChanged();
}

}  // namespace korvane
