/*
 * Answers the controllers' client calls from state a test sets up beforehand, and keeps the
 * requests so the test can check what was sent. A call reports on two levels: the bool it returns
 * says whether an answer came at all, and the status inside the reply says whether the backend
 * agreed. A test seeds users, roles or trail entries, sets public fields that steer the verdicts,
 * runs the controller and then reads the maps and recorded requests. Accepted changes go into the
 * state that later reads use, so a change can be followed through several calls. Overrides that
 * just return false leave their reply untouched.
 */
#pragma once

// In-memory stand-ins of the user-management, application-settings and audit-trail clients for
// the controllers' tests: users, roles and rules held in maps, every call recorded by name.
#include <atomic>
#include <mutex>

#include "backend/clients/IApplicationSettingsServiceClient.h"
#include "backend/clients/IUsermanagementServiceClient.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "datastructures/AuditEventLabels.h"

#include <atomic>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fakes {

namespace common = proto::korvane::ds::common;
namespace um = proto::korvane::ds::usermanagement;
using proto::korvane::ds::status::RequestStatus;

// Builds the status part of a reply. The detail code is packed into an Any as um::ExtendedStatus,
// so a reader has to unpack that same type. With 0 nothing is packed: statusOf(false) is a bare
// refusal, while statusOf(false, um::kNotFound) is a refusal with a reason.
inline RequestStatus statusOf(bool ok, int extended = 0) {
    RequestStatus status;
    status.set_successfull(ok);
    if (extended != 0) {
        um::ExtendedStatus code;
        // Codes are handed around as plain int, because fields such as passwordValidity and
        // createRefusal use 0 for "no code"; the cast turns them back into the enum.
        code.set_status(static_cast<um::StatusCode>(extended));
        status.mutable_extended_status()->PackFrom(code);
    }
    return status;
}

