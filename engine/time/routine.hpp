#pragma once
// Waiting routines: C++20 coroutines that wait for scaled (or real) seconds.
//
//   engine::Routine Blink() {
//       sprite->enabled = false;
//       co_await engine::wait(0.5f);
//       sprite->enabled = true;
//   }
//   startRoutine(Blink());   // runs up to the first wait now
#include "engine/time/coroutine.hpp"

#include <exception>
#include <utility>

namespace engine {

class Scheduler;
struct Anchor;

class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        Anchor* owner = nullptr; // the behaviour's object; the routine dies with it

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    // Gives the frame to whoever runs it (the scheduler).
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

// co_await wait(seconds): resumes after that many seconds of scaled game time.
struct WaitSeconds {
    float seconds;
    bool realTime = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds, false}; }
// Counts real seconds: goes on while the time scale is 0 (menus over a frozen run).
inline WaitSeconds waitRealtime(float seconds) { return {seconds, true}; }

} // namespace engine
