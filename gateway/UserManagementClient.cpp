/*
 * Asks the backend over gRPC about API secrets, API accesses and users, and turns its replies into
 * an AuthResult or an optional answer. The API access checks share one channel and read a reply by
 * the same rule, waiting or not; the user-management calls each build a client on target. A log-in
 * runs in steps: the password is checked, then the user's UUID is looked up, then the permissions
 * by that UUID.
 */
#include "gateway/UserManagementClient.h"

#include "clients/ApiAccessServiceClient.h"
#include "utils/grpc/ClientChannel.h"
#include "clients/UsermanagementServiceClient.h"
#include "logging/Logger.h"

namespace korvane::gateway {

namespace common = proto::korvane::ds::common;
namespace um = proto::korvane::ds::usermanagement;

namespace {

// authenticateUser leaves the user name in userUuid when no UUID was found, so the flag decides
// here and the name stays out of the log.
std::string shown(const AuthResult& result) { return result.userUuidKnown ? result.userUuid : "unknown"; }

// The item UUID in a GetIdsOfSpecificUserByUserName reply; empty (and logged) when there is none.
std::string userIdOf(gRPC::UsermanagementServiceClient& client, const um::UserCredentials& credentials,
                     bool logUnpackFailure) {
    common::GenericResponse reply;
    if (!client.GetIdsOfSpecificUserByUserName(credentials, &reply)) {
        logging::logWarning() << "GetIdsOfSpecificUserByUserName RPC failed: " << client.GetLastStatus().error_message();
        return {};
    }
    if (!reply.status().successfull() || !reply.has_data()) {
        logging::logWarning() << "GetIdsOfSpecificUserByUserName unsuccessful";
        return {};
    }
    common::ItemVersionUuidPair pair;
    // Unpacking fails when the data holds another message type; an empty UUID in the right type
    // counts as none too.
    if (reply.data().UnpackTo(&pair) && !pair.itemuuid().empty()) return pair.itemuuid();
    if (logUnpackFailure) logging::logWarning() << "Failed to unpack ItemVersionUuidPair for authenticated user";
    return {};
}

proto::korvane::ds::apiaccess::ApiAccessActionRequest accessRequest(const std::string& accessId) {
    proto::korvane::ds::apiaccess::ApiAccessActionRequest request;
    request.set_access_id(accessId);
    return request;
}

// A check's reply as its answer: nothing when the call failed or the backend could not tell.
std::optional<bool> accessAnswer(const std::string& accessId, bool called,
                                 const proto::korvane::ds::apiaccess::ValidateApiAccessResponse& reply) {
    // An unsuccessful status gives nothing, whatever valid says; false is returned only when the
    // backend answered and refused the access.
    if (!called || !reply.status().successfull()) {
        logging::logWarning() << "ApiAccess check failed for access id=" << accessId;
        return std::nullopt;
    }
    return reply.valid();
}

}  // namespace

// The default for a client without API access support: ok stays false, so no secret is accepted.
AuthResult UserManagementClient::validateApiAccess(const std::string&) {
    AuthResult result;
    result.error = "API access validation not implemented";
    return result;
}

std::optional<bool> UserManagementClient::checkApiAccess(const std::string&) { return std::nullopt; }

// Runs on the caller's thread and takes as long as checkApiAccess does; a client that overrides
// only that one gets a matching answer here.
void UserManagementClient::checkApiAccessLater(const std::string& accessId, AccessAnswer answer) {
    answer(checkApiAccess(accessId));
}

UserManagementClientAdapter::UserManagementClientAdapter() : UserManagementClientAdapter(utils::grpc::backendTarget()) {}

// Members are initialised in the order the class declares them: the channel needs target and
// laterChecks needs the channel, so that order must stay.
UserManagementClientAdapter::UserManagementClientAdapter(std::string backendTarget)
    : target(std::move(backendTarget)),
      apiAccessChannel(utils::grpc::makeClientChannel(target)),
      laterChecks(std::make_unique<clients::ApiAccessServiceClient>(apiAccessChannel)) {}

// Defined here, where ApiAccessServiceClient is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
UserManagementClientAdapter::~UserManagementClientAdapter() = default;

AuthResult UserManagementClientAdapter::validateApiAccess(const std::string& secret) {
    AuthResult result;
    try {
        clients::ApiAccessServiceClient client(apiAccessChannel);
        proto::korvane::ds::apiaccess::ValidateApiAccessRequest request;
        request.set_secret(secret);
        proto::korvane::ds::apiaccess::ValidateApiAccessResponse reply;
        if (!client.ValidateApiAccess(request, &reply)) {
            result.backendFailed = true;
            result.error = "apiaccess_service_unavailable";
            logging::logWarning() << "ApiAccess validation RPC failed.";
            return result;
        }
        // Tells a backend that could not judge from one that said no, as valid is false in both:
        // an unsuccessful status sets backendFailed with the backend's text, a successful one
        // falls through to invalid_token.
        if (!reply.valid() && !reply.status().successfull()) {
            result.backendFailed = true;
            result.error = reply.status().error().text();
            logging::logError() << "ApiAccess validation failed in the backend: " << result.error;
            return result;
        }
        if (!reply.valid()) {
            result.error = "invalid_token";
            logging::logWarning() << "ApiAccess validation rejected secret (inactive/blocked/locked/unknown).";
            return result;
        }
        result.ok = true;
        result.accessId = reply.access_id();
        result.userUuid = reply.user_uuid();
        // An access without a user is still a success: ok is true, with an empty userUuid marked
        // as not known.
        result.userUuidKnown = !result.userUuid.empty();
        result.roles.assign(reply.permissions().begin(), reply.permissions().end());
        logging::logInformation() << "ApiAccess validation success uuid=" << shown(result)
                                  << " roles=" << result.roles.size();
    } catch (const std::exception& e) {
        // Clears what was filled in before the throw, so that an ok set above does not survive it.
        result = {};
        result.backendFailed = true;
        result.error = e.what();
        logging::logError() << "ApiAccess validation exception: " << e.what();
    }
    return result;
}

std::optional<bool> UserManagementClientAdapter::checkApiAccess(const std::string& accessId) {
    try {
        clients::ApiAccessServiceClient client(apiAccessChannel);
        proto::korvane::ds::apiaccess::ValidateApiAccessResponse reply;
        const bool called = client.CheckApiAccess(accessRequest(accessId), &reply);
        return accessAnswer(accessId, called, reply);
    } catch (const std::exception& e) {
        logging::logError() << "ApiAccess check exception: " << e.what();
        return std::nullopt;
    }
}

void UserManagementClientAdapter::checkApiAccessLater(const std::string& accessId, AccessAnswer answer) {
    try {
        // The callback holds its own copies of the id and answer, as it may run after this call
        // has returned; copying also leaves answer usable in the catch.
        laterChecks->CheckApiAccessLater(
            accessRequest(accessId),
            [accessId, answer](bool called, const proto::korvane::ds::apiaccess::ValidateApiAccessResponse& reply) {
                answer(accessAnswer(accessId, called, reply));
            });
    } catch (const std::exception& e) {
        logging::logError() << "ApiAccess check exception: " << e.what();
        answer(std::nullopt);
    }
}

AuthResult UserManagementClientAdapter::authenticateUser(const std::string& userName, const std::string& password) {
    AuthResult result;
    try {
        um::UserCredentials credentials;
        credentials.set_username(userName);
        credentials.set_password_plantext(password);
        gRPC::UsermanagementServiceClient client(target);
        proto::korvane::ds::status::RequestStatus verdict;
        if (!client.AuthenticateUser(credentials, &verdict)) {
            result.error = client.GetLastStatus().error_message();
            logging::logWarning() << "UserManagement RPC failed: " << result.error;
            return result;
        }
        if (verdict.successfull()) {
            result.ok = true;
            // Stands in until the lookup gives a UUID. If it gives none the log-in still succeeds,
            // with the user name here, userUuidKnown false and no roles, so read the flag before
            // using this as a UUID.
            result.userUuid = userName;
            const std::string id = userIdOf(client, credentials, true);
            if (!id.empty()) {
                result.userUuid = id;
                result.userUuidKnown = true;
                result.roles = client.GetUserPermissionNames(id);
            }
            logging::logInformation() << "UserManagement auth success uuid=" << shown(result);
            return result;
        }
        um::ExtendedStatus extended;
        if (verdict.has_extended_status() && verdict.extended_status().UnpackTo(&extended)) {
            if (extended.status() == um::kUserBlocked) {
                result.userBlocked = true;
                result.error = "user_blocked";
            } else if (extended.status() == um::kUserLocked) {
                result.userLocked = true;
                result.error = "user_locked";
            }
        }
        // The codes set above win: a blocked user whose reply also carries a text still ends with
        // user_blocked.
        if (result.error.empty() && verdict.has_error()) result.error = verdict.error().text();
        // The outcome stays a rejection whether or not a UUID is found; it only names the user in
        // the result and the log.
        result.userUuid = resolveUserUuid(userName);
        result.userUuidKnown = !result.userUuid.empty();
        if (!result.error.empty())
            logging::logWarning() << "UserManagement auth rejected uuid=" << shown(result) << ": " << result.error;
    } catch (const std::exception& e) {
        result = {};
        result.error = e.what();
        logging::logError() << "UserManagement exception: " << e.what();
    }
    return result;
}

// Sends the name without a password. It catches its own exceptions, since one reaching
// authenticateUser would clear the result there and lose userBlocked, userLocked and the error.
std::string UserManagementClientAdapter::resolveUserUuid(const std::string& userName) const {
    try {
        um::UserCredentials credentials;
        credentials.set_username(userName);
        gRPC::UsermanagementServiceClient client(target);
        return userIdOf(client, credentials, false);
    } catch (const std::exception& e) {
        logging::logError() << "Exception in resolveUserUuid: " << e.what();
        return {};
    }
}

std::vector<std::string> UserManagementClientAdapter::getUserPermissionNames(const std::string& userUuid) {
    // The same call that gives a log-in its roles, for a caller that already has the UUID.
    return gRPC::UsermanagementServiceClient(target).GetUserPermissionNames(userUuid);
}

}  // namespace korvane::gateway
