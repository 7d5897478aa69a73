#pragma once

#include "korvane_datastructures_calibration.pb.h"

#include <mutex>
#include <set>
#include <utility>
#include <string>

namespace korvane::sensor {

// What became of one calibration kind's kept results once settled (stored, not taken, set
// aside), one small durable record each in a folder of its own, so that the answer survives a
// restart: "<kind>-<hex of the sensor id>-<hex of the item id>.fate" for a settled result,
// "<kind>-aside-<hex of the name set aside>.fate" for a record set aside. Bounded: the newest
// kMaxRecords of the kind settled, none older than kMaxAgeDays; those of records set aside stay
// (as the records do).
// Threads: any; mutex serialises the file operations.
class KeptResultFates {
public:
    using Fate = proto::korvane::ds::calibration::KeptResultFate;
    using Request = proto::korvane::ds::calibration::KeptResultFatesRequest;
    using Response = proto::korvane::ds::calibration::KeptResultFatesResponse;
    using CalibrationType = proto::korvane::ds::calibration::CalibrationType;

    static constexpr int kMaxRecords = 200;
    static constexpr int kMaxAgeDays = 90;

    // directory: created on the first write; an empty text records nothing.
    KeptResultFates(std::string directory, CalibrationType kind);

    // Durable once true; the fate's kind is this one's, its settled time now when empty.
    bool record(Fate fate);
    // A sensor's result by its item id.
    using ResultKey = std::pair<std::string, std::string>;
    // The recorded fates the request asks for, appended to the response; not the settled fate of
    // a result kept again (keptAgain), which answers for itself.
    void answer(const Request& request, Response& response, const std::set<ResultKey>& keptAgain = {}) const;
    // Marks a SET_ASIDE fate as told; false when no such record or it could not be written.
    bool acknowledge(const std::string& setAsideRecord);
    // Whether a fate is recorded for the record set aside under that name.
    bool holdsSetAside(const std::string& setAsideRecord) const;
    // Whether a settled fate (STORED or NOT_TAKEN) is recorded for the sensor's result of that item
    // as kept at keptAt: the fate of an earlier keep of the same result, kept again since, is not
    // this keep's.
    bool holdsSettled(const std::string& sensorId, const std::string& itemUuid, const std::string& keptAt) const;

    const std::string& directory() const { return dir; }

    // Whether a fate is one the request asks for (its sensor, kept since, unacknowledged).
    static bool asked(const Request& request, const Fate& fate);
    // What became of a kept result once settled (STORED or NOT_TAKEN; elsewhereInForce: stored,
    // but the sensor measures with a newer calibration made elsewhere), kept at keptAt.
    static Fate settledFate(const proto::korvane::ds::calibration::CalibrationResult& result, Fate::Fate fate,
                            bool elsewhereInForce, std::string keptAt);
    // A record of the sensor's kept result (named record, kept at keptAt) set aside because it
    // did not read (why).
    static Fate setAsideFate(std::string sensorId, std::string record, std::string keptAt, std::string why);
    // A result of this kind still kept for the sensor since keptAt.
    Fate keptFate(std::string sensorId, std::string itemUuid, std::string keptAt) const;
    // UTC now, ISO 8601.
    static std::string now();
    // When the kept record at path was written, as kept_at says it; empty when it is not there.
    static std::string keptAtOf(const std::string& path);

private:
    std::string nameOf(const Fate& fate) const;
    void prune() const;

    const std::string dir;
    const CalibrationType kind;
    const std::string prefix;
    mutable std::mutex mutex;
};

}  // namespace korvane::sensor