// Users and roles are keyed by UUID, but passwords by user name, since credentials carry a name
// and no UUID. Anything added here has to respect that split. The containers have no lock apart
// from the log-out list, so a method that a worker thread calls must not simply append to calls.
class UserManagementClient : public korvane::clients::IUsermanagementServiceClient {
public:
    // Adds an active user with a role and a password; returns its UUID.
    std::string addUser(const std::string& name, const std::string& password, const std::string& roleUuid = {},
                        const std::string& fullName = {}) {
        // The ids follow from the name: "anna" gets the UUID "u-anna" and the version "v-anna", so
        // a test can write them down without asking. Add a name once: a second call replaces the
        // record but puts the UUID into the listing order again.
        const std::string uuid = "u-" + name;
        um::User user;
        user.mutable_header()->set_itemuuid(uuid);
        user.mutable_header()->set_name(name);
        user.mutable_header()->set_itemversionuuid("v-" + name);
        user.set_fullname(fullName.empty() ? name + " full" : fullName);
        user.set_is_active(true);
        // Without a role the field stays unset rather than holding an empty UUID, so
        // has_role_uuid() tells the two cases apart. For the role "r-lab" the version becomes
        // "v-r-lab", the same one addRole gives that role.
        if (!roleUuid.empty()) {
            user.mutable_role_uuid()->set_itemuuid(roleUuid);
            user.mutable_role_uuid()->set_versionuuid("v-" + roleUuid);
        }
        users[uuid] = user;
        order.push_back(uuid);
        passwords[name] = password;
        return uuid;
    }
    // Each pair is the permission's UUID first and its name second. The approver check compares
    // names, so swapped values would make it refuse. The role "lab" gets the UUID "r-lab", which
    // is what addUser expects as roleUuid.
    std::string addRole(const std::string& name, const std::vector<std::pair<std::string, std::string>>& permissions) {
        const std::string uuid = "r-" + name;
        um::Role role;
        role.mutable_header()->set_itemuuid(uuid);
        role.mutable_header()->set_name(name);
        role.mutable_header()->set_itemversionuuid("v-" + uuid);
        role.set_is_active(true);
        for (const auto& [id, permissionName] : permissions) {
            auto* permission = role.add_permissions();
            permission->set_uuid(id);
            permission->set_name(permissionName);
        }
        roles[uuid] = role;
        roleOrder.push_back(uuid);
        return uuid;
    }
    // Returns a pointer into the map, so a test can lock, block or edit the stored user through
    // it. Map nodes do not move when others are added, so the pointer stays good until that entry
    // is erased. The name must match exactly; nullptr means there is no such user.
    um::User* userNamed(const std::string& name) {
        for (auto& [uuid, user] : users)
            if (user.header().name() == name) return &user;
        return nullptr;
    }
    // Counts exact method names, as in count("CreateUser"). Log-outs are missing from this tally
    // because they are kept in their own list; use loggedOut() for those.
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    std::map<std::string, um::User> users;
    // Keeps the sequence in which users were added, which the map loses by sorting its keys.
    // GetAllUsers lists from here, so a user put straight into the map is readable by UUID but not
    // listed.
    std::vector<std::string> order;
    std::map<std::string, um::Role> roles;
    std::vector<std::string> roleOrder;
    std::map<std::string, std::string> passwords;
    // Keyed by user UUID, like lastLogins below. The log-in methods do not update either of them;
    // a test sets the values it wants to see shown.
    std::map<std::string, um::LoginFailedAttempts> failedAttempts;
    std::map<std::string, std::string> lastLogins;
    um::RegistrationRulesPolicy registration;
    um::LocalPasswordRulesPolicy passwordRules;
    um::PermissionGroupList permissionGroups;
    // False makes both policy reads return false while the other calls go on working, so a test
    // can fail the rules alone. Taking transportUp down fails them as well.
    bool policiesReadable = true;
    bool updatePolicyAccepted = true;
    // Where a method looks at this decides what a failed call leaves behind. CreateUser and
    // UpdateUser record the request and return before touching the maps, while UpdatePolicy and
    // ChangePassword have already applied the change when they return false.
    std::atomic<bool> transportUp{true};  // read by the controller's workers too
    int passwordValidity = 0;        // extended status of IsPasswordStillValid
    bool passwordUnique = true;      // verdict of the history check
    std::vector<um::Policy> updatedPolicies;
    std::vector<common::GenericRequest> passwordChanges;
    std::vector<um::UserCredentialsMatchRequest> historyChecks;
    std::vector<std::string> calls;
    std::vector<um::ApproverCredentials> approvals;  // as AuthenticateApprover received them
    std::map<std::string, um::ExtendedStatus> approvalRefusals;  // AuthenticateApprover's answer by user name
    // Holds UUIDs, not names. GetAllUsers still lists these users, which gives the controller a
    // listed id whose record cannot be fetched.
    std::set<std::string> unreadable;  // users GetASpecificUser does not find
    // How a read of a user or role fails: "" not at all, "transport", "status" or "payload".
    std::string readFailure;
    std::vector<um::User> createdUsers;
    std::vector<um::Role> createdRoles;
    std::vector<um::Role> updatedRoles;
    std::vector<um::Role> deactivatedRoles;
    std::vector<um::User> updatedUsers;
    // False refuses a create even when the name is free. A name already in use is refused whatever
    // this says, and then with its own code instead of createRefusal.
    bool createAccepted = true;
    int createRefusal = 0;            // extended status of a refused create
    bool deactivateAccepted = true;
    std::set<std::string> refusedUpdates;  // user UUIDs whose UpdateUser is refused
    RequestStatus updateRefusal = statusOf(false);  // the reply status of a refused UpdateUser
    // When set, it is sent before the user is even looked up, so neither the password nor a lock
    // matters. Despite the name, any status can be put here.
    std::optional<RequestStatus> loginRefusal;      // the reply of every log-in, where set

    // Applies the read failure mode to a reply; false when the call fails in transport.
    bool failRead(common::GenericResponse* reply) const {
        // Runs after the reply has been filled, and overrides it. "status" swaps in a refusal but
        // leaves the record in the data, so a caller that skips the status would still find one;
        // "payload" reports success with no data. Any other text leaves the reply as it was.
        if (readFailure == "transport") return false;
        if (readFailure == "status") *reply->mutable_status() = statusOf(false, um::kErrorDb);
        if (readFailure == "payload") {
            *reply->mutable_status() = statusOf(true);
            reply->clear_data();
        }
        return true;
    }

