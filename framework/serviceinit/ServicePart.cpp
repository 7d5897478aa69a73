#include "serviceinit/ServicePart.h"

#include "logging/Logger.h"

namespace korvane::serviceinit {

ServiceParts::~ServiceParts() { stop(); }

ServiceParts& ServiceParts::add(std::shared_ptr<ServicePart> part) {
    parts.push_back(std::move(part));
    return *this;
}

bool ServiceParts::start() {
    try {
        while (started < parts.size()) {
            logging::logDebug() << "Starting " << parts[started]->name();
            if (!parts[started]->initialize()) {
                stop();
                return false;
            }
            ++started;
        }
    } catch (...) {
        stop();
        throw;
    }
    return true;
}

void ServiceParts::stop() {
    while (started > 0) {
        --started;
        logging::logDebug() << "Stopping " << parts[started]->name();
        parts[started]->uninitialize();
    }
}

}  // namespace korvane::serviceinit
