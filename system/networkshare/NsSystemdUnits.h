#pragma once

#include "korvane_core_system_ns_message.pb.h"

#include <string>

namespace korvane::system::ns {

inline const std::string NS_UNIT_DIRECTORY = "/lib/systemd/system";

// Names and paths of one share's mount and automount units. Paths are below the root prefix.
struct NsSystemdUnits {
    NsSystemdUnits() = default;
    // shareDirectory: where the unit copies are kept.
    NsSystemdUnits(const std::string& shareId, const std::string& shareDirectory);

    std::string shareId;
    std::string escapedId;  // "-" as "_"
    std::string mountPoint;  // "/mnt/" + escaped id
    std::string mountUnitName;
    std::string automountUnitName;
    std::string installedMountUnitPath;
    std::string installedAutomountUnitPath;
    std::string mountUnitCopyPath;
    std::string automountUnitCopyPath;
};

std::string EscapeNsUuid(const std::string& shareId);

// "//" + server + "/" + path without its leading slashes.
std::string NsAddress(const std::string& server, const std::string& path);

std::string GenerateMountUnitContent(const std::string& server, const std::string& path, const std::string& mountPoint,
                                     const std::string& credentialsPath);
std::string GenerateAutomountUnitContent(const std::string& mountPoint);
unsigned GetUidOfUser(const std::string& user);
unsigned GetGidOfUser(const std::string& user);

struct CredAuth {
    std::string username;
    std::string password;
    std::string domain;
};
// The CIFS credentials text; a user name "domain/user" is split at its first "/".
std::string GenerateCredAuthContent(const std::string& username, const std::string& password);
bool ParseCredAuthContent(const std::string& text, CredAuth& credentials);

// True when both installed unit files exist; otherwise deletes both.
bool VerifyUnitFiles(const NsSystemdUnits& units);
// Installs the copies (refusing to overwrite), reloads, enables and starts the automount.
bool InstallAndStartUnits(const NsSystemdUnits& units);
void DisableAndStopUnits(const NsSystemdUnits& units);
void RemoveUnitFiles(const NsSystemdUnits& units);
void ReloadSystemdUnits();

bool SerializeNsInfoToJson(const proto::korvane::system::ns::NetowkStorageInfo& info, std::string& json);

}  // namespace korvane::system::ns