    bool GetAllUsers(common::UniqueIDListResponse* reply) override {
        calls.push_back("GetAllUsers");
        for (const auto& uuid : order) reply->add_uuids(uuid);
        reply->mutable_status()->set_successfull(transportUp);
        return transportUp;
    }
    bool GetASpecificUser(const common::UniqueID& request, common::GenericResponse* reply) override {
        calls.push_back("GetASpecificUser");
        if (!transportUp) return false;
        auto it = users.find(request.uuid());
        // Pointing the iterator at the end sends an unreadable user down the same path as an
        // unknown one: kNotFound and no data, in a call that was still answered.
        if (unreadable.count(request.uuid())) it = users.end();
        *reply->mutable_status() = statusOf(it != users.end(), it != users.end() ? 0 : um::kNotFound);
        if (it != users.end()) reply->mutable_data()->PackFrom(it->second);
        if (!readFailure.empty()) return failRead(reply);
        return true;
    }
    bool GetIdsOfSpecificUserByUserName(const um::UserCredentials& request, common::GenericResponse* reply) override {
        calls.push_back("GetIdsOfSpecificUserByUserName");
        if (!transportUp) return false;
        um::User* user = userNamed(request.username());
        *reply->mutable_status() = statusOf(user != nullptr);
        // An unknown name is an answered call with a refused status and no data, so the caller
        // must check the status before it unpacks the pair.
        if (user) {
            common::ItemVersionUuidPair pair;
            pair.set_itemuuid(user->header().itemuuid());
            pair.set_versionuuid(user->header().itemversionuuid());
            reply->mutable_data()->PackFrom(pair);
        }
        return true;
    }
    bool GetAllVersionsOfASpecificUser(const common::UniqueID&, common::UniqueIDListResponse*) override { return false; }
    bool GetASpecificVersionOfASpecificUser(const common::ItemVersionUuidPair&, common::GenericResponse*) override {
        return false;
    }
    bool CreateUser(const um::User& request, common::CreateUpateResponse* reply) override {
        calls.push_back("CreateUser");
        // Recorded before any check, so a test finds the attempt here even when the transport is
        // down or the create is refused.
        createdUsers.push_back(request);
        if (!transportUp) return false;
        const bool taken = userNamed(request.header().name()) != nullptr;
        const bool ok = createAccepted && !taken;
        *reply->mutable_status() = statusOf(ok, taken ? um::kUsernameAlreadyExists : createRefusal);
        // A refusal still returns true because the backend did answer; the reason is in the
        // status. Returning false here would look like a broken connection to the controller.
        if (!ok) return true;
        // The stored user is built anew instead of copied, so it holds just what is passed here
        // and set below. A field added to the create request must be copied here too before later
        // reads show it. An empty full name is stored as the name followed by " full", and the
        // user is active whatever the request says.
        const std::string uuid = addUser(request.header().name(), request.password_plantext(),
                                         request.role_uuid().itemuuid(), request.fullname());
        um::User& stored = users[uuid];
        stored.set_email(request.email());
        stored.set_has_to_change_password(request.has_to_change_password());
        if (!request.has_role_uuid()) stored.clear_role_uuid();
        reply->mutable_itemversionuuidpair()->set_itemuuid(uuid);
        reply->mutable_itemversionuuidpair()->set_versionuuid("v-" + request.header().name());
        return true;
    }
    bool UpdateUser(const um::User& request, common::CreateUpateResponse* reply) override {
        calls.push_back("UpdateUser");
        updatedUsers.push_back(request);
        if (!transportUp) return false;
        const bool ok = !refusedUpdates.count(request.header().itemuuid());
        *reply->mutable_status() = ok ? statusOf(true) : updateRefusal;
        if (!ok) return true;
        // The request replaces the whole record; nothing is merged. A controller that leaves a
        // field out therefore loses it, which a later read makes visible. An unknown UUID is
        // inserted but does not enter the listing order.
        users[request.header().itemuuid()] = request;
        // The password changes just when the request carries one, so an edit of the full name or
        // role leaves the old password working.
        if (request.has_password_plantext()) passwords[request.header().name()] = request.password_plantext();
        reply->mutable_itemversionuuidpair()->set_itemuuid(request.header().itemuuid());
        // For "u-anna" the reply names "v2-u-anna", which differs from the "v-anna" given at
        // creation. Further updates of the same user return the same version again.
        reply->mutable_itemversionuuidpair()->set_versionuuid("v2-" + request.header().itemuuid());
        return true;
    }
    bool DeleteUser(const common::UniqueID&, RequestStatus*) override { return false; }
    bool GetAllRoles(common::UniqueIDListResponse* reply) override {
        calls.push_back("GetAllRoles");
        for (const auto& uuid : roleOrder) reply->add_uuids(uuid);
        return transportUp;
    }
    bool GetASpecificRole(const common::UniqueID& request, common::GenericResponse* reply) override {
        calls.push_back("GetASpecificRole");
        const auto it = roles.find(request.uuid());
        *reply->mutable_status() = statusOf(it != roles.end());
        if (it != roles.end()) reply->mutable_data()->PackFrom(it->second);
        if (!readFailure.empty()) return failRead(reply);
        return transportUp;
    }
    bool GetAllVersionsOfASpecificRole(const common::UniqueID&, common::UniqueIDListResponse*) override { return false; }
    // Looks the role up by its item UUID and ignores the version, so whichever version is asked
    // for, the current role comes back. readFailure has no effect on this read.
    bool GetASpecificVersionOfASpecificRole(const common::ItemVersionUuidPair& request,
                                            common::GenericResponse* reply) override {
        calls.push_back("GetASpecificVersionOfASpecificRole");
        const auto it = roles.find(request.itemuuid());
        *reply->mutable_status() = statusOf(it != roles.end());
        if (it != roles.end()) reply->mutable_data()->PackFrom(it->second);
        return transportUp;
    }
    bool CreateRole(const um::Role& request, common::CreateUpateResponse* reply) override {
        calls.push_back("CreateRole");
        createdRoles.push_back(request);
        if (!transportUp) return false;
        bool taken = false;
        for (const auto& [uuid, role] : roles) taken = taken || role.header().name() == request.header().name();
        *reply->mutable_status() = statusOf(!taken, taken ? um::kRoleNameAlreadyExists : 0);
        if (taken) return true;
        // The new role starts without permissions even if the request had some; those stay visible
        // in createdRoles. The stored role gets its permissions from a later UpdateRole, which
        // replaces the record as a whole.
        const std::string uuid = addRole(request.header().name(), {});
        reply->mutable_itemversionuuidpair()->set_itemuuid(uuid);
        return true;
    }
    bool UpdateRole(const um::Role& request, common::CreateUpateResponse* reply) override {
        calls.push_back("UpdateRole");
        updatedRoles.push_back(request);
        if (!transportUp) return false;
        roles[request.header().itemuuid()] = request;
        *reply->mutable_status() = statusOf(true);
        reply->mutable_itemversionuuidpair()->set_itemuuid(request.header().itemuuid());
        return true;
    }
    bool DeactivateRole(const um::Role& request, RequestStatus* reply) override {
        calls.push_back("DeactivateRole");
        deactivatedRoles.push_back(request);
        if (!transportUp) return false;
        *reply = statusOf(deactivateAccepted);
        // Clears the active flag and keeps the role in the map and in the listing order, so
        // GetAllRoles still returns it and the reader must look at is_active.
        if (deactivateAccepted) roles[request.header().itemuuid()].set_is_active(false);
        return true;
    }
    bool GetAllPolicies(common::UniqueIDListResponse*) override { return false; }
    bool GetASpeceficPolicy(const common::UniqueID&, common::GenericResponse*) override { return false; }
    bool GetAllVersionsOfASpecificPolicy(const common::UniqueID&, common::UniqueIDListResponse*) override {
        return false;
    }
    bool GetASpecificVersionOfASpecificPolicy(const common::ItemVersionUuidPair&, common::GenericResponse*) override {
        return false;
    }
    bool UpdatePolicy(const um::Policy& request, common::CreateUpateResponse* reply) override {
        calls.push_back("UpdatePolicy");
        updatedPolicies.push_back(request);
        *reply->mutable_status() = statusOf(updatePolicyAccepted, updatePolicyAccepted ? 0 : um::kInvalidInput);
        if (updatePolicyAccepted) {
            // The policy arrives as an Any, and its type field picks which stored rules it
            // overwrites. Later rule reads then return the new values. A policy of another type is
            // accepted and recorded in updatedPolicies, but not stored.
            if (request.type() == um::kRegistrationRulesPolicy) request.policy().UnpackTo(&registration);
            if (request.type() == um::kLocalPasswordRulesPolicy) request.policy().UnpackTo(&passwordRules);
        }
        return transportUp;
    }
    bool GetRegistrationRulesPolicy(common::GenericResponse* reply) override {
        calls.push_back("GetRegistrationRulesPolicy");
        if (!policiesReadable || !transportUp) return false;
        reply->mutable_data()->PackFrom(registration);
        *reply->mutable_status() = statusOf(true);
        return true;
    }
    bool GetLocalPasswordRules(common::GenericResponse* reply) override {
        calls.push_back("GetLocalPasswordRules");
        if (!policiesReadable || !transportUp) return false;
        reply->mutable_data()->PackFrom(passwordRules);
        *reply->mutable_status() = statusOf(true);
        return true;
    }
    bool GetAllPermissions(common::GenericResponse*) override { return false; }
    bool GetPermissionHierarchy(common::GenericResponse* reply) override {
        calls.push_back("GetPermissionHierarchy");
        reply->mutable_data()->PackFrom(permissionGroups);
        return transportUp;
    }
    bool GetAllPermisionsOfASpecificUser(const common::UniqueID&, common::GenericResponse*) override { return false; }
    bool GetAuthHistoryOfASpecificUser(const common::UniqueID&, common::GenericResponse*) override { return false; }
    // The user's id is ignored: passwordValidity decides for all users alike. 0 means still valid,
    // and any other value is both the refusal and its code.
    bool IsPasswordStillValid(const common::UniqueID&, RequestStatus* reply) override {
        calls.push_back("IsPasswordStillValid");
        *reply = statusOf(passwordValidity == 0, passwordValidity);
        return transportUp;
    }
    bool IsPasswordUniqueInPasswordChangeHistoryLogs(const um::UserCredentialsMatchRequest& request,
                                                     RequestStatus* reply) override {
        calls.push_back("IsPasswordUniqueInPasswordChangeHistoryLogs");
        historyChecks.push_back(request);
        *reply = statusOf(passwordUnique, passwordUnique ? 0 : um::kPasswordNotUnique);
        return transportUp;
    }
    bool GetLastSuccessfulLoginTimeOfUser(const common::UniqueID& request, common::GenericResponse* reply) override {
        calls.push_back("GetLastSuccessfulLoginTimeOfUser");
        const auto it = lastLogins.find(request.uuid());
        // A user without an entry gets an answered reply with no data, which is how a caller can
        // tell "no log-in known" from a stored time.
        if (it != lastLogins.end()) {
            um::UserLastLogin last;
            last.set_ts(it->second);
            reply->mutable_data()->PackFrom(last);
        }
        return transportUp;
    }
    bool GetFailedAttempts(const common::UniqueID& request, common::GenericResponse* reply) override {
        calls.push_back("GetFailedAttempts");
        // Indexing the map creates a default record for a user nobody prepared, so the reply
        // carries data in either case.
        reply->mutable_data()->PackFrom(failedAttempts[request.uuid()]);
        return transportUp;
    }
    // Checks the password only, as the backend's plain authentication does.
    bool AuthenticateUser(const um::UserCredentials& request, RequestStatus* reply) override {
        calls.push_back("AuthenticateUser");
        if (!transportUp) return false;
        // An unknown name and a wrong password get the same code here. The log-in method below
        // answers an unknown name with kErrorDb instead, so tests of the two must expect different
        // codes.
        const auto it = passwords.find(request.username());
        const bool ok = it != passwords.end() && it->second == request.password_plantext();
        *reply = statusOf(ok, ok ? 0 : um::kInvalidCredentials);
        return true;
    }
    bool AuthenticateUserAndLoginAuthLogs(const um::UserCredentials& request, RequestStatus* reply) override {
        calls.push_back("AuthenticateUserAndLoginAuthLogs");
        if (!transportUp) return false;
        // The order of the branches decides which reason is reported. A locked user is told so
        // even with the right password, and one both locked and blocked is reported as locked; the
        // password is compared last.
        um::User* user = userNamed(request.username());
        if (loginRefusal) {
            *reply = *loginRefusal;
        } else if (!user) {
            *reply = statusOf(false, um::kErrorDb);
        } else if (user->is_locked()) {
            *reply = statusOf(false, um::kUserLocked);
        } else if (user->is_blocked()) {
            *reply = statusOf(false, um::kUserBlocked);
        } else {
            const bool ok = passwords[request.username()] == request.password_plantext();
            *reply = statusOf(ok, ok ? 0 : um::kInvalidCredentials);
        }
        return true;
    }
    // The backend's approver check over the maps: password, standing, temporary password, then
    // one of the permissions through the user's role.
    bool AuthenticateApprover(const um::ApproverCredentials& request, RequestStatus* reply) override {
        calls.push_back("AuthenticateApprover");
        approvals.push_back(request);
        if (!transportUp) return false;
        // A prepared answer for this user name beats all the checks below, and its ExtendedStatus
        // is sent as the test built it, not made from a bare code.
        if (const auto set = approvalRefusals.find(request.credentials().username()); set != approvalRefusals.end()) {
            reply->set_successfull(false);
            reply->mutable_extended_status()->PackFrom(set->second);
            return true;
        }
        const auto it = passwords.find(request.credentials().username());
        um::User* user = userNamed(request.credentials().username());
        // 0 stands for approved. The chain stops at the first failure, so an inactive user with a
        // wrong password gets kInvalidCredentials, not kUserIsNotActive.
        int code = 0;
        if (!user) code = um::kErrorDb;
        else if (it == passwords.end() || it->second != request.credentials().password_plantext()) code = um::kInvalidCredentials;
        else if (!user->is_active()) code = um::kUserIsNotActive;
        else if (user->is_blocked()) code = um::kUserBlocked;
        else if (user->is_locked()) code = um::kUserLocked;
        else if (user->has_to_change_password()) code = um::KUserHasToChangePassword;
        else if (!request.permission_names().empty()) {
            // Starts as refused and is cleared by a single match, so one of the wanted permissions
            // is enough: a role holding "history" passes for {"Start Cal", "History"}, as case is
            // ignored. A user whose role is not found stays refused. A request naming no
            // permission skips this branch altogether.
            code = um::kInvalidPermission;
            const auto role = roles.find(user->role_uuid().itemuuid());
            if (role != roles.end()) {
                for (const auto& permission : role->second.permissions())
                    for (const auto& wanted : request.permission_names())
                        if (QString::fromStdString(permission.name()).compare(QString::fromStdString(wanted), Qt::CaseInsensitive) == 0) code = 0;
            }
        }
        // Comes last, so an excluded user is reported as kInvalidUser just when everything else
        // was in order. Testing code == 0 first also keeps the null user of the unknown-name case
        // from being dereferenced.
        for (const auto& excluded : request.excluded_user_uuids())
            if (code == 0 && excluded == user->header().itemuuid()) code = um::kInvalidUser;
        *reply = statusOf(code == 0, code);
        return true;
    }
    // Called from the controller's worker: recorded in logouts only, under its own lock.
    bool AuthenticateUserAndLogoutAuthLogs(const um::UserCredentials& request, RequestStatus* reply) override {
        std::lock_guard<std::mutex> lock(logoutMutex);
        // The name is kept before the outcome is known, so a log-out that fails or names nobody is
        // on the list too.
        logouts.push_back(request.username());
        *reply = statusOf(transportUp && !request.username().empty() && userNamed(request.username()) != nullptr);
        return transportUp;
    }
    bool ChangePassword(const common::GenericRequest& request, RequestStatus* reply) override {
        calls.push_back("ChangePassword");
        passwordChanges.push_back(request);
        um::UserCredentials credentials;
        // The credentials come packed inside the generic request and hold the new password under
        // the user name. No old password is checked, and the stored user's has_to_change_password
        // flag is left as it was.
        request.data().UnpackTo(&credentials);
        passwords[credentials.username()] = credentials.password_plantext();
        *reply = statusOf(true);
        return transportUp;
    }
    bool ResetUserPassword(const common::GenericRequest&, RequestStatus*) override { return false; }
    ::grpc::Status GetLastStatus() override { return ::grpc::Status::OK; }
    std::vector<std::string> GetUserPermissionNames(const std::string&) override { return {}; }

