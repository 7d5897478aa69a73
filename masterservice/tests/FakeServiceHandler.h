#pragma once

#include "frontend/core/services/BaseServiceHandler.h"

#include <QStringList>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

// A unit whose status the test sets; every operation is recorded in a log shared by all units,
// and every status query, named by the units it asks, in the queries log when one is given.
//
// Threads: the controller's main thread and reset pool. Locks: the static logMutex guards every
// append to the shared logs.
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
    bool resetFailed() override {
        std::this_thread::sleep_for(std::chrono::milliseconds(resetFailedMs));
        return record("reset-failed");
    }
    korvane::ServiceStatus status() override { return korvane::ServiceStatus(current); }
    std::vector<korvane::ServiceStatus> statusWith(const std::vector<BaseServiceHandler*>& later) override {
        if (queries) {
            QStringList names{getServiceName()};
            for (BaseServiceHandler* unit : later) names << unit->getServiceName();
            append(*queries, "status " + names.join(' '));
        }
        return BaseServiceHandler::statusWith(later);
    }

    int current = korvane::kInactive;
    int statusAfterStart = -1;  // the status start() leaves; -1 leaves it as it is
    int resetFailedMs = 0;      // how long reset-failed takes
    std::shared_ptr<QStringList> queries;

private:
    bool record(const char* verb) {
        append(*calls, QString::fromLatin1(verb) + " " + getServiceName());
        return true;
    }
    static void append(QStringList& log, const QString& line) {
        static std::mutex logMutex;  // reset-failed runs on several threads at once
        std::lock_guard<std::mutex> lock(logMutex);
        log.append(line);
    }
    std::shared_ptr<QStringList> calls;
};
