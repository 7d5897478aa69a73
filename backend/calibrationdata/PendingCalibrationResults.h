#pragma once

#include "calibrationdata/KeptResultFates.h"
#include "korvane_datastructures_calibration.pb.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace korvane::sensor {

// The results of one calibration kind's runs kept on disk from just before their calibration is
// written into the sensor until they are stored, so that a run cut between the two (the backend
// ending, a cancel, a refused store) leaves what the history still lacks. One regular file per
// run, "<kind>-<hex of the sensor id>-<hex of the item id>.pb", written whole or not at all; the
// folder may be shared by every kind, each reading its own records only (and an earlier
// release's "<hex of the sensor id>.pb" of its kind). A record that does not read is set aside
// under a name of its own, never deleted. What became of each record once settled or set aside
// is recorded in KeptResultFates ("<directory>-settled", beside it).
// Threads: any; mutex serialises the file operations, none of which waits on what stands at a path.
class PendingCalibrationResults {
public:
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;
    using CalibrationType = proto::korvane::ds::calibration::CalibrationType;

    enum class Found { kNothing, kRecord, kUnreadable, kOtherKind };
    struct Loaded {
        Found found = Found::kNothing;
        CalibrationResult result;
        // Why it does not read (kUnreadable).
        std::string why;
        // When it was kept, just before its write (UTC, ISO 8601; kRecord).
        std::string keptAt;
        // The same on the steady clock, or a later instant: this object's making for a record an
        // earlier process kept, which went out before this process began (kRecord).
        std::chrono::steady_clock::time_point keptBy;
    };

    // directory: created on the first keep; an empty text keeps nothing and keeps successfully.
    PendingCalibrationResults(std::string directory, CalibrationType kind);

    // "<application data directory>/calibration/pending-results".
    static std::string defaultDirectory();

    // Under the result's device and item ids, beside what other runs kept; durable and read back
    // equal once true. A result of another kind, or without a device or item id, is refused.
    // why, when given, takes the reason it was not kept (the system's, for a full or read-only
    // folder); the paths go to the log.
    bool keep(const CalibrationResult& result, std::string* why = nullptr);
    // The names of the records kept (this kind's, and an earlier release's of any kind).
    std::vector<std::string> records() const;
    Loaded load(const std::string& record) const;
    // Removes what is kept for the sensor's result with this item id.
    void remove(const std::string& sensorId, const std::string& itemUuid);
    // Records what became of a kept result (STORED or NOT_TAKEN), then removes it; the record
    // stays kept when its fate could not be written, so that it is settled again. elsewhereInForce:
    // stored, but the sensor measures with a newer calibration made elsewhere.
    bool settle(const CalibrationResult& result, KeptResultFates::Fate::Fate fate, bool elsewhereInForce = false);
    // Moves a record that does not read (or an entry that is no regular file under a record's
    // name) out of the way (".set-aside", never replacing one set aside before) and records it as
    // set aside, for why, once (a set-aside cut before the old name was gone is finished, not told
    // again); the path it now has, empty when it could not be moved. Logged once either way.
    std::string setAside(const std::string& record, const std::string& why = std::string());
    // Records as set aside each record of this kind set aside without a fate (it could not be
    // written, or the backend ended between the move and the write), so that the user is told.
    void recordUntoldSetAside();
    // Removes the temporaries that writes of records and fates left when the process ended
    // during them (before this object was made).
    void removeStaleTemporaries() const;

    // The kept results (KEPT) and the recorded fates the request asks for, status set.
    void answerFates(const KeptResultFates::Request& request, KeptResultFates::Response& response) const;
    // The user has been told of a record set aside (its name as answered); refused for a name
    // that answers no such record.
    void acknowledge(const proto::korvane::ds::calibration::KeptResultFateAcknowledgement& request,
                     proto::korvane::ds::status::RequestStatus& response);

    const std::string& directory() const { return dir; }

private:
    std::string nameOf(const std::string& sensorId, const std::string& itemUuid) const;
    std::string earlierNameOf(const std::string& sensorId) const;
    Loaded read(const std::string& record) const;
    // When the record was kept (UTC, ISO 8601), empty when it is not there.
    std::string keptAt(const std::string& record) const;
    // The sensor id a record's name tells, empty when it tells none.
    std::string sensorOfName(const std::string& record) const;
    // The fate of record, set aside as aside (its name in the folder), for why.
    KeptResultFates::Fate setAsideFate(const std::string& record, const std::string& aside, const std::string& why) const;

    const std::string dir;
    const CalibrationType kind;
    const std::string prefix;
    const std::filesystem::file_time_type made = std::filesystem::file_time_type::clock::now();
    const std::chrono::steady_clock::time_point madeSteady = std::chrono::steady_clock::now();
    mutable std::mutex mutex;
    // When each record this object kept was written (under mutex).
    std::map<std::string, std::chrono::steady_clock::time_point> keptHere;
    KeptResultFates fates;
    // Records that could not be set aside, logged once (under mutex).
    std::set<std::string> notSetAside;
};

}  // namespace korvane::sensor
