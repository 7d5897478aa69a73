/*
 * Carries out the backend calls of a log-in one after another and gathers their results in one
 * answer. Authentication comes first, and its status decides what is read next: the account, roles
 * and users for an accepted log-in, or the typed name's user and failed attempts for a refused
 * one. Users and roles are read by first listing identifiers and then fetching each record,
 * keeping the active ones. Everything blocks the calling thread.
 */
#include "frontend/core/features/user_management/LoginRequest.h"

#include "backend/clients/IUsermanagementServiceClient.h"
#include "constants/TimeFormats.h"
#include "frontend/constants/DefaultUser.h"
#include "frontend/core/features/user_management/ReplyData.h"
#include "frontend/core/features/user_management/StatusInfo.h"
#include "utils/DateTimeUtils.h"

namespace korvane::frontend::user_management {

namespace common = proto::korvane::ds::common;
namespace um = proto::korvane::ds::usermanagement;

namespace {

// An empty pair stands for an empty name, a failed call and an unknown user alike; callers can't
// tell these apart.
common::ItemVersionUuidPair idsOfName(clients::IUsermanagementServiceClient& client, const um::UserCredentials& name) {
    common::GenericResponse reply;
    if (name.username().empty() || !client.GetIdsOfSpecificUserByUserName(name, &reply) || !reply.status().successfull())
        return {};
    return unpacked<common::ItemVersionUuidPair>(reply);
}

void readAccepted(clients::IUsermanagementServiceClient& client, const um::UserCredentials& credentials,
                  bool checkValidity, LoginAnswer& answer) {
    // The later calls address the user by this identifier, so the lookup by name has to come
    // first.
    answer.pair = idsOfName(client, credentials);
    common::GenericResponse reply;
    client.GetASpecificUser(idOf(answer.pair.itemuuid()), &reply);
    answer.user = unpacked<um::User>(reply);
    // A user who has to change the password anyway is not asked about its expiry, which saves a
    // call and leaves passwordExpired false.
    if (!answer.user.has_to_change_password() && checkValidity) {
        proto::korvane::ds::status::RequestStatus validity;
        client.IsPasswordStillValid(idOf(answer.pair.itemuuid()), &validity);
        answer.passwordExpired = StatusInfo::extendedStatus(validity) == um::kPasswordIsNotValid;
    }
    // What other clients made or changed since the last read is there for the new session.
    answer.activeRoles = readActiveRoles(client);
    answer.activeUsers = readActiveUsers(client, korvane::frontend::constants::DEFAULT_USER_UUID, answer.usersListed);
    // The reply object is reused, so it is emptied first to keep the user read above from being
    // taken for this call's result.
    reply.Clear();
    client.GetLastSuccessfulLoginTimeOfUser(idOf(answer.pair.itemuuid()), &reply);
    answer.lastLogin = unpacked<um::UserLastLogin>(reply).ts();
}

void readRefused(clients::IUsermanagementServiceClient& client, const um::UserCredentials& credentials,
                 LoginAnswer& answer) {
    answer.typedPair = idsOfName(client, credentials);
    // Without an identifier there is nothing to look up, so typedUserRead stays false and the
    // other fields keep their defaults.
    if (answer.typedPair.itemuuid().empty()) return;
    common::GenericResponse reply;
    // Records whether the read worked, because an empty typedUser alone would not show it.
    answer.typedUserRead = client.GetASpecificUser(idOf(answer.typedPair.itemuuid()), &reply) &&
                           reply.status().successfull();
    answer.typedUser = unpacked<um::User>(reply);
    reply.Clear();
    client.GetFailedAttempts(idOf(answer.typedPair.itemuuid()), &reply);
    answer.failedAttempts = unpacked<um::LoginFailedAttempts>(reply);
}

}  // namespace

// Without a client the answer holds just the time and an untouched status.
LoginAnswer askLogin(const std::shared_ptr<clients::IUsermanagementServiceClient>& client, const std::string& username,
                     const std::string& password, bool checkValidity) {
    LoginAnswer answer;
    um::UserCredentials credentials;
    credentials.set_username(username);
    credentials.set_password_plantext(password);
    if (client) client->AuthenticateUserAndLoginAuthLogs(credentials, &answer.status);
    // Taken right after authentication, so the time spent on the further reads doesn't shift it.
    answer.answeredAt = utils::getCurrentTimeString(korvane::constants::TIMESTAMP_FORMAT);
    if (!client) return answer;
    // The same message is passed on for the lookup by name, which needs only the username, so the
    // password is dropped first.
    credentials.clear_password_plantext();
    if (answer.status.successfull())
        readAccepted(*client, credentials, checkValidity, answer);
    else
        readRefused(*client, credentials, answer);
    return answer;
}

// Makes one call for the list and one more per user, so 50 users besides the default one cost 51
// calls.
std::vector<um::User> readActiveUsers(clients::IUsermanagementServiceClient& client, const std::string& defaultUserUuid,
                                      bool& listed) {
    common::UniqueIDListResponse ids;
    // Lets the caller tell a failed listing from one without active users, as both return an empty
    // vector.
    listed = client.GetAllUsers(&ids) && ids.status().successfull();
    std::vector<um::User> users;
    for (const std::string& uuid : ids.uuids()) {
        // Matches the default identifier anywhere within the listed one. It must not be empty,
        // since an empty text is found in every string and all users would be skipped.
        if (uuid.find(defaultUserUuid) != std::string::npos) continue;
        common::GenericResponse reply;
        client.GetASpecificUser(idOf(uuid), &reply);
        const auto user = unpacked<um::User>(reply);
        if (user.is_active()) users.push_back(user);
    }
    return users;
}

// Works like readActiveUsers(), but reports no failure: a listing that fails without filling ids
// looks the same as having no active roles.
std::vector<um::Role> readActiveRoles(clients::IUsermanagementServiceClient& client) {
    common::UniqueIDListResponse ids;
    client.GetAllRoles(&ids);
    std::vector<um::Role> roles;
    for (const std::string& uuid : ids.uuids()) {
        common::GenericResponse reply;
        client.GetASpecificRole(idOf(uuid), &reply);
        const auto role = unpacked<um::Role>(reply);
        if (role.is_active()) roles.push_back(role);
    }
    return roles;
}

}  // namespace korvane::frontend::user_management
