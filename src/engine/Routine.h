#pragma once
#include "engine/Compat.h"
#include <exception>
#include <utility>

/// A timed routine: a coroutine that a behaviour starts by name. It runs at
/// once up to its first wait; the engine resumes it on later frames.
class Routine
{
public:
    struct promise_type
    {
        // g++ 12 would otherwise build an aggregate promise from the coroutine's arguments.
        promise_type() {}

        double resumeAt = 0;   ///< game time at which a Wait is over
        long resumeFrame = -1; ///< frame number at which NextFrame is over, or -1

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset()
    {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

/// Waits `seconds` of scaled game time (stands still at time scale 0).
struct Wait
{
    Wait(float seconds_) : seconds(seconds_) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes on the next frame, whatever the time scale.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
