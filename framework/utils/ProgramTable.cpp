#include "ProgramTable.h"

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
}  // namespace

std::string ProgramTable::resolve(const std::string& name) {
    std::lock_guard<std::mutex> lock(tableMutex());
    const auto it = standIns().find(name);
    return it == standIns().end() ? name : it->second;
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
