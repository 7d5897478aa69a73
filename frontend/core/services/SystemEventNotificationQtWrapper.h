#pragma once

#include "korvane_datastructures_system_service.pb.h"

#include <QMetaType>

#include <memory>

// One system event shared between the listener thread and the GUI thread.
using SystemEventNotificationQtWrapper = std::shared_ptr<proto::korvane::ds::systemservice::SystemEventNotification>;
Q_DECLARE_METATYPE(SystemEventNotificationQtWrapper)

// Registers the wrapper under its own name, so queued connections can carry it.
void registerSystemEventNotificationQtWrapper();
