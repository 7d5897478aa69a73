#pragma once

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <memory>
#include <string>
#include <vector>

namespace korvane::clients {
class IUsermanagementServiceClient;
}

namespace korvane::frontend::user_management {

// Everything a log-in asks the backend, read in one go so that the GUI thread only applies it.
struct LoginAnswer {
    proto::korvane::ds::status::RequestStatus status;
    // The time of the backend's answer, as the trail's entry records it.
    std::string answeredAt;
    // A log-in the backend accepted.
    proto::korvane::ds::common::ItemVersionUuidPair pair;
    proto::korvane::ds::usermanagement::User user;
    bool passwordExpired = false;
    std::vector<proto::korvane::ds::usermanagement::User> activeUsers;
    bool usersListed = false;
    std::vector<proto::korvane::ds::usermanagement::Role> activeRoles;
    std::string lastLogin;
    // A refused one: the typed name's user where one holds it, with its failed attempts.
    proto::korvane::ds::common::ItemVersionUuidPair typedPair;
    proto::korvane::ds::usermanagement::User typedUser;
    bool typedUserRead = false;
    proto::korvane::ds::usermanagement::LoginFailedAttempts failedAttempts;
};

// Runs a log-in's calls on the caller's thread (a worker's, for the screen). checkValidity asks
// whether the password is still valid. The client is shared and serialises its own calls.
LoginAnswer askLogin(const std::shared_ptr<korvane::clients::IUsermanagementServiceClient>& client,
                     const std::string& username, const std::string& password, bool checkValidity);

// The active users but the default one; listed is false when the list could not be read.
std::vector<proto::korvane::ds::usermanagement::User> readActiveUsers(
    korvane::clients::IUsermanagementServiceClient& client, const std::string& defaultUserUuid, bool& listed);
std::vector<proto::korvane::ds::usermanagement::Role> readActiveRoles(korvane::clients::IUsermanagementServiceClient& client);

}  // namespace korvane::frontend::user_management
