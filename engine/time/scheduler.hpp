#pragma once
// Delayed calls and waiting routines, run in the order their time comes.
#include "engine/time/routine.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Clock;

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs fn once after `seconds` of scaled time, unless `owner` is removed first.
    void callLater(Anchor* owner, float seconds, std::function<void()> fn, bool realTime = false);
    // Starts a routine: it runs at once up to its first wait.
    void start(Anchor* owner, Routine routine);
    // Resumes h after `seconds` (used by WaitSeconds).
    void resumeLater(Routine::Handle h, float seconds, bool realTime);

    // Runs every entry whose time has come, in time order, then scheduling order.
    // Entries scheduled while this runs wait for the next call.
    void runDue();
    // Drops entries whose owner is gone.
    void purge();
    void clear();
    std::size_t pending() const { return entries_.size(); }

private:
    struct Entry {
        double due;
        uint64_t seq;
        bool realTime;
        Anchor* owner; // retained
        std::function<void()> call; // either a call...
        Routine::Handle routine;    // ...or a routine to resume
    };
    void resume(Routine::Handle h);
    void dispose(Entry& e);

    const Clock& clock_;
    std::vector<Entry> entries_;
    std::vector<Entry> due_;
    uint64_t nextSeq_ = 0;
};

} // namespace engine
