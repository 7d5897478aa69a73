#pragma once

#include "frontend/core/services/BaseServiceHandler.h"

#include <QStringList>

#include <memory>

// A unit whose status the test sets; every operation is recorded in a log shared by all units.
class FakeServiceHandler : public korvane::BaseServiceHandler {
public:
    FakeServiceHandler(const QString& name, int readyTimeoutMs, bool critical, std::shared_ptr<QStringList> calls)
        : BaseServiceHandler(name, readyTimeoutMs, critical), calls(std::move(calls)) {}

    bool start() override { return record("start"); }
    bool stop() override {
        current = korvane::kInactive;
        return record("stop");
    }
    bool resetFailed() override { return record("reset-failed"); }
    korvane::ServiceStatus status() override { return korvane::ServiceStatus(current); }

    int current = korvane::kInactive;

private:
    bool record(const char* verb) {
        calls->append(QString::fromLatin1(verb) + " " + getServiceName());
        return true;
    }
    std::shared_ptr<QStringList> calls;
};