    // Returns a copy made under the lock, so a test can poll it while a worker is still logging
    // someone out. Reading logouts directly has no such protection.
    std::vector<std::string> loggedOut() const {
        std::lock_guard<std::mutex> lock(logoutMutex);
        return logouts;
    }
    // Mutable because loggedOut() is const and still has to lock it.
    mutable std::mutex logoutMutex;
    std::vector<std::string> logouts;
};

// Holds two separate settings, the user management switch and the audit trail's activation, each
// with its own fields for making reads or updates fail. An accepted update changes what the next
// successful read returns; a refused one leaves it alone.
class SettingsClient : public korvane::clients::IApplicationSettingsServiceClient {
public:
    bool enabled = false;
    bool updateAccepted = true;
    // Counts attempts, refused ones included, and lastUpdate is overwritten by those as well.
    // Compare with enabled to see whether an update took effect.
    int updates = 0;
    UserManagementSettings lastUpdate;

    // How the backend answers the switch: with the record, without one (no status), with a
    // database fault, or not at all.
    enum class SwitchAnswer { Record, Missing, DatabaseFault, Silence };
    std::atomic<SwitchAnswer> switchAnswer{SwitchAnswer::Record};  // read by the probe's pool thread too

    bool GetUserManagementSettings(UserManagementSettingsResponse* response) override {
        // Missing and Silence both leave the response empty and differ just in the return value:
        // an answer without a record against no answer. A caller has to treat the two apart from a
        // switch that is off.
        switch (switchAnswer.load()) {
            case SwitchAnswer::Missing: return true;
            case SwitchAnswer::Silence: return false;
            case SwitchAnswer::DatabaseFault:
                response->mutable_status()->set_successfull(false);
                response->mutable_status()->mutable_error()->set_code(502);
                return true;
            case SwitchAnswer::Record: break;
        }
        response->mutable_usermanagementsettings()->set_enabled(enabled);
        response->mutable_status()->set_successfull(true);
        return true;
    }
    bool UpdateUserManagementSettings(const UserManagementSettings& request, RequestStatus* response) override {
        ++updates;
        lastUpdate = request;
        if (updateAccepted) enabled = request.enabled();
        response->set_successfull(updateAccepted);
        return true;
    }
    bool GetDateTimeSettings(DateTimeSettingsResponse*) override { return false; }
    bool UpdateDateTimeSettings(const DateTimeSettings&, RequestStatus*) override { return false; }
    bool GetGenericSetting(const GenericSettingRequest&, GenericSettingResponse*) override { return false; }
    bool UpdateGenericSetting(const GenericSetting&, RequestStatus*) override { return false; }
    bool GetKeyboardLayoutSettings(KeyboardLayoutSettingsResponse*) override { return false; }
    bool UpdateKeyboardLayoutSettings(const KeyboardLayoutSettings&, RequestStatus*) override { return false; }
    bool auditTrailActivated = false;
    std::atomic<bool> auditSettingsReadable{true};  // read by the probe's pool thread too
    // False answers with a refusal, whereas auditUpdateTransport = false gives no answer and
    // leaves the response untouched. In both cases the request is in auditUpdates and the
    // activation stays as it was.
    bool auditUpdateAccepted = true;
    bool auditUpdateTransport = true;
    std::vector<AuditTrailSettings> auditUpdates;
    bool GetAuditTrailSettings(AuditTrailSettingsResponse* response) override {
        if (!auditSettingsReadable) return false;
        response->mutable_audittrailsettings()->set_audit_trail_activated(auditTrailActivated);
        response->mutable_audittrailsettings()->mutable_header()->set_itemuuid("audit-settings");
        response->mutable_status()->set_successfull(true);
        return true;
    }
    bool UpdateAuditTrailSettings(const AuditTrailSettings& request, RequestStatus* response) override {
        auditUpdates.push_back(request);
        if (!auditUpdateTransport) return false;
        response->set_successfull(auditUpdateAccepted);
        if (auditUpdateAccepted) auditTrailActivated = request.audit_trail_activated();
        return true;
    }
    bool GetDataExportSettings(const DataTransferSettingRequest&, DataTransferSettingResponse*) override { return false; }
    bool UpdateDataExportSettings(const DataTransferSetting&, RequestStatus*) override { return false; }
    bool GetDisplaySettings(DisplaySettingsResponse*) override { return false; }
    bool UpdateDisplaySettings(const DisplaySettings&, RequestStatus*) override { return false; }
    bool GetCSVExportSettings(CSVExportSettingsResponse*) override { return false; }
    bool UpdateCSVExportSettings(const CSVExportSettings&, RequestStatus*) override { return false; }
    bool GetLanguageSettings(LanguageSettingsResponse*) override { return false; }
    bool UpdateLanguageSettings(const LanguageSettings&, RequestStatus*) override { return false; }
};

