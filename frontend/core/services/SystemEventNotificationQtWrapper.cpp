/*
 * Registers the shared event pointer with Qt; call it before making queued connections.
 */
#include "frontend/core/services/SystemEventNotificationQtWrapper.h"

void registerSystemEventNotificationQtWrapper() {
    qRegisterMetaType<SystemEventNotificationQtWrapper>("SystemEventNotificationQtWrapper");
}
