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
// (LeftCalibrationResults) every two seconds from construction on; a kept result the live run
// still owns (Machine::keeps), or whose failed transfer's Retry writes it again
// (Machine::retriesWriteOf), is left to that run. A start does not wait for them: each run keeps
// its own record, so a new run on a sensor leaves what an earlier one left to be settled.
// Threads: as CalibrationKindManager; the passes run on their own thread and take the base's
// mutex only to ask the machine, never across a request to the sensor manager; they end in this
// destructor.
template <typename Kind>
class KeptResultsKindManager : public calib::CalibrationKindManager<Kind> {
    using Base = calib::CalibrationKindManager<Kind>;

public:
    using typename Base::CalibrationDbPtr;
    using typename Base::ActingUserPtr;
    using typename Base::MachineFactory;
    using typename Base::InitRequest;

    // What became of this kind's kept results (also after a restart), and the user's word that a
    // record set aside has been told. Touch no sensor and take no lock of the kind.
    void GetKeptCalibrationResultFates(const KeptResultFates::Request& request, KeptResultFates::Response& response) const {
        leftResults->results().answerFates(request, response);
    }
    void AcknowledgeKeptCalibrationResultFate(const proto::korvane::ds::calibration::KeptResultFateAcknowledgement& request,
                                              proto::korvane::ds::status::RequestStatus& response) {
        leftResults->results().acknowledge(request, response);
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
        leftResults->follow(
            this->mutex, [this](const typename Base::CalibrationResult& kept) { return this->stateMachine->keeps(kept); },
            this->onCalibrationResultAdded,
            [this](const typename Base::CalibrationResult& kept) { return this->stateMachine->retriesWriteOf(kept); });
    }

    ~KeptResultsKindManager() { leftResults->stopPasses(); }

private:
    const std::unique_ptr<LeftCalibrationResults> leftResults;
};

}  // namespace korvane::sensor
