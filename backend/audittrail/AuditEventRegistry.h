#pragma once

#include <google/protobuf/message.h>

#include <map>
#include <mutex>
#include <string>

// The product-event labels the audit trail accepts, each with the prototype of its description
// message. Filled at start-up, read by the audit trail's database layer.
//
// Threads: the start-up thread registers; the audit trail's gRPC handlers look up from any
// thread. Locks: mutex guards the label map.
class AuditEventRegistry {
public:
    static AuditEventRegistry& instance();

    // Adds the label; an empty label, or a label already registered with another prototype,
    // is refused with a warning (the first registration stays).
    void registerEvent(const std::string& label, const google::protobuf::Message* prototype);
    bool isRegistered(const std::string& label) const;
    // Null when the label is not registered.
    const google::protobuf::Message* prototypeFor(const std::string& label) const;

private:
    AuditEventRegistry() = default;

    mutable std::mutex mutex;
    std::map<std::string, const google::protobuf::Message*> prototypes;
};
