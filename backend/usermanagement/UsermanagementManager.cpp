// The manager itself, its shared helpers and the administration of users, roles and policies.
#include "usermanagement/UsermanagementManager.h"

#include <QUuid>

#include "constants/NameLimits.h"
#include "constants/UserManagementDefaults.h"
#include "datastructures/UserManagementNames.h"
#include "logging/Logger.h"
#include "usermanagement/ManagerStatus.h"
#include "usermanagement/PasswordRules.h"
#include "dblayer/PolicyMessages.h"

namespace korvane::usermanagement {

namespace {
// QUuid::toString writes the id with braces and in lower case. Stored ids may be spelled
// differently, which is why ids are compared through sameId and not as text.
std::string freshId() { return QUuid::createUuid().toString().toStdString(); }

// Compares the parsed ids, so braces and letter case make no difference. Two texts that are not
// ids both parse to the null id and so count as equal; a caller for whom that matters has to test
// for null as well, as checkPermissionsStored does.
bool sameId(const std::string& a, const std::string& b) {
    return QUuid::fromString(QString::fromStdString(a)) == QUuid::fromString(QString::fromStdString(b));
}

// Refuses a name longer than the backend stores, unless it is the stored one kept.
void requireStorableName(const std::string& field, const std::string& name, const std::string& stored = {}) {
    // An empty text from nameTooLong means the name is accepted. Any other text travels in the
    // exception as the message of the refusal.
    if (auto refusal = constants::nameTooLong(field, name, stored); !refusal.empty())
        throw RefusedInput{std::move(refusal)};
}

// Marks a read-through reply failed with kErrorDb when the layer could not answer.
void markIfFailed(RequestStatus* status) {
    if (!status->successfull()) setErrorDbStatus(status);
}
}  // namespace

// An empty clock falls back to the system clock, and a missing setting is replaced by
// UnreadableUserManagementSetting, so actingUser always gets an object. The initializer of
// actingUser reads the members database, clock and failureClock, since the parameters have been
// moved from by then. Members are initialized in the order of their declaration, so these three
// have to stay declared before actingUser.
UsermanagementManager::UsermanagementManager(std::shared_ptr<UserManagementDatabaseInterface> d,
                                             std::shared_ptr<projectconfig::BaseUsermanagementConfig> c,
                                             std::shared_ptr<UserManagementSetting> setting, Clock k,
                                             FailureClock::SteadyClock steady)
    : database(std::move(d)),
      configuration(std::move(c)),
      clock(k ? std::move(k) : Clock([] { return std::chrono::system_clock::now(); })),
      failureClock(std::make_shared<FailureClock>(std::move(steady))),
      actingUser(database, setting ? std::move(setting) : std::make_shared<UnreadableUserManagementSetting>(), clock,
                 failureClock) {}

std::string UsermanagementManager::now() const { return formatTimestamp(clock()); }

// Refuses by throwing the bare status code. The methods here call it with the mutex held and
// before their write, so the check and the change it permits lie under one lock.
void UsermanagementManager::requireActingUser(const std::string& actingUserUuid, const std::string& permission) const {
    const auto code = actingUser.check(actingUserUuid, permission);
    if (code != um::kOk) throw code;
}

// Returns nothing both when the read fails and when the reply holds a message of another type,
// because UnpackTo is false on a type mismatch. The caller cannot tell the two apart.
std::optional<um::LocalPasswordRulesPolicy> UsermanagementManager::localPasswordRules() {
    common::GenericResponse reply;
    database->GetLocalPasswordRules(&reply);
    um::LocalPasswordRulesPolicy rules;
    if (!reply.status().successfull() || !reply.data().UnpackTo(&rules)) return std::nullopt;
    return rules;
}

// An unreadable rule set is checked against the default rules.
void UsermanagementManager::requireValidNewPassword(const std::string& password) {
    // An empty password is refused before any rules are read, whatever they would allow.
    if (password.empty()) throw um::kInvalidInput;
    auto rules = localPasswordRules();
    if (!rules) {
        // The default policies are of mixed types, and UnpackTo picks out the password rules among
        // them. The loop does not stop at a match, so with two such entries the later one would
        // count.
        for (const auto& policy : configuration->getDefaultPolicies().policies()) {
            um::LocalPasswordRulesPolicy defaults;
            if (policy.policy().UnpackTo(&defaults)) rules = defaults;
        }
    }
    if (rules && !meetsPasswordRules(password, *rules)) throw um::kPasswordIsNotValid;
}

// No result means that the request carries no password field, which updateUser takes as the order
// to keep the stored password. A field that is present but empty is something else: it is refused
// with kInvalidInput.
std::optional<PasswordCredentials> UsermanagementManager::newCredentials(const um::User& request) {
    if (!request.has_password_plantext()) return std::nullopt;
    requireValidNewPassword(request.password_plantext());
    return hashPassword(request.password_plantext());
}

namespace {
// Turns the number of stored versions into the number of the next one: with 3 versions stored the
// result is "4". A missing count means that the database could not answer, and throwing then keeps
// a made-up number out of the history.
std::string nextVersionNumber(const std::optional<long>& count) {
    if (!count) throw um::kErrorDb;
    return std::to_string(*count + 1);
}
}  // namespace

// The result holds only as long as no other version of the item is written in between, so the
// count and the write that uses it belong under the same hold of the mutex.
std::string UsermanagementManager::nextUserVersionNumber(const std::string& itemUuid) {
    return nextVersionNumber(database->GetNumberOfVersionsOfUser(itemUuid));
}

std::string UsermanagementManager::nextRoleVersionNumber(const std::string& itemUuid) {
    return nextVersionNumber(database->GetNumberOfVersionsOfRole(itemUuid));
}

std::string UsermanagementManager::nextPolicyVersionNumber(const std::string& itemUuid) {
    return nextVersionNumber(database->GetNumberOfVersionsOfPolicy(itemUuid));
}

// Adds to the checks for an update what only a new user needs: storable names without an exemption
// for a stored one, and a password.
void UsermanagementManager::checkUserForCreation(const um::User& user) {
    checkUserForUpdate(user);
    requireStorableName("header.name", user.header().name());
    requireStorableName("fullname", user.fullname());
    // CreateUser reads the result of newCredentials without testing it and relies on this line: a
    // password that is not empty is also present, so newCredentials returns a value or throws.
    if (user.password_plantext().empty()) throw um::kInvalidInput;
}

// Only the item id of the role is required. The version id may be left empty, and
// resolveRoleVersion fills it in later.
void UsermanagementManager::checkUserForUpdate(const um::User& user) {
    if (user.role_uuid().itemuuid().empty() || user.header().name().empty()) throw um::kInvalidInput;
}

// The stored names are passed along so that a user whose name is already too long can still be
// edited. The full name may change within the limit, the user name may not change at all. The
// length is checked first, so a new name that is also too long is refused for its length.
void UsermanagementManager::requireStorableNames(const um::User& user, const um::User& stored) {
    requireStorableName("header.name", user.header().name(), stored.header().name());
    requireStorableName("fullname", user.fullname(), stored.fullname());
    // The comparison is exact, so even a change from "anna" to "Anna" is refused.
    if (user.header().name() != stored.header().name()) throw RefusedInput{"User name cannot be changed"};
}

// Pins the user to the role's current version when the request names only the role. A version
// given in the request is kept as it is. The user is changed in place, so callers pass their
// working copy and not the request.
void UsermanagementManager::resolveRoleVersion(um::User& user) {
    if (!user.role_uuid().versionuuid().empty()) return;
    std::string version;
    if (!database->GetCurrentVersionIdOfRole(user.role_uuid().itemuuid(), version)) throw um::kErrorDb;
    user.mutable_role_uuid()->set_versionuuid(version);
}

namespace {
// The first entry of that name, byte for byte.
std::optional<ItemSummary> firstNamed(const std::vector<common::ItemCompactWithVersions>& items,
                                      const std::string& name) {
    for (const auto& entry : items) {
        const auto& item = entry.item();
        if (item.name() == name) {
            // Inactive entries are returned too, with their flag. CreateUser and CreateRole need
            // them: an active namesake refuses the name, an inactive one is revived.
            return ItemSummary{item.item_uuid(), item.current_version().item_version_uuid(), item.name(),
                               item.current_version().is_active()};
        }
    }
    return std::nullopt;
}
}  // namespace

// No result means that the list was read and the name is not in it. A failed read throws instead,
// so it cannot be mistaken for a free name.
std::optional<ItemSummary> UsermanagementManager::findUserByName(const std::string& name) {
    std::vector<common::ItemCompactWithVersions> users;
    if (!database->GetUserItemsWithVersions(users, false)) throw um::kErrorDb;
    return firstNamed(users, name);
}

std::optional<ItemSummary> UsermanagementManager::findRoleByName(const std::string& name) {
    std::vector<common::ItemCompactWithVersions> roles;
    if (!database->GetRoleItemsWithVersions(roles, false)) throw um::kErrorDb;
    return firstNamed(roles, name);
}

// Returns nothing when the read fails or the reply is not a user. The reply belongs to the caller,
// who can still look at its status afterwards.
std::optional<um::User> UsermanagementManager::fetchUser(const std::string& itemUuid, common::GenericResponse& reply) {
    common::UniqueID id;
    id.set_uuid(itemUuid);
    database->GetASpecificUser(id, &reply);
    um::User user;
    if (!reply.status().successfull() || !reply.data().UnpackTo(&user)) return std::nullopt;
    return user;
}

// Gives an empty name when the role cannot be read, instead of throwing. UpdateRole compares names
// only when this result is not empty.
std::string UsermanagementManager::storedRoleName(const std::string& itemUuid) {
    common::UniqueID id;
    id.set_uuid(itemUuid);
    common::GenericResponse reply;
    database->GetASpecificRole(id, &reply);
    um::Role role;
    if (!reply.status().successfull() || !reply.data().UnpackTo(&role)) return {};
    return role.header().name();
}

// Throws kErrorDb when the stored permissions cannot be read and kInvalidPermission at the first
// wanted one that is not among them. A role without permissions passes, but the list still has to
// be readable.
void UsermanagementManager::checkPermissionsStored(const um::Role& role) {
    common::GenericResponse reply;
    database->GetAllPermissions(&reply);
    um::PermissionList stored;
    if (!reply.status().successfull() || !reply.data().UnpackTo(&stored)) throw um::kErrorDb;
    for (const auto& wanted : role.permissions()) {
        const bool known = std::any_of(stored.permissions().begin(), stored.permissions().end(),
                                       [&](const um::Permission& p) { return sameId(p.uuid(), wanted.uuid()); });
        // The null test is needed besides the search, because sameId takes two unreadable ids for
        // equal and could otherwise match a malformed wanted id with a malformed stored one.
        if (!known || QUuid::fromString(QString::fromStdString(wanted.uuid())).isNull()) throw um::kInvalidPermission;
    }
}

// Reports a failure through the result and does not throw. CreateUser and updateUser call it after
// their write has succeeded and ignore the result, so a lost event does not turn a stored user
// into a failed request.
bool UsermanagementManager::recordEvent(const ResolvedUser& user, um::AuthEventType type, const std::string& details) {
    common::ItemVersionUuidPair pair;
    pair.set_itemuuid(user.itemUuid);
    pair.set_versionuuid(user.versionUuid);
    um::AuthEvent event;
    event.set_type(type);
    event.set_ts(now());
    event.set_details(details);
    RequestStatus status;
    database->AddAuthEvent(pair, event, &status);
    return status.successfull();
}

// ---- users

void UsermanagementManager::GetAllUsers(const Empty&, common::UniqueIDListResponse* response) {
    // The writing methods hold the same mutex from their first database read under it to their
    // last write, so a read through this manager does not fall between those steps.
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetAllUsers(response);
    markIfFailed(response->mutable_status());
}

void UsermanagementManager::GetASpecificUser(const common::UniqueID& request, common::GenericResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetASpecificUser(request, response);
    markIfFailed(response->mutable_status());
}

void UsermanagementManager::GetIdsOfSpecificUserByUserName(const um::UserCredentials& request,
                                                           common::GenericResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    um::StatusCode code = um::kOk;
    // When no user is found, resolveUser gives the reason in code, which is passed on as the
    // status.
    const auto user = resolveUser(request.username(), code);
    if (!user) return setExtendedStatus(response->mutable_status(), code);
    common::ItemVersionUuidPair pair;
    pair.set_itemuuid(user->itemUuid);
    pair.set_versionuuid(user->versionUuid);
    response->mutable_data()->PackFrom(pair);
    response->mutable_status()->set_successfull(true);
}

void UsermanagementManager::GetAllVersionsOfASpecificUser(const common::UniqueID& request,
                                                          common::UniqueIDListResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetAllVersionsOfASpecificUser(request, response);
    markIfFailed(response->mutable_status());
}

void UsermanagementManager::GetASpecificVersionOfASpecificUser(const common::ItemVersionUuidPair& request,
                                                               common::GenericResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetASpecificVersionOfASpecificUser(request, response);
    markIfFailed(response->mutable_status());
}

// Creates a user or revives an inactive one of the same name. The revived user keeps its item id,
// creator and creation time and gets a new version; everything else comes from the request. An
// active namesake refuses the request. The mutex is held from the search for the name to the
// write, so two requests through this manager cannot both find the name free.
void UsermanagementManager::CreateUser(const um::User& request, common::CreateUpateResponse* response) {
    runGuarded(response->mutable_status(), [&] {
        checkUserForCreation(request);
        // The password is checked and hashed before the mutex is taken, so other requests do not
        // wait for the hashing.
        const auto credentials = newCredentials(request);
        std::lock_guard<std::recursive_mutex> lock(mutex);
        requireActingUser(request.header().editedbyuseruuid(), constants::PERMISSION_USER_MANAGEMENT_NAME);
        const auto namesake = findUserByName(request.header().name());
        um::User user = request;
        // The role is resolved first, so that an unknown role answers kErrorDb also for a taken name.
        resolveRoleVersion(user);
        if (namesake && namesake->active) throw RefusedInput{"User name already exists", um::kUsernameAlreadyExists};
        const std::string stamp = now();
        auto& header = *user.mutable_header();
        // Both paths below write a new version and need a fresh version id. The item id is set in
        // each path, because a revived user keeps the old one.
        header.set_itemversionuuid(freshId());
        header.set_editedatts(stamp);
        user.set_is_active(true);
        // The plain password is removed from the copy before it goes to the database layer, which
        // receives only the hash and the salt.
        user.clear_password_plantext();
        user.set_password_hash(credentials->hash);
        user.set_password_salt(credentials->salt);
        if (namesake) {
            common::GenericResponse stored;
            const auto storedUser = fetchUser(namesake->itemUuid, stored);
            if (!storedUser) throw um::kErrorDb;
            header.set_itemuuid(storedUser->header().itemuuid());
            // The numbering goes on from the old user: if it had 2 versions, the revived one is
            // written as "3".
            header.set_version(nextUserVersionNumber(namesake->itemUuid));
            header.set_createdbyuseruuid(storedUser->header().createdbyuseruuid());
            header.set_createdatts(storedUser->header().createdatts());
            database->UpdateUser(user, response);
        } else {
            header.set_itemuuid(freshId());
            header.set_createdatts(stamp);
            header.set_version("1");
            database->CreateUser(user, response);
        }
        if (!response->status().successfull()) throw um::kErrorDb;
        // The event is recorded only after the write has succeeded, and for the ids in the
        // database's answer, so it refers to the version that was stored.
        recordEvent({response->itemversionuuidpair().itemuuid(), response->itemversionuuidpair().versionuuid()},
                    um::kPasswordChange, "");
    });
}

// Checks the request, its password and the acting user, then leaves the change itself to
// updateUser.
void UsermanagementManager::UpdateUser(const um::User& request, common::CreateUpateResponse* response) {
    runGuarded(response->mutable_status(), [&] {
        checkUserForUpdate(request);
        if (request.header().itemuuid().empty()) throw um::kInvalidInput;
        const auto credentials = newCredentials(request);
        std::lock_guard<std::recursive_mutex> lock(mutex);
        requireActingUser(request.header().editedbyuseruuid(), constants::PERMISSION_USER_MANAGEMENT_NAME);
        updateUser(request, response, credentials);
    });
}

// Writes the next version of an existing user. It does not check the acting user or the password
// rules; both have to be done by the caller. Credentials that are given replace the stored ones,
// none given means that the stored ones are kept.
void UsermanagementManager::updateUser(const um::User& request, common::CreateUpateResponse* response,
                                       const std::optional<PasswordCredentials>& credentials) {
    // UpdateUser already holds the mutex when it calls this method. The second lock by the same
    // thread works only because the mutex is recursive.
    std::lock_guard<std::recursive_mutex> lock(mutex);
    common::GenericResponse storedReply;
    const auto stored = fetchUser(request.header().itemuuid(), storedReply);
    if (!stored) throw um::kErrorDb;
    requireStorableNames(request, *stored);
    um::User user = request;
    resolveRoleVersion(user);
    // Hash and salt are replaced together, since a hash can be verified only with the salt it was
    // made with. Without a new password the stored pair is carried into the new version, and a
    // failure there ends the update before anything is written.
    if (credentials) {
        user.set_password_hash(credentials->hash);
        user.set_password_salt(credentials->salt);
    } else if (!carryStoredCredentials(*database, user)) {
        throw um::kErrorDb;
    }
    user.clear_password_plantext();
    auto& header = *user.mutable_header();
    header.set_version(nextUserVersionNumber(header.itemuuid()));
    header.set_itemversionuuid(freshId());
    header.set_editedatts(now());
    database->UpdateUser(user, response);
    if (!response->status().successfull()) throw um::kErrorDb;
    const ResolvedUser written{response->itemversionuuidpair().itemuuid(), response->itemversionuuidpair().versionuuid()};
    // An administrator's unblock ends the failed log-ins that blocked the user: they count anew.
    if (stored->is_blocked() && !user.is_blocked()) recordEvent(written, um::kPasswordReset, "");
    // This condition is independent of the one above. An update that unblocks a user, leaves it
    // unlocked and has has_to_change_password set records both events, the reset first and the
    // password change second.
    if (user.has_to_change_password() && !user.is_blocked() && !user.is_locked()) {
        recordEvent(written, um::kPasswordChange, "");
    }
}

void UsermanagementManager::DeleteUser(const common::UniqueID& request, RequestStatus* response) {
    runGuarded(response, [&] {
        if (request.uuid().empty()) throw um::kInvalidInput;
        std::lock_guard<std::recursive_mutex> lock(mutex);
        common::GenericResponse stored;
        database->GetASpecificUser(request, &stored);
        // The status of the failed read is copied into the response before the throw, since it
        // would otherwise be lost with the local reply.
        if (!stored.status().successfull()) {
            *response = stored.status();
            throw um::kErrorDb;
        }
        um::User user;
        // The database did answer here, but not with a user, hence kError and not kErrorDb.
        if (!stored.data().UnpackTo(&user)) throw um::kError;
        // Predefined users and the default user cannot be deleted. The decision rests on the
        // stored record and not on the request, and sameId recognizes the default user however its
        // id is spelled.
        if (user.is_predefined() || sameId(user.header().itemuuid(), constants::DEFAULT_USER_ID)) {
            throw um::kInvalidInput;
        }
        database->DeleteUser(request, response);
        if (!response->successfull()) throw um::kErrorDb;
    });
}

// ---- roles

void UsermanagementManager::GetAllRoles(const Empty&, common::UniqueIDListResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetAllRoles(response);
    markIfFailed(response->mutable_status());
}

void UsermanagementManager::GetASpecificRole(const common::UniqueID& request, common::GenericResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetASpecificRole(request, response);
    markIfFailed(response->mutable_status());
}

void UsermanagementManager::GetAllVersionsOfASpecificRole(const common::UniqueID& request,
                                                          common::UniqueIDListResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetAllVersionsOfASpecificRole(request, response);
    markIfFailed(response->mutable_status());
}

void UsermanagementManager::GetASpecificVersionOfASpecificRole(const common::ItemVersionUuidPair& request,
                                                               common::GenericResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetASpecificVersionOfASpecificRole(request, response);
    markIfFailed(response->mutable_status());
}

// Works like CreateUser: an active role of that name refuses the request, an inactive one is
// revived as a new version, and otherwise a new role starts at version "1". A revived role gets
// its stored permissions back, and those in the request are dropped.
void UsermanagementManager::CreateRole(const um::Role& request, common::CreateUpateResponse* response) {
    runGuarded(response->mutable_status(), [&] {
        if (request.header().name().empty()) throw um::kInvalidInput;
        requireStorableName("header.name", request.header().name());
        std::lock_guard<std::recursive_mutex> lock(mutex);
        requireActingUser(request.header().editedbyuseruuid(), constants::PERMISSION_USER_MANAGEMENT_NAME);
        const auto namesake = findRoleByName(request.header().name());
        if (namesake && namesake->active) throw RefusedInput{"Role name already exists", um::kRoleNameAlreadyExists};
        um::Role role = request;
        const std::string stamp = now();
        auto& header = *role.mutable_header();
        header.set_itemversionuuid(freshId());
        header.set_editedatts(stamp);
        role.set_is_active(true);
        if (namesake) {
            common::UniqueID id;
            id.set_uuid(namesake->itemUuid);
            common::GenericResponse stored;
            database->GetASpecificRole(id, &stored);
            um::Role storedRole;
            if (!stored.status().successfull() || !stored.data().UnpackTo(&storedRole)) throw um::kErrorDb;
            header.set_itemuuid(storedRole.header().itemuuid());
            header.set_version(nextRoleVersionNumber(namesake->itemUuid));
            header.set_createdbyuseruuid(storedRole.header().createdbyuseruuid());
            header.set_createdatts(storedRole.header().createdatts());
            *role.mutable_permissions() = storedRole.permissions();
            database->UpdateRole(role, response);
        } else {
            // The permissions are checked only on this path, because a revived role does not take
            // any from the request.
            checkPermissionsStored(role);
            header.set_itemuuid(freshId());
            header.set_createdatts(stamp);
            header.set_version("1");
            database->CreateRole(role, response);
        }
        if (!response->status().successfull()) throw um::kErrorDb;
    });
}

// Writes a new version of the role together with new versions of the users who hold it. Users
// refer to a role by item and version id, so without the second part they would go on pointing to
// the old version.
void UsermanagementManager::UpdateRole(const um::Role& request, common::CreateUpateResponse* response) {
    runGuarded(response->mutable_status(), [&] {
        if (request.header().name().empty() || request.header().itemuuid().empty()) throw um::kInvalidInput;
        std::lock_guard<std::recursive_mutex> lock(mutex);
        requireActingUser(request.header().editedbyuseruuid(), constants::PERMISSION_USER_MANAGEMENT_NAME);
        // The role's name is the one it was created with.
        const std::string storedName = storedRoleName(request.header().itemuuid());
        requireStorableName("header.name", request.header().name(), storedName);
        if (!storedName.empty() && storedName != request.header().name())
            throw RefusedInput{"Role name cannot be changed"};
        checkPermissionsStored(request);
        um::Role role = request;
        // One time stamp serves the role and all users moved with it, so the versions written by
        // one change can be recognized as belonging together.
        const std::string stamp = now();
        auto& header = *role.mutable_header();
        header.set_version(nextRoleVersionNumber(header.itemuuid()));
        header.set_itemversionuuid(freshId());
        header.set_editedatts(stamp);
        // The role's new version id must be set before this call, because the users are pointed to
        // it. Role and users then go to the database in a single call.
        std::vector<um::User> users = usersMovedTo(header.itemuuid(), header.itemversionuuid(), stamp);
        database->UpdateRoleAndUsers(role, users, response);
        if (!response->status().successfull()) throw um::kErrorDb;
    });
}

// Builds the new user versions in memory and writes nothing; that is left to the caller. It reads
// every user one by one, so its cost grows with the number of users and not with the number who
// hold the role.
std::vector<um::User> UsermanagementManager::usersMovedTo(const std::string& roleItemUuid,
                                                         const std::string& roleVersionUuid, const std::string& stamp) {
    common::UniqueIDListResponse all;
    database->GetAllUsers(&all);
    if (!all.status().successfull()) throw um::kErrorDb;
    std::vector<um::User> moved;
    for (const auto& id : all.uuids()) {
        common::GenericResponse reply;
        auto user = fetchUser(id, reply);
        if (!user || !sameId(user->role_uuid().itemuuid(), roleItemUuid)) continue;
        // A user who already points to the wanted version needs no new one.
        if (sameId(user->role_uuid().versionuuid(), roleVersionUuid)) continue;
        user->mutable_role_uuid()->set_versionuuid(roleVersionUuid);
        auto& header = *user->mutable_header();
        // Each user is numbered by its own history: in the same change a user with 4 versions gets
        // "5" and one with a single version gets "2".
        header.set_version(nextUserVersionNumber(header.itemuuid()));
        header.set_itemversionuuid(freshId());
        header.set_editedatts(stamp);
        // The new version takes over the stored hash and salt, so moving a user leaves the
        // password as it was. A failure for one user ends the whole change before the caller has
        // written anything.
        if (!carryStoredCredentials(*database, *user)) throw um::kErrorDb;
        moved.push_back(*user);
    }
    return moved;
}

// Writes the stored role again as a new, inactive version. Only the item id and the editor are
// taken from the request, so differing permissions or names in it have no effect.
void UsermanagementManager::DeactivateRole(const um::Role& request, RequestStatus* response) {
    runGuarded(response, [&] {
        if (request.header().name().empty() || request.header().itemuuid().empty()) throw um::kErrorDb;
        std::lock_guard<std::recursive_mutex> lock(mutex);
        requireActingUser(request.header().editedbyuseruuid(), constants::PERMISSION_USER_MANAGEMENT_NAME);
        common::UniqueID id;
        id.set_uuid(request.header().itemuuid());
        common::GenericResponse stored;
        database->GetASpecificRole(id, &stored);
        um::Role role;
        if (!stored.status().successfull() || !stored.data().UnpackTo(&role)) throw um::kErrorDb;
        auto& header = *role.mutable_header();
        header.set_version(nextRoleVersionNumber(header.itemuuid()));
        header.set_itemversionuuid(freshId());
        header.set_editedatts(now());
        header.set_editedbyuseruuid(request.header().editedbyuseruuid());
        // The role is kept and only marked inactive, which lets CreateRole find it by name later
        // and revive it.
        role.set_is_active(false);
        // UpdateRole answers with a CreateUpateResponse, while this method returns only a status,
        // so the answer goes into a local and its status is copied out.
        common::CreateUpateResponse scratch;
        database->UpdateRole(role, &scratch);
        *response = scratch.status();
        if (!response->successfull()) throw um::kErrorDb;
    });
}

// ---- policies and permissions

void UsermanagementManager::GetAllPolicies(const Empty&, common::UniqueIDListResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetAllPolicies(response);
    markIfFailed(response->mutable_status());
}

void UsermanagementManager::GetASpeceficPolicy(const common::UniqueID& request, common::GenericResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetASpeceficPolicy(request, response);
    markIfFailed(response->mutable_status());
}

void UsermanagementManager::GetAllVersionsOfASpecificPolicy(const common::UniqueID& request,
                                                            common::UniqueIDListResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetAllVersionsOfASpecificPolicy(request, response);
    markIfFailed(response->mutable_status());
}

void UsermanagementManager::GetASpecificVersionOfASpecificPolicy(const common::ItemVersionUuidPair& request,
                                                                 common::GenericResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetASpecificVersionOfASpecificPolicy(request, response);
    markIfFailed(response->mutable_status());
}

// Replaces the content of a policy but keeps its identity: type, item id, name, creator and
// creation time stay as stored, whatever the request says.
void UsermanagementManager::UpdatePolicy(const um::Policy& request, common::CreateUpateResponse* response) {
    runGuarded(response->mutable_status(), [&] {
        auto message = unpackPolicy(request);
        if (!message) throw um::kInvalidInput;
        // The header is a reference into the unpacked message, not a copy. Setting its fields
        // changes the message but not the request, so the message has to be packed again before it
        // is written.
        auto& header = *policyHeader(*message);
        std::lock_guard<std::recursive_mutex> lock(mutex);
        requireActingUser(header.editedbyuseruuid(), constants::PERMISSION_USER_MANAGEMENT_NAME);
        common::UniqueID id;
        id.set_uuid(header.itemuuid());
        common::GenericResponse stored;
        database->GetASpeceficPolicy(id, &stored);
        um::Policy storedPolicy;
        if (!stored.status().successfull() || !stored.data().UnpackTo(&storedPolicy)) throw um::kErrorDb;
        // A policy cannot be turned into one of another type by sending a different message under
        // its id.
        if (storedPolicy.type() != request.type()) throw um::kInvalidInput;
        const auto storedMessage = unpackPolicy(storedPolicy);
        if (!storedMessage) throw um::kErrorDb;
        const auto& storedHeader = *policyHeader(*storedMessage);
        header.set_itemuuid(storedHeader.itemuuid());
        header.set_name(storedHeader.name());
        header.set_createdbyuseruuid(storedHeader.createdbyuseruuid());
        header.set_createdatts(storedHeader.createdatts());
        // Comes after the item id was taken from the stored header, so the versions counted are
        // those of the stored policy.
        header.set_version(nextPolicyVersionNumber(header.itemuuid()));
        header.set_itemversionuuid(freshId());
        header.set_editedatts(now());
        um::Policy policy = request;
        // Has to follow the last change to the header, because packing serializes the message as
        // it is at that moment. Packed earlier, the policy would carry the header fields of the
        // request.
        policy.mutable_policy()->PackFrom(*message);
        database->UpdatePolicy(policy, response);
        if (!response->status().successfull()) throw um::kErrorDb;
    });
}

void UsermanagementManager::GetRegistrationRulesPolicy(const Empty&, common::GenericResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetRegistrationRulesPolicy(response);
    markIfFailed(response->mutable_status());
}

void UsermanagementManager::GetLocalPasswordRules(const Empty&, common::GenericResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetLocalPasswordRules(response);
    markIfFailed(response->mutable_status());
}

void UsermanagementManager::GetAllPermissions(const Empty&, common::GenericResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetAllPermissions(response);
    markIfFailed(response->mutable_status());
}

void UsermanagementManager::GetPermissionHierarchy(const Empty&, common::GenericResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // The groups come from the configuration and not from the database, so there is no failed
    // status to mark and the reply is set to successful directly.
    response->mutable_data()->PackFrom(configuration->getPermissionGroups());
    response->mutable_status()->set_successfull(true);
}

void UsermanagementManager::GetAllPermisionsOfASpecificUser(const common::UniqueID& request,
                                                            common::GenericResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    database->GetAllPermisionsOfASpecificUser(request, response);
    markIfFailed(response->mutable_status());
}

}  // namespace korvane::usermanagement
