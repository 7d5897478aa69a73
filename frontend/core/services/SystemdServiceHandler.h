#pragma once

#include "frontend/core/services/BaseServiceHandler.h"

#include <QStringList>

namespace korvane {

// A unit controlled through "sudo systemctl <verb> <unit>". With the ready lock, a unit that
// holds "<unit>-ready" is active and ready.
class SystemdServiceHandler : public BaseServiceHandler {
public:
    SystemdServiceHandler(const QString& serviceName, bool useReadyMutex, int readyTimeoutMs, int commandTimeoutMs,
                          bool critical);

    bool start() override;
    bool stop() override;
    bool resetFailed() override;
    ServiceStatus status() override;

private:
    // Runs the verb; true when it exited normally with 0. Its standard output goes to output.
    bool runSystemctl(const QString& verb, QString* output = nullptr) const;

    const bool useReadyMutex;
    const int commandTimeoutMs;
};

}  // namespace korvane
