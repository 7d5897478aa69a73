/*
 * Converts network share settings between their entered, stored and mounted forms, looks a share
 * up by name and strips its password.
 */
#include "datastructures/NetworkShareNaming.h"

#include <algorithm>

namespace korvane::datastructures {

namespace ns = proto::korvane::system::ns;

std::string shareMountPath(const std::string& shareUuid) {
    std::string name = shareUuid;
    std::replace(name.begin(), name.end(), '-', '_');
    return "/mnt/" + name;
}

std::string shareServerAddress(const ns::NetowkStorageConfig& config) {
    // The path must bring its own leading "/", which normalizeSharePathEntry guarantees.
    return "//" + config.ipaddress() + config.path();
}

ShareAccount splitShareAccount(const std::string& username) {
    const auto slash = username.find('/');
    if (slash == std::string::npos) return {"", username};
    // "corp/a/b" splits into "corp" and "a/b"; later slashes stay in the user name.
    return {username.substr(0, slash), username.substr(slash + 1)};
}

std::string joinShareAccount(const ShareAccount& account) {
    return account.domain.empty() ? account.user : account.domain + "/" + account.user;
}

std::string normalizeSharePathEntry(const std::string& path) {
    std::string result = path;
    // An entry starting with two backslashes gets no extra "/", because the loop below turns that
    // pair into one.
    if (result.rfind('/', 0) != 0 && result.rfind("\\\\", 0) != 0) result.insert(0, "/");
    // Single backslashes stay: \\srv\dir becomes /srv\dir.
    for (std::size_t at = result.find("\\\\"); at != std::string::npos; at = result.find("\\\\", at + 1))
        result.replace(at, 2, "/");
    return result;
}

std::optional<ns::NetowkStorageInfo> findShareByConnectionName(const ns::ListReply& list,
                                                               const std::string& connectionName) {
    const auto& shares = list.netowrkstorageinfo();
    const auto match = std::find_if(shares.begin(), shares.end(), [&](const ns::NetowkStorageInfo& share) {
        return share.config().connectionname() == connectionName;
    });
    if (match == shares.end()) return std::nullopt;
    return *match;
}

ns::NetowkStorageInfo withoutPassword(ns::NetowkStorageInfo info) {
    // Both presence checks come first because the mutable accessors would create an empty config
    // or credential in a share that had none.
    if (info.has_config() && info.config().has_credential())
        info.mutable_config()->mutable_credential()->clear_password();
    return info;
}

}  // namespace korvane::datastructures
