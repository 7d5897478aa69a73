#pragma once

#include "clients/MasterServiceClient.h"
#include "korvane_datastructures_devicereset.pb.h"

#include <functional>
#include <mutex>
#include <string>

namespace korvane::devicereset {

// Forwards a factory reset, unchanged, to the master service, which carries it out with every
// service stopped; other reset types are refused. The acting user must hold "Service - Reset".
//
// Threads: the device reset service calls it from the gRPC pool. It owns its master-service
// target and the copied permission check. Locks: mutex lets one reset at a time through.
class DeviceResetManager {
public:
    // True when the user may run an operation guarded by the named permission.
    using PermissionCheck = std::function<bool(const std::string& userUuid, const std::string& permission)>;

    DeviceResetManager(PermissionCheck permits, std::string masterTarget = utils::grpc::masterServiceTarget());
    virtual ~DeviceResetManager() = default;

    virtual void FactoryReset(const proto::korvane::ds::devicereset::DeviceResetRequest& request,
                              proto::korvane::ds::devicereset::DeviceResetResponse* response);
    virtual void sendResetToMasterService(proto::korvane::ds::devicereset::DeviceResetResponse* response,
                                          const proto::korvane::ds::devicereset::DeviceResetRequest& request);

private:
    std::mutex mutex;
    PermissionCheck permits;
    std::string masterTarget;
};

}  // namespace korvane::devicereset
