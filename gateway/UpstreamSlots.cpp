/*
 * Shares a bounded number of exchanges among named targets, with all counts and queues under one
 * mutex. A request gets a Slot at once, joins its target's queue or is refused; take blocks its
 * thread for this, while takeLater leaves a callback. A held Slot comes back through give when it
 * is destroyed, and handOut passes free slots on to waiters before forgetIdle drops an idle
 * target. Callbacks are collected in Calls and made after the lock, because one may drop its Slot,
 * which locks the same mutex again.
 */
#include "gateway/UpstreamSlots.h"

#include <algorithm>

namespace korvane::gateway {

// An empty or moved-from Slot has no owner and gives nothing back. A held one locks the mutex in
// give, so it must not be destroyed while that mutex is held.
UpstreamSlots::Slot::~Slot() {
    if (owner) owner->give(target, abandoned);
}

void UpstreamSlots::Slot::giveUp() {
    if (!owner || abandoned) return;
    // Keeps a second call from counting twice, and tells the destructor to take this one off
    // givenUp again.
    abandoned = true;
    owner->giveUp(target);
}

UpstreamSlots::UpstreamSlots() : UpstreamSlots(Settings{}) {}

UpstreamSlots::UpstreamSlots(Settings limits) : settings(limits) {}

// A stalled target takes none; a target with one under way leaves the reserve.
bool UpstreamSlots::mayTake(const Target& target) const {
    if (target.givenUp >= settings.givenUp) return false;
    // With the defaults, a target with one under way may take while at most 93 are taken, as 96 -
    // 93 = 3 > 2; at 94 or 95 only a target with none may.
    return taken < settings.exchanges && (target.taken == 0 || settings.exchanges - taken > settings.reserve);
}

UpstreamSlots::Slot UpstreamSlots::take(const std::string& name, Clock::time_point deadline) {
    Calls calls;  // a loop's request displaced by this one, called after the lock
    // Answers a displaced request even if something throws before the run below, such as the
    // waiter's allocation; lock is declared later, so it is released first.
    struct Call {
        Calls& calls;
        ~Call() { run(calls); }
    } call{calls};
    std::unique_lock<std::mutex> lock(mutex);
    const auto entry = targets.try_emplace(name).first;
    Target& target = entry->second;
    if (takeFree(entry)) return Slot(this, entry);
    if (target.givenUp >= settings.givenUp) return refuse(entry, Refusal::Stalled);
    if (!placeToWait(entry, calls)) return refuse(entry, Refusal::NoPlace);
    const auto self = std::make_shared<Waiter>();
    self->ticket = ++arrivals;
    target.queue.push_back(self);
    ++target.present;
    ++waiting;
    lock.unlock();
    run(calls);
    lock.lock();
    // A slot may be given between the unlock and this wait; the predicate reads state before
    // sleeping, so that wake-up is not lost. State also decides over the clock: a slot given right
    // at the deadline is kept.
    self->woken.wait_until(lock, deadline, [&] { return self->state != Waiter::State::Waiting; });
    // Until here present kept the entry, and so the iterator, alive.
    --target.present;
    if (self->state == Waiter::State::Given) return Slot(this, entry);  // counted when it was given
    if (self->state == Waiter::State::Waiting) {
        target.queue.erase(std::find(target.queue.begin(), target.queue.end(), self));
        --waiting;
    }
    return refuse(entry, self->state == Waiter::State::Refused ? self->why : Refusal::TimedOut);
}

std::uint64_t UpstreamSlots::takeLater(const std::string& name, Given given) {
    Calls calls;
    std::uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto entry = targets.try_emplace(name).first;
        Target& target = entry->second;
        if (takeFree(entry)) {
            calls.emplace_back(std::move(given), Slot(this, entry));
        } else if (target.givenUp >= settings.givenUp) {
            calls.emplace_back(std::move(given), refuse(entry, Refusal::Stalled));
        } else if (!placeToWait(entry, calls)) {
            calls.emplace_back(std::move(given), refuse(entry, Refusal::NoPlace));
        } else {
            const auto self = std::make_shared<Waiter>();
            self->ticket = ticket = ++arrivals;
            self->given = std::move(given);
            self->target = entry;
            target.queue.push_back(self);
            ++target.present;
            ++waiting;
        }
    }
    run(calls);
    // With the lock gone, another thread may already have called given; the ticket then matches no
    // waiter and withdraw returns false.
    return ticket;
}

bool UpstreamSlots::withdraw(const std::string& name, std::uint64_t ticket) {
    Calls calls;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto entry = targets.find(name);
        if (entry == targets.end()) return false;
        auto& queue = entry->second.queue;
        const auto found =
            std::find_if(queue.begin(), queue.end(), [&](const auto& waiter) { return waiter->ticket == ticket; });
        if (found == queue.end()) return false;
        Given given = std::move((*found)->given);
        queue.erase(found);
        --waiting;
        --entry->second.present;
        calls.emplace_back(std::move(given), refuse(entry, Refusal::TimedOut));
    }
    run(calls);
    return true;
}

void UpstreamSlots::run(Calls& calls) {
    for (auto& [given, slot] : calls) given(std::move(slot));
    calls.clear();
}

