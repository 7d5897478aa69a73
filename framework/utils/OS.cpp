/*
 * Creates and removes files and directories, runs external commands, and finds the name of the
 * user at work. Failures come back as false or an empty text, most of them with a log line. The
 * platform decides the route: on target hardware remove_file_auto deletes through sudo, elsewhere
 * it deletes directly, and create_dirs adjusts ownership only off the target. The sudo route goes
 * through execute_linux_command after a check that the path lies below the application's data
 * directory.
 */
#include "OS.h"

#include "AppDirPermissionVm.h"
#include "AppPaths.h"
#include "ProcessRunner.h"
#include "ProgramTable.h"
#include "StorageRoots.h"
#include "logging/Logger.h"

#include <QProcessEnvironment>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using korvane::logging::logDebug;
using korvane::logging::logError;
using korvane::logging::logWarning;
using korvane::utils::Platform;
using korvane::utils::ProgramTable;
using korvane::utils::liesStrictlyBelow;

namespace {

// For log lines only: words are not quoted, so one that contains a blank cannot be told from two.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

// Sets exactly 0755 whatever the umask left at creation, and replaces the rights of a directory
// that existed before.
bool setDirectoryRights(const std::string& path) {
    std::error_code error;
    fs::permissions(path, fs::perms(0755), fs::perm_options::replace, error);
    return !error;
}

}  // namespace

// The first word is the program and each further word stays one argument, so a path with blanks
// needs no quoting. An empty command starts no process and is judged by the outcome's initial
// state.
bool OS::execute_linux_command(const std::vector<std::string>& command) {
    logDebug() << "OS::execute_linux_command " << joined(command);
    korvane::utils::ProcessOutcome outcome;
    if (!command.empty()) {
        korvane::utils::ProcessRequest request;
        request.program = QString::fromStdString(command.front());
        for (auto word = command.begin() + 1; word != command.end(); ++word) {
            request.arguments << QString::fromStdString(*word);
        }
        outcome = korvane::utils::runProcess(request);
    }
    if (outcome.succeeded()) return true;
    logError() << "OS::execute_linux_command failed, return code: " << outcome.status();
    return false;
}

bool OS::removewithsudo(const std::string& path, const Platform& platform) {
    logDebug() << "OS::removewithsudo " << path;
    const std::string root = AppPaths::getAppDataDir(platform).toStdString();
    // Has to come before the command is built and run: below here a recursive delete runs with
    // raised rights, and this check alone limits where.
    if (!liesStrictlyBelow(path, root)) {
        logError() << "OS::removewithsudo refused, path outside the application directory " << root << ": " << path;
        return false;
    }
    // "--" ends the options, so a path that begins with a hyphen is still taken as a name. Without
    // "-f", rm fails on a missing path, so the result is then false, unlike in
    // remove_file_if_exists.
    const std::vector<std::string> command{ProgramTable::resolve(korvane::utils::PROGRAM_SUDO),
                                           ProgramTable::resolve(korvane::utils::PROGRAM_RM), "-r", "--", path};
    if (!execute_linux_command(command)) {
        logError() << "OS::removewithsudo error for path: " << path << ", command: " << joined(command);
        return false;
    }
    return true;
}

bool OS::remove_file_if_exists(const std::string& path) {
    logDebug() << "OS::remove_file_if_exists " << path;
    std::error_code error;
    // A missing file sets no error and so counts as success. An empty directory is removed as
    // well; one with entries is an error.
    fs::remove(path, error);
    if (error) {
        logError() << "OS::remove_file_if_exists error " << error.message();
        return false;
    }
    return true;
}

// The two routes differ in more than rights: the sudo one removes whole directory trees and
// refuses paths outside the data directory, while the direct one removes a single entry anywhere.
bool OS::remove_file_auto(const std::string& path, const Platform& platform) {
    logDebug() << "OS::remove_file_auto " << path;
    return platform.targetHardware ? removewithsudo(path, platform) : remove_file_if_exists(path);
}

bool OS::remove_all_if_exists(const std::string& path) {
    logDebug() << "OS::remove_all_if_exists " << path;
    std::error_code error;
    // A missing path is no error. A symbolic link is removed itself, and what it points to stays.
    fs::remove_all(path, error);
    if (error) {
        logError() << "OS::remove_all_if_exists error " << error.message();
        return false;
    }
    return true;
}

// Succeeds once the directory exists, also when it did before. Failing to set the rights or the
// ownership is only logged and does not change the result.
bool OS::create_dirs(const std::string& path, const Platform& platform) {
    logDebug() << "OS::create_dirs " << path;
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return false;
    // Only the last directory of the path gets the rights; parents created on the way keep those
    // that the umask left them.
    if (!setDirectoryRights(path)) {
        logWarning() << "OS::create_dirs error while changing permissions of dir: " << path;
    }
    if (platform.targetHardware) return true;
    try {
        const std::string appDir =
            platform.rooted(QString::fromStdString("/home/" + get_loggedin_username() + "/.app")).toStdString();
        auto permission = std::make_unique<korvane::utils::AppDirPermissionVm>();
        permission->changeOwnershipAppDirVm(appDir.c_str());
    } catch (const std::exception& e) {
        logError() << "changeOwnershipAppDirVm failed : " << e.what();
    }
    return true;
}

// Creates one level only: with a missing parent it returns false, where create_dirs would create
// the parent too.
bool OS::create_dir(const std::string& path) {
    logDebug() << "OS::create_dir " << path;
    std::error_code error;
    fs::create_directory(path, error);
    if (error) return false;
    if (!setDirectoryRights(path)) {
        logWarning() << "OS::create_dir error while changing permissions of dir: " << path;
    }
    return true;
}

bool OS::create_file(const std::string& path, const std::string& content) {
    logDebug() << "OS::create_file " << path;
    // Opening empties an existing file before the new content is written. Binary mode writes the
    // content byte for byte. A missing folder makes the open fail, as no directories are created
    // here.
    std::ofstream file(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file.is_open()) return false;
    file << content;
    const bool written = static_cast<bool>(file);
    file.close();
    return written;
}

std::string OS::get_loggedin_username() {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The order matters: under sudo, USER and LOGNAME usually name root, while SUDO_USER holds the
    // user who called it. Empty values are skipped like missing ones.
    for (const char* variable : {"SUDO_USER", "USER", "LOGNAME"}) {
        const QString value = environment.value(variable);
        if (!value.isEmpty()) return value.toStdString();
    }
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r returns 0 also when the user has no entry and then leaves found null, so both are
    // tested. The name points into buffer and is copied into the returned string before buffer
    // goes away.
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name &&
        found->pw_name[0] != '\0') {
        return found->pw_name;
    }
    logError() << "OS::get_loggedin_username: Failed to retrieve login name using all methods!";
    return {};
}
