/*
 * Carries one event with a payload that may be null, stamped with the system clock at
 * construction. Event, payload and time have no setters; only the handling marks change later, and
 * no lock guards them here.
 */
#pragma once

#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_common.pb.h"

#include <chrono>
#include <memory>

namespace korvane::calib {

// One posted event with its optional payload (the init request packed into a Variant).
class EventData {
public:
    using Event = proto::korvane::ds::calibration::Event;
    using State = proto::korvane::ds::calibration::State;
    using Payload = std::shared_ptr<proto::korvane::ds::common::Variant>;

    explicit EventData(Event event, Payload data = nullptr)
        : event(event), data(std::move(data)), timestamp(std::chrono::system_clock::now()) {}
    virtual ~EventData() = default;

    Event getEvent() const { return event; }
    std::chrono::system_clock::time_point getTimestamp() const { return timestamp; }
    // The caller shares the Variant with this event, so a change made through the pointer shows in
    // both.
    Payload getData() const { return data; }
    bool hasData() const { return data != nullptr; }
    bool isHandled() const { return handled; }
    // Leaves handledInState as it was; markHandled sets both.
    void setHandled(bool value) { handled = value; }
    State getHandledInState() const { return handledInState; }
    void markHandled(State state) {
        handled = true;
        handledInState = state;
    }

private:
    Event event;
    bool handled = false;
    // Also the value before any handling, so kIdle alone does not tell that the event was handled
    // in that state.
    State handledInState = proto::korvane::ds::calibration::kIdle;
    Payload data;
    std::chrono::system_clock::time_point timestamp;
};

}  // namespace korvane::calib
