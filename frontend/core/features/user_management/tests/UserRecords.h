#pragma once

// What the touch interface's end-to-end tests read back about a user from korvane-ledgerd.
#include "backend/clients/UsermanagementServiceClient.h"

#include <string>

namespace korvane::frontend::test {

// The stored user of the name; an empty one when there is none.
inline proto::korvane::ds::usermanagement::User userNamed(korvane::gRPC::UsermanagementServiceClient& users,
                                                          const std::string& name) {
    proto::korvane::ds::usermanagement::UserCredentials credentials;
    credentials.set_username(name);
    proto::korvane::ds::common::GenericResponse ids;
    users.GetIdsOfSpecificUserByUserName(credentials, &ids);
    proto::korvane::ds::common::ItemVersionUuidPair pair;
    ids.data().UnpackTo(&pair);
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(pair.itemuuid());
    proto::korvane::ds::common::GenericResponse reply;
    users.GetASpecificUser(id, &reply);
    proto::korvane::ds::usermanagement::User found;
    if (reply.has_data()) reply.data().UnpackTo(&found);
    return found;
}

// The refused log-ins the backend counts for the user since the last successful one.
inline int failedAttempts(korvane::gRPC::UsermanagementServiceClient& users, const std::string& name) {
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(userNamed(users, name).header().itemuuid());
    proto::korvane::ds::common::GenericResponse reply;
    users.GetFailedAttempts(id, &reply);
    proto::korvane::ds::usermanagement::LoginFailedAttempts attempts;
    reply.data().UnpackTo(&attempts);
    return attempts.failed_attempts();
}

}  // namespace korvane::frontend::test
