#include "engine/Behaviour.h"

#include "engine/Engine.h"

Behaviour::~Behaviour() = default;

Engine& Behaviour::engine() const
{
    return gameObject().engine();
}

void Behaviour::StartRoutine(std::string name, Routine routine)
{
    engine().StartRoutine(*this, std::move(name), std::move(routine));
}

void Behaviour::StopRoutine(std::string_view name)
{
    engine().StopRoutine(*this, name);
}

int Behaviour::RunningRoutines(std::string_view name) const
{
    return engine().RunningRoutines(*this, name);
}
