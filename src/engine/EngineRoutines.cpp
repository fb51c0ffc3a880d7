/*
 * Keeps coroutines in heap-allocated slots and resumes each when its wait is over. An awaited Wait
 * or NextFrame writes the due time or frame into the promise, and RunRoutines compares it with the
 * clock once per unheld frame. Stopping marks a slot and destroys its coroutine; the slot itself
 * is erased later, outside the loops.
 */
#include "engine/Engine.h"

#include "engine/Behaviour.h"

// The engine's timed routines: started by name, resumed after their waits, stopped by name.

void Wait::await_suspend(Routine::Handle h) const noexcept
{
    auto& p = h.promise();
    p.resumeAt = Engine::Current().clock().time + seconds;
    // Selects the time test in RunRoutines; a frame number left by an earlier NextFrame would
    // otherwise win. Game time is scaled, so at timeScale 0.5 a 1 s wait takes 2 real seconds.
    p.resumeFrame = -1;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept
{
    h.promise().resumeFrame = Engine::Current().clock().frameCount + 1;
}

void Engine::StartRoutine(Behaviour& owner, std::string name, Routine routine)
{
    Routine::Handle h = routine.Release();
    if (!h)
        return;
    // Takes over the handle and resumes it for the first time within this call. The slot has its
    // own allocation, so the reference given to Resume survives if the routine starts another and
    // routines_ reallocates.
    routines_.push_back(std::make_unique<RoutineSlot>(RoutineSlot{&owner, std::move(name), h}));
    Resume(*routines_.back());
}

void Engine::Resume(RoutineSlot& slot)
{
    slot.running = true;
    slot.handle.resume();
    slot.running = false;
    // Carries out a stop requested while the routine was running; a coroutine may only be
    // destroyed while suspended.
    if (slot.stopped || slot.handle.done()) {
        slot.handle.destroy();
        slot.handle = {};
        slot.stopped = true;
    }
}

void Engine::Stop(RoutineSlot& slot)
{
    slot.stopped = true;
    // A routine that stops itself is torn down once it has suspended.
    if (!slot.running && slot.handle) {
        slot.handle.destroy();
        slot.handle = {};
    }
}

void Engine::StopRoutine(const Behaviour& owner, std::string_view name)
{
    for (auto& r : routines_)
        if (r->owner == &owner && !r->stopped && r->name == name)
            Stop(*r);
}

void Engine::StopRoutine(const GameObject& object, std::string_view name)
{
    // The stopped test comes before owner is followed, because a slot kept for still running can
    // outlast its owner.
    for (auto& r : routines_)
        if (!r->stopped && r->name == name && &r->owner->gameObject() == &object)
            Stop(*r);
}

void Engine::StopAllRoutines(const Behaviour& owner)
{
    for (auto& r : routines_)
        if (r->owner == &owner && !r->stopped)
            Stop(*r);
}

int Engine::RunningRoutines(const Behaviour& owner, std::string_view name) const
{
    int n = 0;
    for (auto& r : routines_)
        n += r->owner == &owner && !r->stopped && r->name == name;
    return n;
}

std::vector<std::string> Engine::RunningRoutineNames() const
{
    std::vector<std::string> out;
    for (auto& r : routines_)
        if (!r->stopped)
            out.push_back(r->name);
    return out;
}

void Engine::RunRoutines()
{
    // Routines started during this pass have just had their first run, so they are left for the
    // next one.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineSlot& slot = *routines_[i];
        if (slot.stopped || !slot.handle)
            continue;
        auto& p = slot.handle.promise();
        // The small margin lets a wait end on the intended frame despite rounding in the summed
        // clock.
        bool ready = p.resumeFrame >= 0 ? clock_.frameCount >= p.resumeFrame : clock_.time + 1e-7 >= p.resumeAt;
        if (ready)
            Resume(slot);
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineSlot>& r) { return r->stopped && !r->running; });
}
