#pragma once

#include "calibration/CalibrationKindManager.h"
#include "calibrationdata/LeftCalibrationResults.h"
#include "calibrationdata/PendingCalibrationResults.h"

#include <memory>
#include <mutex>
#include <string>

namespace korvane::sensor {

// A kind's manager whose runs keep their result from just before the sensor is written until it
// is stored (Machine::keepResultsIn): what cut runs left is settled against the sensor
// (LeftCalibrationResults) every two seconds from construction on and before each start on that
// sensor; a kept result the live run still owns (Machine::keeps) is left to that run.
// Threads: as CalibrationKindManager; the passes run on their own thread under the base's mutex
// and touch only the base and the passes' own members, so they end in this destructor.
template <typename Kind>
class KeptResultsKindManager : public calib::CalibrationKindManager<Kind> {
    using Base = calib::CalibrationKindManager<Kind>;

public:
    using typename Base::CalibrationDbPtr;
    using typename Base::ActingUserPtr;
    using typename Base::MachineFactory;
    using typename Base::InitRequest;

    // As the base's initialize, with a result a cut run left for the request's sensor settled first.
    void initialize(const InitRequest& request, typename Kind::InitResponse& response) {
        if (!request.sensorid().empty()) {
            std::lock_guard<std::mutex> guard(this->mutex);
            settleLeftResults(request.sensorid());
        }
        Base::initialize(request, response);
    }

protected:
    // factory makes the kind's machines, each then keeping its results in kept; holds is the
    // kind's check of what its sensor holds.
    KeptResultsKindManager(CalibrationDbPtr calibrationDb, ActingUserPtr actingUser, MachineFactory factory,
                           std::shared_ptr<PendingCalibrationResults> kept, LeftCalibrationResults::SensorCheck holds)
        : Base(calibrationDb, std::move(actingUser),
               [factory = std::move(factory), kept](const InitRequest& request) {
                   auto machine = factory(request);
                   machine->keepResultsIn(kept);
                   return machine;
               }),
          leftResults(std::make_unique<LeftCalibrationResults>(kept, calibrationDb, std::move(holds),
                                                               Base::managerName())) {
        leftResults->follow(this->mutex, [this] { settleLeftResults(); }, this->onCalibrationResultAdded);
    }

    ~KeptResultsKindManager() { leftResults->stopPasses(); }

    // Stores or drops what cut runs left kept (caller holds mutex).
    void settleLeftResults(const std::string& onlySensor = std::string()) {
        leftResults->pass([this](const typename Base::CalibrationResult& result) { return this->stateMachine->keeps(result); },
                          onlySensor);
    }

private:
    const std::unique_ptr<LeftCalibrationResults> leftResults;
};

}  // namespace korvane::sensor
