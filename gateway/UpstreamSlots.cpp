#include "gateway/UpstreamSlots.h"

namespace korvane::gateway {

UpstreamSlots::Slot::~Slot() {
    if (owner) owner->give(target);
}

UpstreamSlots::UpstreamSlots() : UpstreamSlots(Settings{}) {}

UpstreamSlots::UpstreamSlots(Settings limits) : settings(limits) {}

bool UpstreamSlots::mayTake(const Target& target) const {
    return taken < settings.exchanges && target.taken < settings.perTarget &&
           (target.taken == 0 || settings.exchanges - taken > settings.reserve);
}

UpstreamSlots::Slot UpstreamSlots::take(const std::string& name) {
    std::unique_lock<std::mutex> lock(mutex);
    const auto entry = targets.try_emplace(name).first;
    Target& target = entry->second;
    if (!mayTake(target)) {
        if (waiting >= settings.waiters || target.waiting >= settings.perTarget) return refuse(entry);
        ++waiting;
        ++target.waiting;
        const bool free = freed.wait_for(lock, settings.maxWait, [&] { return mayTake(target); });
        --waiting;
        --target.waiting;
        if (!free) return refuse(entry);
    }
    ++taken;
    ++target.taken;
    return Slot(this, entry);
}

UpstreamSlots::Slot UpstreamSlots::refuse(Targets::iterator entry) {
    const bool targetFull = entry->second.taken >= settings.perTarget;
    const int underWay = targetFull ? entry->second.taken : taken;
    forgetIdle(entry);
    return Slot(targetFull, underWay);
}

void UpstreamSlots::give(Targets::iterator entry) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        --taken;
        --entry->second.taken;
        forgetIdle(entry);
    }
    freed.notify_all();  // waiters of other targets may take it too
}

void UpstreamSlots::forgetIdle(Targets::iterator entry) {
    if (entry->second.taken == 0 && entry->second.waiting == 0) targets.erase(entry);
}

}  // namespace korvane::gateway
