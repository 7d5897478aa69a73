#pragma once

#include "calibrationdata/KeptResultFates.h"
#include "korvane_o2calibration_kept.pb.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace korvane::o2cal {

using KeptO2Calibration = kept::KeptO2Calibration;

// What an oxygen calibration keeps on disk for its sensor (the runtime settings it found, the
// calibration then in force and, from the transfer on, its result) until the sensor, its settings
// and the stored results agree again, so that a backend that ends abruptly can settle the run
// when it starts again. One regular file per sensor, named by the hex form of its id, written
// whole or not at all.
// What became of a kept result once settled is recorded in KeptResultFates of the oxygen kind
// ("<directory>-settled", beside it), as the other kinds record theirs.
// It also holds, in memory, what the user is to be told of the records settled without a run
// (the next run on the sensor says it).
// Threads: any; mutex serialises the file operations and the notices. claim(id) is the lock
// under which a run or the restorer decides about a sensor's record and acts on it.
class SavedRuntimeSettingsStore {
public:
    enum class Found { Nothing, Record, Unreadable, NotAFile };
    struct Loaded {
        Found found = Found::Nothing;
        KeptO2Calibration record;
        // Why the record cannot be used (Unreadable, NotAFile), in words for the user; detail, with
        // the path and the reader's own text, goes to the log only.
        std::string why;
        std::string detail;
    };

    // directory: created on the first save; an empty text keeps nothing and saves successfully.
    explicit SavedRuntimeSettingsStore(std::string directory);

    // "<application data directory>/calibration/oxygen-restore".
    static std::string defaultDirectory();

    // Durable once it answers an empty text; otherwise the reason it failed, in words for the user
    // (the path and the system's text are logged). A record needs its settings.
    std::string save(const std::string& sensorId, const KeptO2Calibration& record);
    // Never waits on what stands at the record's path.
    Loaded load(const std::string& sensorId) const;
    void remove(const std::string& sensorId);
    // A copy of a record that cannot serve (unreadable, or not fitting the sensor) kept beside
    // the kept ones under a name of its own ("<name>.set-aside", then ".set-aside.2", …, never one kept before), for
    // whoever looks into it later; the record itself stays until the caller replaces it. Empty
    // when kept (or nothing is at the path); otherwise why not. unreadable: why the record did
    // not read; whether it held a result the sensor took is then not known, and its SET_ASIDE
    // fate is recorded too (empty only once that is durable).
    std::string keepAside(const std::string& sensorId, const std::string& unreadable = std::string());
    // The sensors a regular file is kept for.
    std::vector<std::string> sensors() const;
    // Removes the temporaries that writes of records and fates left when the process ended
    // during them (before this store was made).
    void removeStaleTemporaries() const;

    std::unique_lock<std::mutex> claim(const std::string& sensorId) const;
    // The claim when no one holds it; otherwise a lock that owns nothing.
    std::unique_lock<std::mutex> tryClaim(const std::string& sensorId) const;

    // What became of the result a record kept (STORED or NOT_TAKEN), durable once true; the
    // caller removes the record after it. elsewhereInForce: stored, but the sensor measures with
    // a newer calibration made elsewhere.
    bool recordFate(const proto::korvane::ds::calibration::CalibrationResult& result,
                    sensor::KeptResultFates::Fate::Fate fate, bool elsewhereInForce = false);
    // The results records keep (KEPT) and the recorded fates the request asks for, appended.
    void answerFates(const sensor::KeptResultFates::Request& request, sensor::KeptResultFates::Response& response) const;
    // Marks a record set aside as told; false when there is none of that name.
    bool acknowledge(const std::string& setAsideRecord) { return fates.acknowledge(setAsideRecord); }

    // When the unanswered write the sensor's record notes went out, on the steady clock, or a
    // later instant: the save that noted it here, or this store's making for a record an earlier
    // process saved (its write went out before this process began).
    std::chrono::steady_clock::time_point unansweredWriteBy(const std::string& sensorId) const;

    void addNotice(const std::string& sensorId, const std::string& notice);
    // The notices kept for the sensor, one a line, and forgets them.
    std::string takeNotices(const std::string& sensorId);

    const std::string& directory() const { return dir; }

    // The record's text and back (the text of an earlier release's record is read too; a text
    // nested deeper than the JSON bound is refused before it is parsed). Empty when the record
    // cannot be printed whole.
    static std::string toText(const KeptO2Calibration& record);
    static bool fromText(const std::string& text, KeptO2Calibration& record, std::string& why);

private:
    std::string pathOf(const std::string& sensorId) const;
    // When the sensor's record was last written (UTC, ISO 8601), empty when it is not there.
    std::string keptAt(const std::string& sensorId) const;
    std::shared_ptr<std::mutex> claimOf(const std::string& sensorId) const;

    const std::string dir;
    const std::filesystem::file_time_type made = std::filesystem::file_time_type::clock::now();
    const std::chrono::steady_clock::time_point madeSteady = std::chrono::steady_clock::now();
    mutable std::mutex mutex;
    mutable std::map<std::string, std::shared_ptr<std::mutex>> claims;
    // The unanswered write each record saved here notes, and when it was saved (under mutex).
    std::map<std::string, std::pair<std::string, std::chrono::steady_clock::time_point>> unansweredHere;
    std::map<std::string, std::string> notices;
    // The records that did not read and were logged.
    mutable std::set<std::string> reported;
    sensor::KeptResultFates fates;
};

}  // namespace korvane::o2cal
