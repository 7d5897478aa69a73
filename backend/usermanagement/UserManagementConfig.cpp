/*
 * Builds the rows a new database starts with: permission groups, roles, the default user and two
 * policies. The tables below refer to permissions by number, and fillDefaults turns the numbers
 * into messages, first for the groups, then for the roles, then the user, who needs the first
 * role. The constructor does all of this except the user's password hash, which the first call of
 * getDefaultUsers adds under a once flag. The other getters return what the constructor filled.
 */
#include "usermanagement/UserManagementConfig.h"

#include "constants/UserManagementDefaults.h"
#include "usermanagement/PasswordHash.h"

#include <array>

namespace korvane::tessaro::projectconfig {

namespace {

namespace um = proto::korvane::ds::usermanagement;
namespace c = korvane::constants;

struct DefaultPermission {
    std::string id;
    std::string name;
};

// The fourteen permissions, numbered 1 to 14 in the tables below; built at first use, after
// the constants it names.
const std::array<DefaultPermission, 14>& permissions() {
    // The position is the permission's number, so inserting or moving a row changes what the
    // groups and roles below grant. The array size must match the rows: missing ones would become
    // entries with empty id and name.
    static const std::array<DefaultPermission, 14> table{{
    {"{4d58e433-510f-49e2-b450-a3baeee87c07}", "Start Cal"},
    {"{5a9a8621-799c-493d-b47a-cf1a0b117130}", "Cal settings"},
    {"{46231d30-f9a7-4bca-93b1-3547c9abbd2e}", "Buffer / Bufferset"},
    {"{c0bd2549-5ece-4e42-881e-ef1027224a6a}", c::PERMISSION_DATE_TIME_NAME},
    {"{3f181691-f2bd-40da-8da0-db060dfa9af6}", c::PERMISSION_USER_MANAGEMENT_NAME},
    {"{7259b829-bb36-4a39-a8dd-b288eef8989a}", c::PERMISSION_COMMUNICATION_NAME},
    {"{fc2e040c-7822-4fb1-a106-978a2c3997cf}", "Data Im/Export"},
    {c::PERMISSION_DATA_SYSTEM_IMPORT_ID, c::PERMISSION_DATA_SYSTEM_IMPORT_NAME},
    {"{9a00ea67-af5f-4536-8edc-f47195469249}", "Service - Reset"},
    {"{93baa37a-5d0b-4bbe-8fb1-5e845541d2f1}", "Service-SW-Update"},
    {"{f877dbd8-2588-4668-a6a2-0d9cd18a7df1}", c::PERMISSION_AUDIT_TRAIL_NAME},
    {"{a6f2ee05-da43-456f-bc17-248ebcecbc3d}", "History"},
    {c::PERMISSION_SENSOR_MANAGER_API_ID, c::PERMISSION_SENSOR_MANAGER_API_NAME},
    {c::PERMISSION_API_LOG_EXPORT_ID, c::PERMISSION_API_LOG_EXPORT_NAME},
}};
    return table;
}

// The members are permission numbers counted from 1, not array indexes.
struct DefaultGroup {
    const char* id;
    const char* name;
    std::vector<int> members;
};

const std::array<DefaultGroup, 4>& groups() {
    // Each of the fourteen numbers stands in exactly one group.
    static const std::array<DefaultGroup, 4> table{{
        {"f7accea8-2e78-49f1-9ea1-2da1af2ddab1", "Method Slider", {1, 2, 3}},
        {"cb54e59c-20e0-4cce-8640-5403f5297232", "System Slider", {4, 5, 6, 7, 8, 9, 10, 11}},
        {"61de42e8-c55a-42bb-93e3-32933c5c3b1f", "Data Slider", {12}},
        {"6f7a8b9c-0d1e-2f3a-4b5c-6d7e8f9a0b1c", "API Management", {13, 14}},
    }};
    return table;
}

// Permissions of each predefined role, in the order of PREDEFINED_ROLES.
const std::array<std::vector<int>, 5>& rolePermissions() {
    // The second role, {11}, holds just the audit trail permission, and the last one holds none.
    // The numbers' order is the order in which the role lists its permissions, so 3 comes after 11
    // in the first role.
    static const std::array<std::vector<int>, 5> table{{
        {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 3, 12, 13, 14},
        {11},
        {1, 2, 6, 7, 8, 9, 10, 11, 3, 12, 13, 14},
        {6, 7, 11, 3, 12},
        {},
    }};
    return table;
}

// Shared by roles, the user and the policies. One creator and one time serve for both creation and
// last edit, as these rows have no earlier version.
void fillHeader(proto::korvane::ds::common::VersionHeader& header, const std::string& itemId,
                const std::string& versionId, const std::string& name, const std::string& time,
                const std::string& creator) {
    header.set_itemuuid(itemId);
    header.set_itemversionuuid(versionId);
    header.set_name(name);
    header.set_version(c::USER_DEFAULTS_VERSION);
    header.set_createdbyuseruuid(creator);
    header.set_editedbyuseruuid(creator);
    header.set_createdatts(time);
    header.set_editedatts(time);
}

}  // namespace

UserManagementConfig::UserManagementConfig(const std::string& defaultUserPassword) { fillDefaults(defaultUserPassword); }

const UserManagementConfig::UserList& UserManagementConfig::getDefaultUsers() const {
    // Concurrent first callers wait here until the hash is set. If hashing throws, the flag stays
    // unset and the next call tries again.
    std::call_once(defaultUserHashed, [this] { hashDefaultUserPassword(); });
    return users;
}

// Const because the getter is; it writes through the mutable users list. Call it only under the
// once flag: a further run would draw a new salt and change rows already handed out by reference.
void UserManagementConfig::hashDefaultUserPassword() const {
    for (auto& user : *users.mutable_users()) {
        const auto credentials = usermanagement::hashPassword(user.password_plantext());
        user.set_password_hash(credentials.hash);
        user.set_password_salt(credentials.salt);
    }
}

// The granted flag belongs to the entry around the permission. Groups keep the whole entry, while
// makeDefaultRole copies the permission alone.
UserManagementConfig::PermissionWithDefaultState UserManagementConfig::makePermission(const std::string& id,
                                                                                    const std::string& name,
                                                                                    bool granted) {
    PermissionWithDefaultState entry;
    entry.mutable_permission()->set_uuid(id);
    entry.mutable_permission()->set_name(name);
    entry.set_is_by_default_granted(granted);
    return entry;
}

UserManagementConfig::Role UserManagementConfig::makeDefaultRole(const std::string& itemId, const std::string& versionId,
                                                                 const std::string& name, const std::string& time,
                                                                 bool predefined,
                                                                 const std::vector<PermissionWithDefaultState>& granted) {
    Role role;
    // The role's own id goes in as its creator; the policies name the default user instead.
    fillHeader(*role.mutable_header(), itemId, versionId, name, time, itemId);
    role.set_is_predefined(predefined);
    role.set_is_active(true);
    for (const auto& entry : granted) *role.add_permissions() = entry.permission();
    return role;
}

UserManagementConfig::User UserManagementConfig::makeDefaultUser(const std::string& itemId, const std::string& versionId,
                                                                 const std::string& name, const std::string& time,
                                                                 bool predefined, const Role& role,
                                                                 const std::string& password) {
    User user;
    fillHeader(*user.mutable_header(), itemId, versionId, name, time, itemId);
    // The reference names a version of the role as well as the role, so the role's header must be
    // filled before this runs.
    user.mutable_role_uuid()->set_itemuuid(role.header().itemuuid());
    user.mutable_role_uuid()->set_versionuuid(role.header().itemversionuuid());
    user.set_is_active(true);
    // Locked and blocked while active: loginStanding tests the active flag first and then blocked,
    // so a log-in with these rows unchanged is refused as kUserBlocked.
    user.set_is_locked(true);
    user.set_is_blocked(true);
    user.set_is_predefined(predefined);
    user.set_has_to_change_password(true);
    user.set_password_plantext(password);
    return user;
}

void UserManagementConfig::fillDefaults(const std::string& defaultUserPassword) {
    // Holds the permissions by index, one below their number; groups and roles copy their entries
    // from here.
    std::vector<PermissionWithDefaultState> all;
    for (const auto& permission : permissions()) all.push_back(makePermission(permission.id, permission.name, true));

    for (const auto& group : groups()) {
        auto& entry = *permissionGroups.add_permission_groups();
        entry.set_uuid(group.id);
        entry.set_name(group.name);
        // Number 1 is index 0. The bounds-checked at() makes a number outside 1 to 14 throw from
        // the constructor instead of reading past the vector.
        for (int number : group.members) *entry.add_permissions() = all.at(number - 1);
    }

    for (std::size_t i = 0; i < rolePermissions().size(); ++i) {
        // Table row and predefined role are matched by index alone, so both lists must keep the
        // same order, and PREDEFINED_ROLES needs at least as many entries as the table has rows.
        const auto& predefined = c::PREDEFINED_ROLES[i];
        std::vector<PermissionWithDefaultState> granted;
        for (int number : rolePermissions()[i]) granted.push_back(all.at(number - 1));
        *roles.add_roles() = makeDefaultRole(predefined.id, predefined.versionId, predefined.name,
                                             c::USER_DEFAULTS_TIMESTAMP, true, granted);
    }

    *users.add_users() = makeDefaultUser(c::DEFAULT_USER_ID, c::DEFAULT_USER_VERSION_ID, c::DEFAULT_USER_NAME,
                                         c::USER_DEFAULTS_TIMESTAMP, true, roles.roles(0), defaultUserPassword);

    // PackFrom serialises the message as it stands, so the fields have to be set before packing;
    // later changes to the local message would not reach the list.
    um::RegistrationRulesPolicy registration;
    fillHeader(*registration.mutable_header(), c::REGISTRATION_RULES_POLICY_ID, c::REGISTRATION_RULES_POLICY_VERSION_ID,
               c::POLICY_NAME_REGISTRATION_RULES, c::USER_DEFAULTS_TIMESTAMP, c::DEFAULT_USER_ID);
    registration.set_auto_logout_on_inactivity(c::REGISTRATION_RULE_OFF);
    registration.set_max_failed_login_attempts(c::REGISTRATION_DEFAULT_MAX_FAILED_LOGINS);
    registration.set_after_max_failed_login_attempts(c::REGISTRATION_DEFAULT_AFTER_MAX_FAILED_LOGINS);
    auto& first = *policies.add_policies();
    // The type tells a reader which message to unpack and must match the one packed below it.
    first.set_type(um::kRegistrationRulesPolicy);
    first.mutable_policy()->PackFrom(registration);

    um::LocalPasswordRulesPolicy password;
    fillHeader(*password.mutable_header(), c::LOCAL_PASSWORD_RULES_POLICY_ID, c::LOCAL_PASSWORD_RULES_POLICY_VERSION_ID,
               c::POLICY_NAME_LOCAL_PASSWORD_RULES, c::USER_DEFAULTS_TIMESTAMP, c::DEFAULT_USER_ID);
    // No character kind is switched on here, so with this policy meetsPasswordRules checks the
    // length alone: 6 to 56 characters.
    password.set_min_length(6);
    password.set_password_validity("90 days");
    // ChangePassword turns this text into the number of password change events whose passwords may
    // not be used again.
    password.set_repetition("5");
    auto& second = *policies.add_policies();
    second.set_type(um::kLocalPasswordRulesPolicy);
    second.mutable_policy()->PackFrom(password);
}

}  // namespace korvane::tessaro::projectconfig
