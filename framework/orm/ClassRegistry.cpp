#include "orm/ClassRegistry.h"

namespace korvane::orm {

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry* registry = new ClassRegistry;  // used from static initialisation and exit
    return *registry;
}

void ClassRegistry::add(ClassInfo info) {
    std::lock_guard<std::mutex> lock(mutex);
    classes[info.name] = std::move(info);
}

void ClassRegistry::remove(const QString& name) {
    std::lock_guard<std::mutex> lock(mutex);
    classes.erase(name);
}

const ClassInfo* ClassRegistry::find(const QString& name) const {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = classes.find(name);
    return found == classes.end() ? nullptr : &found->second;
}

QStringList ClassRegistry::keys() const {
    std::lock_guard<std::mutex> lock(mutex);
    QStringList names;
    for (const auto& entry : classes) names << entry.first;
    return names;
}

}  // namespace korvane::orm
