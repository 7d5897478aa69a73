#pragma once

#include "frontend/core/services/BaseServiceHandler.h"

#include <QStringList>

namespace korvane {

// A unit controlled through "sudo systemctl <verb> <unit>". With the ready lock, a unit that
// holds "<unit>-ready" is active and ready, whether it held it before systemctl was asked or
// took it while systemctl answered.
class SystemdServiceHandler : public BaseServiceHandler {
public:
    SystemdServiceHandler(const QString& serviceName, bool useReadyMutex, int readyTimeoutMs, int commandTimeoutMs,
                          bool critical);

    bool start() override;
    bool stop() override;
    bool resetFailed() override;
    ServiceStatus status() override;
    // Later units of this kind are asked in the same "systemctl is-active" command.
    std::vector<ServiceStatus> statusWith(const std::vector<BaseServiceHandler*>& later) override;

private:
    // Runs the verb on the units; true when it exited normally with 0. Its standard output goes
    // to output, unless it ended abnormally.
    bool runSystemctl(const QString& verb, const QStringList& units, QString* output = nullptr) const;
    bool readyLockHeld() const;
    ServiceStatus statusFromAnswer(const QString& answer) const;

    const bool useReadyMutex;
    const int commandTimeoutMs;
};

}  // namespace korvane
