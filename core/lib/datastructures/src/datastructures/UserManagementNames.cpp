/*
 * Converts policy types and authentication event types to their stored texts and back. Each
 * enumeration has one table that serves both directions, so a new value needs a single row. The
 * two lookups scan a table from the top and compare exactly, case included. When nothing matches
 * they answer with the first row, so the row for unknown must stay first.
 */
#include "datastructures/UserManagementNames.h"

#include "constants/AuthLogNames.h"

#include <algorithm>
#include <vector>

namespace korvane::datastructures {

namespace um = proto::korvane::ds::usermanagement;

namespace {

template <typename Enum>
struct NameRow {
    Enum value;
    // A reference, not a copy: the string it names must live as long as the table, hence static
    // storage.
    const std::string& name;
};

// Built on first use, after the name constants of other translation units exist; the first
// row answers every value or name the table does not hold.
const std::vector<NameRow<um::PolicyType>>& policyNames() {
    // Static because the first row refers to it; a plain local would leave that reference dangling
    // after the first call.
    static const std::string unknown = "UnknownPolicy";
    static const std::vector<NameRow<um::PolicyType>> table{
        {um::kUnknownPolicy, unknown},
        {um::kRegistrationRulesPolicy, constants::POLICY_NAME_REGISTRATION_RULES},
        {um::kLocalPasswordRulesPolicy, constants::POLICY_NAME_LOCAL_PASSWORD_RULES},
    };
    return table;
}

const std::vector<NameRow<um::AuthEventType>>& authEventNames() {
    static const std::vector<NameRow<um::AuthEventType>> table{
        {um::kUnknown, constants::AUTH_EVENT_NAME_UNKNOWN},
        {um::kLoginSuccess, constants::AUTH_EVENT_NAME_LOGIN_SUCCESS},
        {um::kLoginFailure, constants::AUTH_EVENT_NAME_LOGIN_FAILURE},
        {um::kLogoutSuccess, constants::AUTH_EVENT_NAME_LOGOUT_SUCCESS},
        {um::kLogoutFailure, constants::AUTH_EVENT_NAME_LOGOUT_FAILURE},
        {um::kPasswordChange, constants::AUTH_EVENT_NAME_PASSWORD_CHANGE},
        {um::kPasswordReset, constants::AUTH_EVENT_NAME_PASSWORD_RESET},
    };
    return table;
}

template <typename Enum>
std::string nameOf(const std::vector<NameRow<Enum>>& table, int value) {
    const auto row = std::find_if(table.begin(), table.end(), [value](const auto& r) { return r.value == value; });
    return row == table.end() ? table.front().name : row->name;
}

template <typename Enum>
Enum valueOf(const std::vector<NameRow<Enum>>& table, const std::string& name) {
    const auto row = std::find_if(table.begin(), table.end(), [&name](const auto& r) { return name == r.name; });
    return row == table.end() ? table.front().value : row->value;
}

}  // namespace

std::string policyTypeName(um::PolicyType type) { return nameOf(policyNames(), type); }

um::PolicyType policyTypeFromName(const std::string& name) { return valueOf(policyNames(), name); }

// Takes an int so that numbers outside the enumeration can be passed: 7 matches no row and gets
// the first row's name.
std::string AuthEventTypeToString(int type) { return nameOf(authEventNames(), type); }

um::AuthEventType AuthEventTypeFromString(const std::string& name) { return valueOf(authEventNames(), name); }

}  // namespace korvane::datastructures
