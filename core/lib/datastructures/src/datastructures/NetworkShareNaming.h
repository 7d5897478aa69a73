#pragma once

#include "korvane_core_system_ns_message.pb.h"

#include <optional>
#include <string>

namespace korvane::datastructures {

// Local directory of a share: "/mnt/" and the identifier with every "-" as "_".
std::string shareMountPath(const std::string& shareUuid);

// Address that is mounted: "//", the server and the path, nothing in between.
std::string shareServerAddress(const proto::korvane::system::ns::NetowkStorageConfig& config);

struct ShareAccount {
    std::string domain;
    std::string user;
};

// Splits a credential's user name at its first "/": domain before, user name after.
ShareAccount splitShareAccount(const std::string& username);

// The user name text rebuilt from a stored account: "domain/user", or the user alone.
std::string joinShareAccount(const ShareAccount& account);

// A path as the touch interface enters it: "/" put in front unless it begins with "/" or
// two backslashes, then every pair of backslashes turned into "/".
std::string normalizeSharePathEntry(const std::string& path);

// The first listed share whose connection name equals the given one exactly.
std::optional<proto::korvane::system::ns::NetowkStorageInfo> findShareByConnectionName(
    const proto::korvane::system::ns::ListReply& list, const std::string& connectionName);

// The share as it may leave the system service: its credential without the password.
proto::korvane::system::ns::NetowkStorageInfo withoutPassword(proto::korvane::system::ns::NetowkStorageInfo info);

}  // namespace korvane::datastructures
