/*
 * Collects the facts about the running process that go into a log line, with a fallback for each
 * source that may yield nothing.
 */
#include "LogbookContext.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "LogbookReader.h"

namespace korvane::tools::prod {

namespace {

// Drops the dashes of the kernel's boot UUID and keeps the first eight digits; an unreadable file
// gives "-".
std::string bootId() {
    std::string boot;
    for (const char c : ReadFirstLine("/proc/sys/kernel/random/boot_id")) {
        if (c != '-') boot += c;
    }
    boot = boot.substr(0, 8);
    return boot.empty() ? "-" : boot;
}

std::string humanUser() {
    const char* sudoUser = std::getenv("SUDO_USER");
    if (sudoUser != nullptr && *sudoUser != '\0') return sudoUser;
    // A user without an entry in the password database is logged by the number of the effective
    // uid.
    const uid_t uid = geteuid();
    if (const passwd* entry = getpwuid(uid); entry != nullptr && entry->pw_name != nullptr) {
        return entry->pw_name;
    }
    return std::to_string(uid);
}

}  // namespace

LogbookContext GatherLogbookContext() {
    LogbookContext context;
    context.time = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    context.boot = bootId();
    // The file holds two numbers; strtod stops at the blank after the first, and an empty line
    // gives 0.
    context.uptime = std::strtod(ReadFirstLine("/proc/uptime").c_str(), nullptr);
    context.pid = getpid();
    context.user = humanUser();
    return context;
}

}  // namespace korvane::tools::prod
