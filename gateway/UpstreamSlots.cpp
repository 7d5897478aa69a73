#include "gateway/UpstreamSlots.h"

namespace korvane::gateway {

UpstreamSlots::Slot::~Slot() {
    if (owner) owner->give();
}

UpstreamSlots::UpstreamSlots() : UpstreamSlots(Settings{}) {}

UpstreamSlots::UpstreamSlots(Settings limits) : settings(limits) {}

UpstreamSlots::Slot UpstreamSlots::take() {
    std::unique_lock<std::mutex> lock(mutex);
    if (taken >= settings.exchanges) {
        if (waiting >= settings.waiters) return Slot(nullptr);
        ++waiting;
        const bool free = freed.wait_for(lock, settings.maxWait, [this] { return taken < settings.exchanges; });
        --waiting;
        if (!free) return Slot(nullptr);
    }
    ++taken;
    return Slot(this);
}

void UpstreamSlots::give() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        --taken;
    }
    freed.notify_one();
}

}  // namespace korvane::gateway
