/*
 * Keeps one process-wide map from event label to prototype pointer; registration fills it and the
 * lookups read it under the same mutex. The map holds the pointers without owning them, so a
 * registered prototype has to outlive every lookup.
 */
#include "audittrail/AuditEventRegistry.h"

#include "logging/Logger.h"

AuditEventRegistry& AuditEventRegistry::instance() {
    static AuditEventRegistry registry;
    return registry;
}

void AuditEventRegistry::registerEvent(const std::string& label, const google::protobuf::Message* prototype) {
    if (label.empty()) {
        korvane::logging::logWarning() << "AuditEventRegistry: ignoring registration of an empty event label";
        return;
    }
    std::lock_guard<std::mutex> lock(mutex);
    const auto [it, inserted] = prototypes.emplace(label, prototype);
    // emplace leaves an existing entry untouched, so repeating a registration with the same
    // pointer passes silently. Prototypes are compared by address, not by content.
    if (!inserted && it->second != prototype)
        korvane::logging::logWarning()
            << "AuditEventRegistry: event label already registered with a different description prototype, "
               "keeping the original: "
            << label;
}

bool AuditEventRegistry::isRegistered(const std::string& label) const {
    std::lock_guard<std::mutex> lock(mutex);
    return prototypes.count(label) != 0;
}

const google::protobuf::Message* AuditEventRegistry::prototypeFor(const std::string& label) const {
    std::lock_guard<std::mutex> lock(mutex);
    const auto it = prototypes.find(label);
    return it == prototypes.end() ? nullptr : it->second;
}
