#pragma once

#include <QString>

#include <vector>

namespace korvane {

enum ServiceStatus { kUnknown = 0, kInactive = 1, kActive = 2, kActiveReady = 3, kFailed = 4 };

// Control of one system service unit, with the ready time-out and critical flag a launcher of
// several units reads.
class BaseServiceHandler {
public:
    BaseServiceHandler(const QString& serviceName, int readyTimeoutMs, bool critical)
        : serviceName(serviceName), readyTimeoutMs(readyTimeoutMs), critical(critical) {}
    virtual ~BaseServiceHandler() = default;

    virtual bool start() = 0;
    virtual bool stop() = 0;
    virtual bool resetFailed() = 0;
    virtual ServiceStatus status() = 0;
    // This unit's status followed by those of the later units, in their order, read as close
    // together as the handler can: here one status() after another.
    virtual std::vector<ServiceStatus> statusWith(const std::vector<BaseServiceHandler*>& later) {
        std::vector<ServiceStatus> statuses{status()};
        for (BaseServiceHandler* unit : later) statuses.push_back(unit->status());
        return statuses;
    }

    const QString& getServiceName() const { return serviceName; }
    int getReadyTimeoutMs() const { return readyTimeoutMs; }
    bool isCritical() const { return critical; }

private:
    const QString serviceName;
    const int readyTimeoutMs;
    const bool critical;
};

}  // namespace korvane
