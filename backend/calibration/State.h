#pragma once

#include <memory>

namespace korvane::utils {

// One state of a StateMachine: decides on each event, with optional entry and exit work.
template <typename EventT, typename EventDataT, typename StatusT, typename ContextT>
class State {
public:
    explicit State(std::shared_ptr<ContextT> context) : context(std::move(context)) {}
    virtual ~State() = default;

    virtual void onEnter() {}
    virtual void onExit() {}
    virtual StatusT handleEvent(EventT event, std::shared_ptr<EventDataT>& data) = 0;

protected:
    std::shared_ptr<ContextT> context;
};

}  // namespace korvane::utils
