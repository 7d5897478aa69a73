/*
 * Turns a blocking notification stream into a Qt signal: the client calls back for each
 * notification, and the callback emits it.
 */
#include "frontend/core/services/SystemEventListener.h"

#include "frontend/clients/SystemServiceNotificationClient.h"
#include "logging/Logger.h"

using korvane::logging::logTrace;

SystemEventListener::SystemEventListener(QObject* parent, std::shared_ptr<ISystemServiceNotificationClient> client)
    : QObject(parent), client(std::move(client)) {}

void SystemEventListener::startListening() {
    logTrace() << "SystemEventListener::startListening started.";
    // The callback holds a bare this, so the listener must outlive the stream: stop it and let
    // startListening return before destroying the listener.
    client->SystemEventNotificationStream(
        [this](SystemEventNotificationQtWrapper notification) { SystemEventNotificationFnCb(std::move(notification)); });
    logTrace() << "SystemEventListener::startListening ended.";
}

// Call this directly; a queued call would wait for the event loop that startListening is blocking.
void SystemEventListener::stopListening() { client->StopSystemEventNotificationStream(); }

void SystemEventListener::SystemEventNotificationFnCb(SystemEventNotificationQtWrapper notification) {
    logTrace() << "power: SystemEventListener::SystemEventNotificationFnCb: event received";
    emit systemEventReceived(std::move(notification));
}