// Counts a slot taken at once when the target has none waiting and may take one.
bool UpstreamSlots::takeFree(Targets::iterator entry) {
    Target& target = entry->second;
    // A newcomer does not overtake its own target's waiters, even when a slot is free.
    if (!target.queue.empty() || !mayTake(target)) return false;
    ++taken;
    ++target.taken;
    return true;
}

// A place among the waiters: a free one, or that of the latest waiter of the target with the
// most waiting, when that is more than this target would have.
bool UpstreamSlots::placeToWait(Targets::iterator entry, Calls& calls) {
    if (waiting < settings.waiters) return true;
    auto most = targets.end();
    for (auto it = targets.begin(); it != targets.end(); ++it)
        if (most == targets.end() || it->second.queue.size() > most->second.queue.size()) most = it;
    // The longest queue must exceed this one even after the request joins: with 5 waiting against
    // 3, 5 > 3 + 1 and both end at 4; with 5 against 4 the request is refused, as a swap would
    // only reverse the imbalance.
    if (most == targets.end() || most->second.queue.size() <= entry->second.queue.size() + 1) return false;
    const std::shared_ptr<Waiter> displaced = most->second.queue.back();
    most->second.queue.pop_back();
    --waiting;
    displaced->state = Waiter::State::Refused;
    displaced->why = Refusal::Displaced;
    if (displaced->given) {
        --most->second.present;
        calls.emplace_back(std::move(displaced->given), refuse(most, Refusal::Displaced));
    } else {
        displaced->woken.notify_one();
    }
    return true;
}

UpstreamSlots::Slot UpstreamSlots::refuse(Targets::iterator entry, Refusal why) {
    // The counts are read before forgetIdle, which may erase the entry. A target with 3 under way
    // reports true and 3; one with none while 96 are taken reports false and 96.
    const bool targetFull = entry->second.taken > 0;
    const int underWay = targetFull ? entry->second.taken : taken;
    forgetIdle(entry);
    return Slot(why, targetFull, underWay, waiting);
}

void UpstreamSlots::give(Targets::iterator entry, bool abandoned) {
    Woken woken;
    Calls calls;
    {
        std::lock_guard<std::mutex> lock(mutex);
        --taken;
        --entry->second.taken;
        if (abandoned) --entry->second.givenUp;
        handOut(woken, calls);
        forgetIdle(entry);
    }
    for (const auto& waiter : woken) waiter->woken.notify_one();
    run(calls);
}

// A target that comes to hold `givenUp` given-up exchanges turns its waiters away at once.
void UpstreamSlots::giveUp(Targets::iterator entry) {
    Woken woken;
    Calls calls;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (++entry->second.givenUp >= settings.givenUp) refuseWaiters(entry, Refusal::Stalled, woken, calls);
    }
    for (const auto& waiter : woken) waiter->woken.notify_one();
    run(calls);
}

void UpstreamSlots::refuseWaiters(Targets::iterator entry, Refusal why, Woken& woken, Calls& calls) {
    Target& target = entry->second;
    while (!target.queue.empty()) {
        std::shared_ptr<Waiter> waiter = std::move(target.queue.front());
        target.queue.pop_front();
        --waiting;
        waiter->state = Waiter::State::Refused;
        waiter->why = why;
        if (waiter->given) {
            --target.present;
            // The slot just given up is still counted as taken, so refuse cannot erase the entry
            // this loop works on.
            calls.emplace_back(std::move(waiter->given), refuse(entry, why));
        } else {
            woken.push_back(std::move(waiter));
        }
    }
}

// Gives free slots to waiters: each to the longest waiting of the target with the fewest under way.
void UpstreamSlots::handOut(Woken& woken, Calls& calls) {
    while (waiting > 0 && taken < settings.exchanges) {
        auto best = targets.end();
        for (auto it = targets.begin(); it != targets.end(); ++it) {
            const Target& candidate = it->second;
            if (candidate.queue.empty() || candidate.givenUp >= settings.givenUp) continue;
            if (best == targets.end() || candidate.taken < best->second.taken ||
                (candidate.taken == best->second.taken &&
                 candidate.queue.front()->ticket < best->second.queue.front()->ticket))
                best = it;
        }
        // No other candidate could take either: the one with the fewest under way fails only on
        // the reserve, and those with as many or more fail it too.
        if (best == targets.end() || !mayTake(best->second)) return;
        Target& target = best->second;
        std::shared_ptr<Waiter> waiter = std::move(target.queue.front());
        target.queue.pop_front();
        --waiting;
        ++taken;
        ++target.taken;
        waiter->state = Waiter::State::Given;
        if (waiter->given) {
            --target.present;
            calls.emplace_back(std::move(waiter->given), Slot(this, best));
        } else {
            woken.push_back(std::move(waiter));
        }
    }
}

// Callers must not use entry afterwards if it was idle. Map iterators to other targets stay valid,
// which lets slots and waiters keep theirs.
void UpstreamSlots::forgetIdle(Targets::iterator entry) {
    if (entry->second.taken == 0 && entry->second.present == 0) targets.erase(entry);
}

}  // namespace korvane::gateway
