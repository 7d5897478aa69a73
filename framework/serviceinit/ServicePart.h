#pragma once

#include <memory>
#include <vector>

namespace korvane::serviceinit {

// One part of a service's body, shaped like Poco's Util::Subsystem: started in the order the
// service lists its parts, stopped in the reverse order. A part may use the parts listed
// before it once its own initialize runs.
class ServicePart {
public:
    virtual ~ServicePart() = default;
    virtual const char* name() const = 0;
    // False refuses the service's start; the part has logged why. May throw.
    virtual bool initialize() = 0;
    // Releases what initialize built; called once, only after initialize returned true.
    virtual void uninitialize() = 0;
};

// A service's parts in start order.
class ServiceParts {
public:
    ServiceParts() = default;
    ServiceParts(const ServiceParts&) = delete;
    ServiceParts& operator=(const ServiceParts&) = delete;
    ~ServiceParts();

    ServiceParts& add(std::shared_ptr<ServicePart> part);
    // Starts every part in order. When one refuses or throws, the parts already started are
    // stopped in reverse order; then false is returned or the exception goes on.
    bool start();
    // Stops the started parts in reverse order of start; does nothing the second time.
    void stop();

private:
    std::vector<std::shared_ptr<ServicePart>> parts;
    std::size_t started = 0;
};

}  // namespace korvane::serviceinit
