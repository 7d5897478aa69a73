#pragma once

#include "korvane_datastructures_datatransfer.pb.h"
#include "korvane_datastructures_devicereset.pb.h"
#include "korvane_datastructures_servicenotification.pb.h"

namespace korvane::clients {

// Blocking client of the master service; true exactly when the call ended with status OK.
class IMasterServiceClient {
public:
    virtual ~IMasterServiceClient() = default;
    virtual bool ImportDatabase(const proto::korvane::ds::datatransfer::DataImportRequest& request) = 0;
    virtual bool ResetDevice(const proto::korvane::ds::devicereset::DeviceResetRequest& request) = 0;
    virtual bool NotifyServiceStatus(
        const proto::korvane::ds::servicenotification::ServiceStatusNotification& notification) = 0;
};

}  // namespace korvane::clients
