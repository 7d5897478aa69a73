/*
 * Settles the calibration results that cut runs left kept, by asking each one's sensor whether it
 * holds the result. follow wires in the owner and starts a thread that calls pass at an interval;
 * pass walks the kept records and hands those that read and that no run owns to settle, which
 * stores the result, drops it or leaves it for later. retryAt, guarded by passMutex, carries the
 * pauses between passes, while loopMutex guards the stop flag. The functions at the end compare a
 * sensor's record with a run's mark.
 */
#include "LeftCalibrationResults.h"

#include "calibration/KindStateMachine.h"
#include "dblayer/DbCalibrationManagement.h"

#include "logging/Logger.h"

#include <Poco/DateTime.h>
#include <Poco/DateTimeParser.h>

#include <algorithm>
#include <cmath>

namespace korvane::sensor {

LeftCalibrationResults::LeftCalibrationResults(std::shared_ptr<PendingCalibrationResults> pending,
                                               std::shared_ptr<dblayer::DbCalibrationManagement> calibrationDb,
                                               SensorCheck check, std::string logName,
                                               std::chrono::milliseconds retryPause,
                                               std::chrono::milliseconds landingTime)
    : pending(std::move(pending)),
      calibrationDb(std::move(calibrationDb)),
      check(std::move(check)),
      logName(std::move(logName)),
      retryPause(retryPause),
      landingTime(landingTime) {}

LeftCalibrationResults::~LeftCalibrationResults() { stopPasses(); }

// The flag is set under loopMutex so that the thread cannot miss it between its test and its
// sleep. The lock is released before the join, since the thread takes it again after a pass and
// could otherwise never end. A second call finds nothing to join.
void LeftCalibrationResults::stopPasses() {
    {
        std::lock_guard<std::mutex> guard(loopMutex);
        stopping = true;
    }
    wake.notify_all();
    if (loop.joinable()) loop.join();
}

void LeftCalibrationResults::follow(std::mutex& ownerMutex, Owned owned,
                                    const std::function<void(const std::string&)>& added, Owned retrying) {
    // Set before the thread starts, which reads onStored without a lock. Whether added holds a
    // function is asked at each call.
    onStored = [&added](const std::string& sensorId) {
        if (added) added(sensorId);
    };
    startPasses(
        [this, &ownerMutex, owned = std::move(owned), retrying = std::move(retrying)] {
            // A predicate that was not given stays null, which pass takes as no. Otherwise
            // ownerMutex is held for the one question and released before settle asks the sensor.
            const auto underOwner = [&ownerMutex](const Owned& asked) -> Owned {
                if (!asked) return nullptr;
                return [&ownerMutex, &asked](const CalibrationResult& kept) {
                    std::lock_guard<std::mutex> guard(ownerMutex);
                    return asked(kept);
                };
            };
            pass(underOwner(owned), std::string(), underOwner(retrying));
        },
        std::chrono::seconds(2));
}

// Not to be called while passes run: assigning over a joinable thread ends the program. stopping
// is never reset, so a start after stopPasses would end without a pass.
void LeftCalibrationResults::startPasses(std::function<void()> passOnce, std::chrono::milliseconds interval) {
    loop = std::thread([this, passOnce = std::move(passOnce), interval] {
        // The first pass after one interval: the owner is wired by then; each wait begins when
        // the pass before has ended.
        std::unique_lock<std::mutex> wait(loopMutex);
        // wait_for returns the flag: false after a full interval, which runs a pass, true once
        // stopping is set, which ends the thread. loopMutex is free during passOnce, so stopPasses
        // can set the flag meanwhile.
        while (!wake.wait_for(wait, interval, [this] { return stopping; })) {
            wait.unlock();
            passOnce();
            wait.lock();
        }
    });
}

void LeftCalibrationResults::pass(const Owned& owned, const std::string& onlySensor, const Owned& retrying) {
    std::lock_guard<std::mutex> guard(passMutex);
    pending->removeStaleTemporaries();
    pending->recordUntoldSetAside();
    for (const std::string& record : pending->records()) {
        // A record put off at second 0 with a pause of 10 seconds is passed over by the two-second
        // passes until second 10, which spares a sensor that does not answer.
        const auto pause = retryAt.find(record);
        if (onlySensor.empty() && pause != retryAt.end() && std::chrono::steady_clock::now() < pause->second) continue;
        auto loaded = pending->load(record);
        if (loaded.found == PendingCalibrationResults::Found::kNothing ||
            loaded.found == PendingCalibrationResults::Found::kOtherKind) {
            continue;
        }
        if (loaded.found == PendingCalibrationResults::Found::kUnreadable) {
            // Nothing of it can be stored, and it is no one's to delete: out of the way, with a word.
            pending->setAside(record, loaded.why);
            continue;
        }
        CalibrationResult& result = loaded.result;
        if (!onlySensor.empty() && result.device_id() != onlySensor) continue;
        if (owned && owned(result)) continue;
        if (settle(result, loaded.keptBy, retrying && retrying(result)) == Outcome::kDone) {
            retryAt.erase(record);
        } else {
            retryAt[record] = std::chrono::steady_clock::now() + retryPause;
        }
    }
}

bool writeMayStillLand(std::chrono::steady_clock::time_point sentBy, std::chrono::milliseconds landingTime) {
    return std::chrono::steady_clock::now() < sentBy + landingTime;
}

LeftCalibrationResults::Outcome LeftCalibrationResults::settle(CalibrationResult& result,
                                                               std::chrono::steady_clock::time_point keptBy,
                                                               bool retried) {
    const std::string& id = result.device_id();
    // The check first: it also brings what follows the calibration on the sensor up to date.
    const Holding holding = check(result);
    switch (holding) {
        case Holding::kNotHeld:
            // The write sent when it was kept may land still, or the run's Retry writes it again.
            if (retried || writeMayStillLand(keptBy, landingTime)) return Outcome::kLater;
            logging::logWarning() << logName << ": the sensor " << id
                                  << " shows another calibration in force and not that of a cut run; its result is dropped.";
            return pending->settle(result, KeptResultFates::Fate::NOT_TAKEN) ? Outcome::kDone : Outcome::kLater;
        case Holding::kUnknown:
            return Outcome::kLater;
        case Holding::kHeld:
        case Holding::kTaken:
            break;
    }
    const bool elsewhereInForce = holding == Holding::kTaken;
    // Asked first because a result comes here again when its fate could not be written or the
    // program ended before its record was removed; it is then neither added nor reported twice.
    if (calib::isResultStored(*calibrationDb, result)) {
        return pending->settle(result, KeptResultFates::Fate::STORED, elsewhereInForce) ? Outcome::kDone
                                                                                         : Outcome::kLater;
    }
    proto::korvane::ds::status::RequestStatus stored;
    calibrationDb->AddNewCalibrationResult(result, &stored);
    if (!stored.successfull()) {
        logging::logWarning() << logName << ": the result of a cut run the sensor " << id
                              << " holds could not be stored yet: " << stored.error().text();
        return Outcome::kLater;
    }
    logging::logWarning() << logName << ": the result of a cut run the sensor " << id << " took ("
                          << result.sensor_calibration_internal_id() << ") is stored"
                          << (holding == Holding::kTaken ? "; the sensor now holds a calibration made elsewhere." : ".");
    // Runs with passMutex held: a callback that calls pass would wait for itself.
    if (onStored) onStored(id);
    // Stored: should its fate not be written, the next pass finds it stored and writes it then.
    return pending->settle(result, KeptResultFates::Fate::STORED, elsewhereInForce) ? Outcome::kDone
                                                                                     : Outcome::kLater;
}

bool sameCalibrationTime(const std::string& first, const std::string& second) {
    Poco::DateTime a, b;
    int zoneA = 0, zoneB = 0;
    if (!Poco::DateTimeParser::tryParse(first, a, zoneA) || !Poco::DateTimeParser::tryParse(second, b, zoneB)) {
        return false;
    }
    // The zone offset in seconds is taken off: 15:04:05+0100 less 3600 and 14:04:05Z less 0 give
    // the same second. Fractions are dropped, so 05.1 and 05.9 are equal while 05.9 and 06.0 are
    // not.
    return a.timestamp().epochTime() - zoneA == b.timestamp().epochTime() - zoneB;
}

namespace {

// Single precision keeps about seven digits.
bool sameToSensorPrecision(double a, double b) {
    // At 1000 the tolerance is 0.001, so 1000.0005 is the same value and 1000.002 is not.
    // kSmallest serves values near zero: 0 and 5e-10 are equal. A value that is not a number
    // equals none.
    constexpr double kRelative = 1e-6;
    constexpr double kSmallest = 1e-9;
    return std::fabs(a - b) <= std::max(kSmallest, kRelative * std::max(std::fabs(a), std::fabs(b)));
}

// The run's user as a sensor keeps it: its first bytes, as many as the record's field holds
// (the field's last byte is the text's end, or one more of the name).
bool sameUserAsKept(const std::string& run, const std::string& record) {
    // A name of 20 bytes matches a record of its first 15 or its first 16; a name of up to 15
    // bytes must match whole.
    return record == run.substr(0, kSensorUserNameBytes - 1) || record == run.substr(0, kSensorUserNameBytes);
}

}  // namespace

bool isRunRecord(const RecordMark& run, const RecordMark& record) {
    const bool sameUser = sameUserAsKept(run.user, record.user);
    if (!sameUser || !sameCalibrationTime(record.time, run.time) || record.values.size() != run.values.size()) {
        return false;
    }
    for (std::size_t i = 0; i < run.values.size(); ++i) {
        if (!sameToSensorPrecision(run.values[i], record.values[i])) return false;
    }
    return true;
}

}  // namespace korvane::sensor
