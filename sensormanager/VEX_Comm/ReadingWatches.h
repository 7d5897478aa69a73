#pragma once

#include <cstdint>
#include <string>

// Watches that the wired-sensor life cycle keeps over its readings. Times are milliseconds
// on one monotonic clock of the caller's choice.

// Decides when a wired turbidity sensor whose readings stopped changing is restarted.
struct ReadingFreezeWatch {
    bool disabled = false;
    int64_t lastChange = 0;
    int restartCount = 0;
    bool hasReading = false;
    float value = 0;
    float temperature = 0;
    uint64_t status = 0;

    void init(int64_t now, bool disable);
    void update(int64_t now, uint64_t newStatus, float newValue, float newTemperature);
    void touch(int64_t now) { lastChange = now; }
    bool restartDue(int64_t now) const { return restartCount <= 2 && now - lastChange > 19999; }
    int countRestart(int64_t now);
};

// Logs how long the measurement reply text of a sensor stays unchanged.
struct ReplyChangeWatch {
    std::string reply;
    int64_t lastChange = 0;
    int64_t lastDuration = 0;
    bool reported = false;

    // 1 when the unchanged reply is reported now (once), else 0.
    int checkUnchanged(int64_t now);
    // 2 when a reported unchanged reply changed again, 1 as checkUnchanged, else 0.
    int observe(int64_t now, const std::string& text);
    void touch(int64_t now) {
        if (!reported) lastChange = now;
    }
};
