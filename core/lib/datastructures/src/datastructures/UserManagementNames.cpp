#include "datastructures/UserManagementNames.h"

#include <algorithm>
#include <array>

namespace korvane::datastructures {

namespace um = proto::korvane::ds::usermanagement;

namespace {

template <typename Enum>
struct NameRow {
    Enum value;
    const char* name;
};

constexpr std::array<NameRow<um::PolicyType>, 3> POLICY_NAMES{{
    {um::kUnknownPolicy, "UnknownPolicy"},
    {um::kRegistrationRulesPolicy, "RegistrationRulesPolicy"},
    {um::kLocalPasswordRulesPolicy, "LocalPasswordRulesPolicy"},
}};

constexpr std::array<NameRow<um::AuthEventType>, 7> AUTH_EVENT_NAMES{{
    {um::kUnknown, "Unknown"},
    {um::kLoginSuccess, "LoginSuccess"},
    {um::kLoginFailure, "LoginFailure"},
    {um::kLogoutSuccess, "LogoutSuccess"},
    {um::kLogoutFailure, "LogoutFailure"},
    {um::kPasswordChange, "PasswordChange"},
    {um::kPasswordReset, "PasswordReset"},
}};

template <typename Enum, std::size_t N>
std::string nameOf(const std::array<NameRow<Enum>, N>& table, int value) {
    const auto row = std::find_if(table.begin(), table.end(), [value](const auto& r) { return r.value == value; });
    return row == table.end() ? table.front().name : row->name;
}

template <typename Enum, std::size_t N>
Enum valueOf(const std::array<NameRow<Enum>, N>& table, const std::string& name) {
    const auto row = std::find_if(table.begin(), table.end(), [&name](const auto& r) { return name == r.name; });
    return row == table.end() ? table.front().value : row->value;
}

}  // namespace

std::string policyTypeName(um::PolicyType type) { return nameOf(POLICY_NAMES, type); }

um::PolicyType policyTypeFromName(const std::string& name) { return valueOf(POLICY_NAMES, name); }

std::string authEventName(int type) { return nameOf(AUTH_EVENT_NAMES, type); }

um::AuthEventType authEventFromName(const std::string& name) { return valueOf(AUTH_EVENT_NAMES, name); }

}  // namespace korvane::datastructures
