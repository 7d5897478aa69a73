/*
 * Looks sensors up by UUID in a list held weakly; each query locks the pointer, which keeps the
 * list alive until the answer is formed.
 */
#include "frontend/sensors/AutoReadChecker.h"

#include <algorithm>

namespace korvane::frontend::sensors {

bool AutoReadChecker::isAutoReadActive(const QString& sensorUuid) const {
    const auto list = active.lock();
    return list && std::find(list->begin(), list->end(), sensorUuid) != list->end();
}

bool AutoReadChecker::isAnyAutoReadActive() const {
    const auto list = active.lock();
    return list && !list->empty();
}

}  // namespace korvane::frontend::sensors