// Has a writing and a reading side that are not connected: what the controllers log goes into
// entries, and what they can list and read comes from store(). An entry logged during a test does
// not show up in the list by itself.
class AuditTrailClient : public IAuditTrailManagementServiceClient {
public:
    std::vector<proto::korvane::ds::audittrail::AuditTrail> entries;

    bool LogAuditTrail(const proto::korvane::ds::audittrail::AuditTrail& request, RequestStatus* response) override {
        entries.push_back(request);
        response->set_successfull(true);
        return true;
    }
    // Stored entries by log id, listed by the filter in this order.
    std::map<std::string, proto::korvane::ds::audittrail::AuditTrail> stored;
    std::vector<std::string> listed;
    // Log ids that are still listed but whose read returns false, for a list in which single rows
    // cannot be loaded.
    std::set<std::string> unreadableEntries;
    // Whether the backend is gone: no call is answered.
    bool unanswered = false;
    std::vector<proto::korvane::ds::audittrail::AuditTrailFilters> filters;
    // Counts attempts to read an entry, failed ones included, so a test can check how many entries
    // the controller fetched.
    int reads = 0;
    // Whether a search text lists only the entries whose stored texts hold it, as the backend does.
    bool searchesStoredTexts = false;

    static bool storedTextsHold(const proto::korvane::ds::audittrail::AuditTrail& entry, const std::string& search) {
        const QString text = QString::fromStdString(search);
        // The event is searched by its label, not its number, so a search finds the text that
        // auditEventLabel gives it. Part of a column is enough and case does not matter: "ADM"
        // finds the user "admin1".
        for (const std::string& column : {entry.item(), entry.user_name(), entry.comments(), entry.product_event(),
                                          korvane::datastructures::auditEventLabel(entry.event())}) {
            if (QString::fromStdString(column).contains(text, Qt::CaseInsensitive)) return true;
        }
        return false;
    }

