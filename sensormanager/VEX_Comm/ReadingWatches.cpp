#include "VEX_Comm/ReadingWatches.h"

#include <cmath>

void ReadingFreezeWatch::init(int64_t now, bool disable) {
    disabled = disable;
    lastChange = now;
    restartCount = 0;
    hasReading = false;
    status = 0;
}

void ReadingFreezeWatch::update(int64_t now, uint64_t newStatus, float newValue, float newTemperature) {
    if (disabled) return;
    if (hasReading && newValue == value && newTemperature == temperature && newStatus == status) return;
    lastChange = now;
    value = newValue;
    temperature = newTemperature;
    status = newStatus;
    hasReading = true;
    if (newTemperature <= -0.01f || newTemperature >= 0.01f) restartCount = 0;
}

int ReadingFreezeWatch::countRestart(int64_t now) {
    lastChange = now;
    return ++restartCount;
}

int ReplyChangeWatch::checkUnchanged(int64_t now) {
    if (reported) return 0;
    if (now - lastChange > 29999) {
        reported = true;
        return 1;
    }
    return 0;
}

int ReplyChangeWatch::observe(int64_t now, const std::string& text) {
    if (text == reply) return checkUnchanged(now);
    lastDuration = now - lastChange;
    reply = text;
    lastChange = now;
    const bool wasReported = reported;
    reported = false;
    return wasReported ? 2 : 0;
}
