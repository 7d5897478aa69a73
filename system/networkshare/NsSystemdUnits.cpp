#include "NsSystemdUnits.h"

#include "utils/RootPrefix.h"
#include "common/SystemPrograms.h"
#include "datastructures/ProtoJson.h"
#include "logging/Logger.h"
#include "utils/OS.h"
#include "utils/TargetHardware.h"
#include "utils/TextUtils.h"

#include <pwd.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using korvane::logging::logError;
using korvane::logging::logWarning;
using korvane::utils::replaceAll;

namespace korvane::system::ns {

namespace {

const std::string MOUNT_UNIT_TEMPLATE =
    "[Unit]\n"
    "Description=korvane ns mount unit\n"
    "Requires=network-online.target local-fs.target\n"
    "After=network-online.service local-fs.target remote-fs.target\n"
    "After=network-online.target\n"
    "StartLimitIntervalSec=0\n"
    "\n"
    "[Mount]\n"
    "What={WHAT}\n"
    "Where={WHERE}\n"
    "Options=credentials={AUTHFILEPATH},rw,uid={UID},gid={GID},vers=3.0,soft,echo_interval=5,_netdev,nofail,"
    "resilienthandles,cache=none\n"
    "Type=cifs\n"
    "TimeoutSec=30\n"
    "\n"
    "[Install]\n"
    "WantedBy=multi-user.target";

const std::string AUTOMOUNT_UNIT_TEMPLATE =
    "[Unit]\n"
    "Description=korvane ns automount unit\n"
    "StartLimitIntervalSec=0\n"
    "\n"
    "[Automount]\n"
    "Where={WHERE}\n"
    "TimeoutIdleSec=3600\n"
    "\n"
    "[Install]\n"
    "WantedBy=multi-user.target";

const std::string CRED_AUTH_TEMPLATE = "username={USERNAME}\npassword={PASSWORD}\ndomain={DOMAIN}\n";

// systemd expands "%" specifiers in unit files; a literal one is written "%%".
std::string unitText(const std::string& value) { return replaceAll(value, "%", "%%"); }

bool systemctl(const std::string& verb, const std::string& unit) {
    return OS::execute_linux_command({utils::ProgramTable::resolve(PROGRAM_SYSTEMCTL), verb, unit});
}

const passwd* userEntry(const std::string& user) { return ::getpwnam(user.c_str()); }

bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

std::string EscapeNsUuid(const std::string& shareId) { return replaceAll(shareId, "-", "_"); }

NsSystemdUnits::NsSystemdUnits(const std::string& id, const std::string& shareDirectory)
    : shareId(id),
      escapedId(EscapeNsUuid(id)),
      mountPoint(utils::rootedPath("/mnt/" + escapedId)),
      mountUnitName("mnt-" + escapedId + ".mount"),
      automountUnitName("mnt-" + escapedId + ".automount"),
      installedMountUnitPath(utils::rootedPath(NS_UNIT_DIRECTORY + "/" + mountUnitName)),
      installedAutomountUnitPath(utils::rootedPath(NS_UNIT_DIRECTORY + "/" + automountUnitName)),
      mountUnitCopyPath(shareDirectory + "/" + mountUnitName),
      automountUnitCopyPath(shareDirectory + "/" + automountUnitName) {}

std::string NsAddress(const std::string& server, const std::string& path) {
    const auto start = path.find_first_not_of('/');
    return "//" + server + "/" + (start == std::string::npos ? std::string() : path.substr(start));
}

std::string GenerateMountUnitContent(const std::string& server, const std::string& path, const std::string& mountPoint,
                                     const std::string& credentialsPath) {
    std::string text = MOUNT_UNIT_TEMPLATE;
    text = replaceAll(text, "{WHAT}", unitText(NsAddress(server, path)));
    text = replaceAll(text, "{WHERE}", unitText(mountPoint));
    text = replaceAll(text, "{AUTHFILEPATH}", unitText(credentialsPath));
    const std::string owner = utils::isTargetHardware() ? "instrument" : OS::get_loggedin_username();
    if (owner.empty()) {
        logError() << "GenerateMountUnitContent: failed to retrieve login name.";
        return text;
    }
    text = replaceAll(text, "{UID}", std::to_string(GetUidOfUser(owner)));
    return replaceAll(text, "{GID}", std::to_string(GetGidOfUser(owner)));
}

std::string GenerateAutomountUnitContent(const std::string& mountPoint) {
    return replaceAll(AUTOMOUNT_UNIT_TEMPLATE, "{WHERE}", unitText(mountPoint));
}

unsigned GetUidOfUser(const std::string& user) {
    if (const passwd* entry = userEntry(user)) return entry->pw_uid;
    logError() << "GetUidOfUser: user not found: " << user;
    return 1000;
}

unsigned GetGidOfUser(const std::string& user) {
    if (const passwd* entry = userEntry(user)) return entry->pw_gid;
    logError() << "GetGidOfUser: user not found: " << user;
    return 1000;
}

std::string GenerateCredAuthContent(const std::string& username, const std::string& password) {
    const auto slash = username.find('/');
    const std::string domain = slash == std::string::npos ? std::string() : username.substr(0, slash);
    const std::string user = slash == std::string::npos ? username : username.substr(slash + 1);
    std::string text = replaceAll(CRED_AUTH_TEMPLATE, "{USERNAME}", user);
    text = replaceAll(text, "{DOMAIN}", domain);
    return replaceAll(text, "{PASSWORD}", password);
}

bool ParseCredAuthContent(const std::string& text, CredAuth& credentials) {
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "username") credentials.username = value;
        if (key == "password") credentials.password = value;
        if (key == "domain") credentials.domain = value;
    }
    if (!credentials.username.empty() || !credentials.password.empty()) return true;
    logError() << "ParseCredAuthContent: no credentials found in content.";
    return false;
}

