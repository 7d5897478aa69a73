/*
 * Keeps one calibration summary per sensor together with an invalidation counter, both guarded by
 * one mutex. A builder reads the counter, builds without holding the lock and offers the result
 * with that counter value; an invalidation in between raises the counter and so voids the offer.
 * Acceptable and expired are worked out on copies when a snapshot is taken, since they depend on a
 * setting and on the time.
 */
#include "sensors/CalibrationSummaryCache.h"

#include <set>

#include <Poco/Timestamp.h>

#include "sensors/CalibrationExpiry.h"

namespace korvane::sensor {

uint64_t CalibrationSummaryCache::generation(const std::string& sensorId) const {
    std::lock_guard lock(mutex);
    const auto it = generations.find(sensorId);
    // Zero matches the value storeIfCurrent() creates for a sensor without a counter, so its first
    // build is accepted.
    return it == generations.end() ? 0 : it->second;
}

std::optional<CalibrationSummary> CalibrationSummaryCache::get(const std::string& sensorId) const {
    std::lock_guard lock(mutex);
    const auto it = summaries.find(sensorId);
    if (it == summaries.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> CalibrationSummaryCache::uncachedSensors(const std::vector<std::string>& sensorIds) const {
    std::lock_guard lock(mutex);
    std::vector<std::string> uncached;
    for (const auto& id : sensorIds) {
        if (!summaries.count(id)) uncached.push_back(id);
    }
    return uncached;
}

void CalibrationSummaryCache::retainOnly(const std::vector<std::string>& sensorIds) {
    const std::set<std::string> listed(sensorIds.begin(), sensorIds.end());
    std::lock_guard lock(mutex);
    // erase() returns the next iterator, which keeps the loop valid. Counters are left alone:
    // restarting one at 0 could let an old build that expected 0 be stored.
    for (auto it = summaries.begin(); it != summaries.end();) {
        it = listed.count(it->first) ? std::next(it) : summaries.erase(it);
    }
}

void CalibrationSummaryCache::storeIfCurrent(const std::string& sensorId, const CalibrationSummary& summary,
                                             uint64_t expectedGeneration) {
    std::lock_guard lock(mutex);
    // A build that read 3 is stored while the counter is 3; after an invalidation it is 4 and the
    // build is dropped.
    if (generations[sensorId] == expectedGeneration) summaries[sensorId] = summary;
}

void CalibrationSummaryCache::invalidate(const std::string& sensorId) {
    std::lock_guard lock(mutex);
    // Both steps happen under one lock, so no store can slip in between the removal and the new
    // counter value.
    summaries.erase(sensorId);
    ++generations[sensorId];
}

CalibrationSummaries CalibrationSummaryCache::snapshot(const std::vector<std::string>& sensorIds,
                                                       bool externalCalibrationAccepted, int64_t nowNanoseconds) const {
    std::lock_guard lock(mutex);
    CalibrationSummaries result;
    for (const auto& id : sensorIds) {
        const auto it = summaries.find(id);
        // Sensors without a cached summary are left out of the result, and a repeated identifier
        // is evaluated once.
        if (it == summaries.end() || result.count(id)) continue;
        result.emplace(id, evaluatedSummary(it->second, externalCalibrationAccepted, nowNanoseconds));
    }
    return result;
}

CalibrationSummary evaluatedSummary(CalibrationSummary summary, bool externalCalibrationAccepted,
                                    int64_t nowNanoseconds) {
    // Only an external calibration can be unacceptable, and only while the setting refuses those.
    // The summary was passed by value, so the cached one keeps its own fields.
    summary.set_acceptable(!summary.external() || externalCalibrationAccepted);
    summary.set_expired(isCalibrationExpired(summary.completed_at(), summary.interval_days(), summary.interval_active(),
                                             summary.valid(), summary.on_default(), nowNanoseconds));
    return summary;
}

}  // namespace korvane::sensor
