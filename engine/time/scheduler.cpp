/*
 * Keeps delayed calls and suspended coroutines in one unsorted list, each stamped with an absolute
 * due time on the scaled or the real clock. A routine runs until it awaits, which queues its
 * handle again through its promise's scheduler pointer; runDue later takes it out and resumes it.
 * Each queued call holds one reference on its owner, while a routine holds one for its whole life,
 * given back when its frame is destroyed.
 */
#include "engine/time/scheduler.hpp"

#include "engine/core/handle.hpp"
#include "engine/time/clock.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

void WaitSeconds::await_suspend(Routine::Handle h) const {
    assert(h.promise().scheduler && "A routine awaited wait() without being started through startRoutine");
    h.promise().scheduler->resumeLater(h, seconds, realTime);
}

Scheduler::~Scheduler() { clear(); }

void Scheduler::callLater(Anchor* owner, float seconds, std::function<void()> fn, bool realTime) {
    if (owner) owner->retain();
    const double now = realTime ? clock_.realTime() : clock_.time();
    entries_.push_back({now + seconds, nextSeq_++, realTime, owner, std::move(fn), {}});
}

void Scheduler::start(Anchor* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    // The frame is still suspended at its start, so the promise is filled in before the body can
    // reach a wait that needs it.
    h.promise().scheduler = this;
    h.promise().owner = owner;
    if (owner) owner->retain();
    resume(h);
}

void Scheduler::resumeLater(Routine::Handle h, float seconds, bool realTime) {
    const double now = realTime ? clock_.realTime() : clock_.time();
    // The entry's owner stays null because the promise already holds the reference; setting it
    // here would make dispose release twice.
    entries_.push_back({now + seconds, nextSeq_++, realTime, nullptr, {}, h});
}

void Scheduler::resume(Routine::Handle h) {
    Anchor* owner = h.promise().owner;
    if (owner && !owner->alive()) {
        owner->release();
        h.destroy();
        return;
    }
    h.resume();
    // A finished routine stays suspended at its end, so its frame must be destroyed here; an
    // unfinished one has queued itself again.
    if (h.done()) {
        if (owner) owner->release();
        h.destroy();
    }
}

void Scheduler::dispose(Entry& e) {
    if (e.routine) {
        // Read the owner before destroy, since the promise lives inside the frame.
        if (Anchor* owner = e.routine.promise().owner) owner->release();
        e.routine.destroy();
        e.routine = {};
    }
    if (e.owner) e.owner->release();
    e.owner = nullptr;
    e.call = nullptr;
}

void Scheduler::runDue() {
    const double now = clock_.time();
    const double realNow = clock_.realTime();
    auto isDue = [&](const Entry& e) { return e.due <= (e.realTime ? realNow : now); };
    // Entries not yet due move to the front; a 0.5 s wait made at time 10 stays there until the
    // clock reaches 10.5.
    auto split = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& e) { return !isDue(e); });
    if (split == entries_.end()) return;
    due_.assign(std::make_move_iterator(split), std::make_move_iterator(entries_.end()));
    entries_.erase(split, entries_.end());
    std::sort(due_.begin(), due_.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // Running from a local batch keeps the loop valid if a callback calls runDue again and refills
    // due_.
    std::vector<Entry> batch;
    batch.swap(due_);
    for (Entry& e : batch) {
        if (e.routine) {
            Routine::Handle h = e.routine;
            e.routine = {};
            resume(h);
        } else {
            if (!e.owner || e.owner->alive()) e.call();
            if (e.owner) e.owner->release();
            e.owner = nullptr;
        }
    }
    batch.clear();
    if (due_.empty()) due_.swap(batch); // keep the capacity
}

void Scheduler::purge() {
    auto dead = [](const Entry& e) {
        Anchor* owner = e.routine ? e.routine.promise().owner : e.owner;
        return owner && owner->object == nullptr;
    };
    for (Entry& e : entries_)
        if (dead(e)) dispose(e);
    // Disposed entries have neither routine nor call, which marks them for removal.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return !e.routine && !e.call; }),
                   entries_.end());
}

void Scheduler::clear() {
    for (Entry& e : entries_) dispose(e);
    entries_.clear();
}

} // namespace engine
