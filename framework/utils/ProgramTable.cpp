#include "ProgramTable.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

namespace korvane::utils {

namespace {
std::mutex& tableMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<std::string, std::string>& standIns() {
    static std::map<std::string, std::string> table;
    return table;
}

std::string fromProgramDirectory(const std::string& name) {
    const char* directory = std::getenv(ProgramTable::PROGRAM_DIR_VARIABLE);
    if (directory == nullptr || *directory == '\0') return name;
    // Only the base name is joined, because an absolute right-hand path would replace the
    // directory: "/usr/bin/tar" with "/tmp/bin" gives "/tmp/bin/tar".
    const std::filesystem::path candidate =
        std::filesystem::path(directory) / std::filesystem::path(name).filename();
    std::error_code error;
    return std::filesystem::exists(candidate, error) ? candidate.string() : name;
}
}  // namespace

std::string ProgramTable::resolve(const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        const auto it = standIns().find(name);
        if (it != standIns().end()) return it->second;
    }
    return fromProgramDirectory(name);
}

void ProgramTable::setStandIn(const std::string& name, const std::string& executable) {
    std::lock_guard<std::mutex> lock(tableMutex());
    standIns()[name] = executable;
}

void ProgramTable::clearStandIns() {
    std::lock_guard<std::mutex> lock(tableMutex());
    standIns().clear();
}

}  // namespace korvane::utils
