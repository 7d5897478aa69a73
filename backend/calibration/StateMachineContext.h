#pragma once

#include "EventData.h"

#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

namespace korvane::calib {

class CalibrationStateMachine;

// What every calibration run knows: accepted events, the status clients see and its machine.
// Each accessor takes the lock for one read or one write and never calls out.
//
// Threads: the gRPC pool (status, events), the step task and the transition threads. Shared by
// the machine and its tasks. Locks: lock (read-write) guards every field and is innermost.
class StateMachineContext {
public:
    using Status = proto::korvane::ds::calibration::Status;

    explicit StateMachineContext(CalibrationStateMachine* machine) : machine(machine) {}
    virtual ~StateMachineContext() = default;

    void addEvent(std::shared_ptr<EventData> event);
    std::vector<std::shared_ptr<EventData>> getEvents() const;
    Status getStatus() const;
    std::string getStatusMessage() const;
    void setStatus(Status status, const std::string& message);
    void setStatus(Status status);
    void setStatusMessage(const std::string& message);
    void clearStatus();
    CalibrationStateMachine* getStateMachine() const { return machine; }

    // Asks the run's step task, if one runs, to stop; returns at once.
    virtual void cancelStepTask() {}

protected:
    mutable std::shared_mutex lock;

private:
    std::vector<std::shared_ptr<EventData>> events;
    Status status = proto::korvane::ds::calibration::kOk;
    std::string statusMessage;
    CalibrationStateMachine* const machine;
};

}  // namespace korvane::calib
