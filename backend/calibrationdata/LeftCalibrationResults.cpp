#include "LeftCalibrationResults.h"

#include "dblayer/DbCalibrationManagement.h"

#include "logging/Logger.h"

#include <Poco/DateTime.h>
#include <Poco/DateTimeParser.h>

#include <cstdlib>

namespace korvane::sensor {

namespace {
// A sensor that could not tell: its requests may each wait for the client's time-out.
constexpr std::chrono::seconds kRetryPause{10};
}  // namespace

LeftCalibrationResults::LeftCalibrationResults(std::shared_ptr<PendingCalibrationResults> pending,
                                               std::shared_ptr<dblayer::DbCalibrationManagement> calibrationDb,
                                               SensorCheck check, std::string logName)
    : pending(std::move(pending)),
      calibrationDb(std::move(calibrationDb)),
      check(std::move(check)),
      logName(std::move(logName)) {}

LeftCalibrationResults::~LeftCalibrationResults() { stopPasses(); }

void LeftCalibrationResults::stopPasses() {
    {
        std::lock_guard<std::mutex> guard(loopMutex);
        stopping = true;
    }
    wake.notify_all();
    if (loop.joinable()) loop.join();
}

void LeftCalibrationResults::follow(std::mutex& ownerMutex, std::function<void()> settle,
                                    const std::function<void(const std::string&)>& added) {
    onStored = [&added](const std::string& sensorId) {
        if (added) added(sensorId);
    };
    startPasses(
        [&ownerMutex, settle = std::move(settle)] {
            std::lock_guard<std::mutex> guard(ownerMutex);
            settle();
        },
        std::chrono::seconds(2));
}

void LeftCalibrationResults::startPasses(std::function<void()> passOnce, std::chrono::milliseconds interval) {
    loop = std::thread([this, passOnce = std::move(passOnce), interval] {
        // The first pass after one interval: the owner is wired by then.
        std::unique_lock<std::mutex> wait(loopMutex);
        while (!wake.wait_for(wait, interval, [this] { return stopping; })) {
            wait.unlock();
            passOnce();
            wait.lock();
        }
    });
}

void LeftCalibrationResults::pass(const Owned& owned, const std::string& onlySensor) {
    const auto now = std::chrono::steady_clock::now();
    for (const std::string& id : pending->sensors()) {
        if (!onlySensor.empty() && id != onlySensor) continue;
        const auto pause = retryAt.find(id);
        if (onlySensor.empty() && pause != retryAt.end() && now < pause->second) continue;
        auto result = pending->load(id);
        if (!result) {
            // Nothing of it can be stored; a record that does not read is only in the way.
            logging::logError() << logName << ": the kept result of " << id << " does not read; it is dropped.";
            pending->remove(id, "");
            continue;
        }
        if (owned && owned(*result)) continue;
        if (settle(*result) == Outcome::kDone) {
            pending->remove(id, result->header().itemuuid());
            retryAt.erase(id);
        } else {
            retryAt[id] = now + kRetryPause;
        }
    }
}

LeftCalibrationResults::Outcome LeftCalibrationResults::settle(CalibrationResult& result) {
    const std::string& id = result.device_id();
    // The check first: it also brings what follows the calibration on the sensor up to date.
    switch (check(result)) {
        case Holding::kNotHeld:
            logging::logWarning() << logName << ": the sensor " << id
                                  << " does not hold the calibration of a cut run; its result is dropped.";
            return Outcome::kDone;
        case Holding::kUnknown:
            return Outcome::kLater;
        case Holding::kHeld:
            break;
    }
    if (alreadyStored(result)) return Outcome::kDone;
    proto::korvane::ds::status::RequestStatus stored;
    calibrationDb->AddNewCalibrationResult(result, &stored);
    if (!stored.successfull()) {
        logging::logWarning() << logName << ": the result of a cut run the sensor " << id
                              << " holds could not be stored yet: " << stored.error().text();
        return Outcome::kLater;
    }
    logging::logWarning() << logName << ": the result of a cut run the sensor " << id << " holds ("
                          << result.sensor_calibration_internal_id() << ") is stored.";
    if (onStored) onStored(id);
    return Outcome::kDone;
}

bool LeftCalibrationResults::alreadyStored(const CalibrationResult& result) const {
    proto::korvane::ds::common::UniqueID item;
    item.set_uuid(result.header().itemuuid());
    CalibrationResult found;
    proto::korvane::ds::status::RequestStatus status;
    calibrationDb->GetASpecificCalibrationResult(item, &found, &status);
    return status.successfull() && found.header().itemuuid() == result.header().itemuuid();
}

bool sameCalibrationTime(const std::string& first, const std::string& second) {
    Poco::DateTime a, b;
    int zoneA = 0, zoneB = 0;
    if (!Poco::DateTimeParser::tryParse(first, a, zoneA) || !Poco::DateTimeParser::tryParse(second, b, zoneB)) {
        return false;
    }
    const auto utcA = a.timestamp().epochTime() - zoneA;
    const auto utcB = b.timestamp().epochTime() - zoneB;
    return std::llabs(static_cast<long long>(utcA - utcB)) <= 1;
}

}  // namespace korvane::sensor
