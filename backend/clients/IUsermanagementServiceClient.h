#pragma once

#include "korvane_datastructures_common.pb.h"

#include <string>
#include <vector>

namespace korvane::clients {

// What other components ask of the backend's own user-management service.
class IUsermanagementServiceClient {
public:
    virtual ~IUsermanagementServiceClient() = default;

    // True when the call went through; the outcome stands in the reply.
    virtual bool GetASpecificUser(const proto::korvane::ds::common::UniqueID& request,
                                  proto::korvane::ds::common::GenericResponse* reply) = 0;
    // The names of all permissions of the user; empty when they cannot be fetched.
    virtual std::vector<std::string> GetUserPermissionNames(const std::string& userUuid) = 0;
};

}  // namespace korvane::clients
