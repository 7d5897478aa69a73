#pragma once

#include "korvane_datastructures_applicationsettings.pb.h"
#include "korvane_datastructures_status.pb.h"

namespace korvane::system {

// The wired network's settings. This base belongs to a platform without a network back end:
// both operations answer "Not Supported" with code 405.
class NetworkControllerBase {
public:
    virtual ~NetworkControllerBase() = default;
    virtual void GetNetworkSettings(proto::korvane::ds::appsettings::NetworkSettingsResponse* reply);
    virtual void SetNetworkSettings(const proto::korvane::ds::appsettings::NetworkSettings& request,
                                    proto::korvane::ds::status::RequestStatus* status);
};

}  // namespace korvane::system
