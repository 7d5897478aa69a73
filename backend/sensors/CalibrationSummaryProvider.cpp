/*
 * Delivers the calibration summaries for one event pass. Sensors no longer listed are dropped from
 * the cache, missing summaries are built through the type handler and cached ones get only their
 * runtime values refreshed. Summaries built without an answer bypass the cache and are merged into
 * the result at the end, so the next pass tries again.
 */
#include "sensors/CalibrationSummaryProvider.h"

#include <chrono>
#include <set>

namespace korvane::sensor {

CalibrationSummaryProvider::CalibrationSummaryProvider(CalibrationSummaryCache& c, HandlerLookup lookup,
                                                       AcceptanceSetting accepted, Clock clock)
    : cache(c), handlerOf(std::move(lookup)), externalCalibrationAccepted(std::move(accepted)), now(std::move(clock)) {}

CalibrationSummaries CalibrationSummaryProvider::operator()(const std::vector<std::string>& sensorIds) {
    cache.retainOnly(sensorIds);
    const std::vector<std::string> uncachedList = cache.uncachedSensors(sensorIds);
    // Fixed before the loop: a sensor built in this pass is not refreshed as well, and one listed
    // twice is built twice.
    const std::set<std::string> uncached(uncachedList.begin(), uncachedList.end());
    CalibrationSummaries passOnly;
    for (const auto& id : sensorIds) {
        if (!uncached.count(id)) {
            refreshCalibrationSummary(id);
        } else if (auto unanswered = rebuildCalibrationSummary(id)) {
            passOnly[id] = std::move(*unanswered);
        } else {
            passOnly.erase(id);  // a later build of the same pass was kept
        }
    }
    // Setting and time are read once, so all summaries of the pass are judged alike.
    const bool accepted = externalCalibrationAccepted();
    const int64_t time = now();
    CalibrationSummaries result = cache.snapshot(sensorIds, accepted, time);
    for (auto& [id, summary] : passOnly) {
        // A cached summary takes precedence over the unanswered one, for instance when another
        // thread stored it meanwhile.
        if (!result.count(id)) result.emplace(id, evaluatedSummary(std::move(summary), accepted, time));
    }
    return result;
}

std::optional<CalibrationSummary> CalibrationSummaryProvider::rebuildCalibrationSummary(const std::string& sensorId) {
    // The counter must be read before the build; read afterwards, it would hide an invalidation
    // that happened during the build.
    const uint64_t expected = cache.generation(sensorId);
    CalibrationSummaryBuild build;
    if (const auto handler = handlerOf(sensorId)) build = handler->buildCalibrationSummary(sensorId);
    if (!build.answered) return std::move(build.summary);
    cache.storeIfCurrent(sensorId, build.summary, expected);
    return std::nullopt;
}

void CalibrationSummaryProvider::refreshCalibrationSummary(const std::string& sensorId) {
    const auto handler = handlerOf(sensorId);
    if (!handler) return;
    // Counter first, then the copy: an invalidation in between leaves nothing to get, and a later
    // one makes the store fail.
    const uint64_t expected = cache.generation(sensorId);
    std::optional<CalibrationSummary> summary = cache.get(sensorId);
    if (!summary) return;
    // The handler changes a copy; when it reports false the cached summary stays as it was.
    if (handler->fillRuntimeSettings(sensorId, *summary)) cache.storeIfCurrent(sensorId, *summary, expected);
}

int64_t CalibrationSummaryProvider::systemNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace korvane::sensor