bool VerifyUnitFiles(const NsSystemdUnits& units) {
    if (exists(units.installedMountUnitPath) && exists(units.installedAutomountUnitPath)) return true;
    OS::remove_file_if_exists(units.installedMountUnitPath);
    OS::remove_file_if_exists(units.installedAutomountUnitPath);
    return false;
}

bool InstallAndStartUnits(const NsSystemdUnits& units) {
    std::error_code mountError;
    std::error_code automountError;
    fs::copy_file(units.mountUnitCopyPath, units.installedMountUnitPath, mountError);
    fs::copy_file(units.automountUnitCopyPath, units.installedAutomountUnitPath, automountError);
    if (mountError || automountError) {
        OS::remove_file_if_exists(units.installedMountUnitPath);
        OS::remove_file_if_exists(units.installedAutomountUnitPath);
        ReloadSystemdUnits();
        return false;
    }
    ReloadSystemdUnits();
    if (!systemctl("enable", units.automountUnitName)) {
        logWarning() << "error while enabling systemd unit: " << units.automountUnitName;
    }
    if (!systemctl("start", units.automountUnitName)) {
        logWarning() << "error while starting systemd unit: " << units.automountUnitName;
    }
    return true;
}

void DisableAndStopUnits(const NsSystemdUnits& units) {
    if (!systemctl("disable", units.automountUnitName)) {
        logWarning() << "error while disabling systemd unit: " << units.automountUnitName;
    }
    if (!systemctl("stop", units.automountUnitName)) {
        logWarning() << "error while stopping systemd unit: " << units.automountUnitName;
    }
    if (!systemctl("stop", units.mountUnitName)) {
        logWarning() << "error while stopping systemd unit: " << units.mountUnitName;
    }
}

void RemoveUnitFiles(const NsSystemdUnits& units) {
    OS::remove_file_if_exists(units.installedMountUnitPath);
    OS::remove_file_if_exists(units.installedAutomountUnitPath);
    OS::remove_file_if_exists(units.mountPoint);
}

void ReloadSystemdUnits() {
    if (!OS::execute_linux_command({utils::ProgramTable::resolve(PROGRAM_SYSTEMCTL), "daemon-reload"})) {
        logWarning() << "error while reloading systemd units.";
    }
}

bool SerializeNsInfoToJson(const proto::korvane::system::ns::NetowkStorageInfo& info, std::string& json) {
    const auto text = datastructures::messageToJson(info, datastructures::JsonForm::Readable);
    if (!text) return false;
    json = *text;
    return true;
}

}  // namespace korvane::system::ns
