#pragma once

#include "korvane_datastructures_datatransfer.pb.h"
#include "korvane_datastructures_devicereset.pb.h"
#include "korvane_datastructures_servicenotification.pb.h"

namespace korvane {
class SystemImportController;
class DeviceResetController;
class ServiceNotificationController;
}  // namespace korvane

// Turns the master service's calls into queued signals of its controllers on the Qt main thread.
class MasterServiceRequestHandler {
public:
    MasterServiceRequestHandler(korvane::SystemImportController* systemImport,
                                korvane::DeviceResetController* deviceReset,
                                korvane::ServiceNotificationController* serviceNotification);

    void handleImportDatabase(const proto::korvane::ds::datatransfer::DataImportRequest& request);
    // Only a factory reset erases the device; any other type is refused.
    void handleResetDevice(const proto::korvane::ds::devicereset::DeviceResetRequest& request);
    void handleServiceStatusNotification(
        const proto::korvane::ds::servicenotification::ServiceStatusNotification& notification);

private:
    korvane::SystemImportController* const systemImport;
    korvane::DeviceResetController* const deviceReset;
    korvane::ServiceNotificationController* const serviceNotification;
};