    // The calling order becomes the listing order, so store the entries in the order the backend
    // should return them. Storing the same log id twice replaces the entry but lists it twice.
    void store(const proto::korvane::ds::audittrail::AuditTrail& entry) {
        stored[entry.log_id()] = entry;
        listed.push_back(entry.log_id());
    }
    bool GetFilterAuditTrails(const proto::korvane::ds::audittrail::AuditTrailFilters& request,
                              proto::korvane::ds::audittrail::UniqueAuditTrailListResponse* reply) override {
        filters.push_back(request);
        if (unanswered) return false;
        // The search text is the one criterion applied here, and just when searchesStoredTexts is
        // on; otherwise all stored ids are returned. Other criteria have no effect on the result
        // and can be checked in filters.
        for (const auto& id : listed)
            if (!searchesStoredTexts || storedTextsHold(stored[id], request.searchtext()))
                reply->add_uniqueaudittrail()->set_uuid(id);
        reply->mutable_status()->set_successfull(true);
        return true;
    }
    bool GetASpecificAuditTrail(const common::UniqueID& request,
                                proto::korvane::ds::audittrail::AuditTrailResponse* reply) override {
        ++reads;
        if (unanswered) return false;
        const auto it = stored.find(request.uuid());
        // An entry that is missing or marked unreadable fails the call itself, with no status set,
        // unlike an unknown user, who gets an answered refusal.
        if (it == stored.end() || unreadableEntries.count(request.uuid())) return false;
        *reply->mutable_audittrail() = it->second;
        reply->mutable_status()->set_successfull(true);
        return true;
    }
};

}  // namespace fakes
