#pragma once

#include "frontend/core/services/BaseServiceHandler.h"

#include <QStringList>

#include <memory>
#include <mutex>

// A unit whose status the test sets; every operation is recorded in a log shared by all units.
class FakeServiceHandler : public korvane::BaseServiceHandler {
public:
    FakeServiceHandler(const QString& name, int readyTimeoutMs, bool critical, std::shared_ptr<QStringList> calls)
        : BaseServiceHandler(name, readyTimeoutMs, critical), calls(std::move(calls)) {}

    bool start() override {
        if (statusAfterStart >= 0) current = statusAfterStart;
        return record("start");
    }
    bool stop() override {
        current = korvane::kInactive;
        return record("stop");
    }
    bool resetFailed() override { return record("reset-failed"); }
    korvane::ServiceStatus status() override { return korvane::ServiceStatus(current); }

    int current = korvane::kInactive;
    int statusAfterStart = -1;  // the status start() leaves; -1 leaves it as it is

private:
    bool record(const char* verb) {
        static std::mutex callsMutex;  // reset-failed runs on several threads at once
        std::lock_guard<std::mutex> lock(callsMutex);
        calls->append(QString::fromLatin1(verb) + " " + getServiceName());
        return true;
    }
    std::shared_ptr<QStringList> calls;
};
