#pragma once
#include "engine/Behaviour.h"
#include "engine/Engine.h"

#include <cstdint>

/// The live object of a class that survives scene changes. A second object
/// of the class destroys itself when created; a destroyed instance counts as
/// absent, so a later object takes its place.
template <class T> class SingletonBehaviour : public Behaviour
{
public:
    /// The live instance, or an inert one (plays and sends nothing) when there is none.
    static T* Instance()
    {
        if (T* live = Live())
            return live;
        static T inert;
        return &inert;
    }
    static T* Live()
    {
        if (!Engine::HasCurrent() || engineId_ != Engine::Current().id())
            return nullptr;
        GameObject* o = instance_.get();
        return o ? o->GetComponent<T>() : nullptr;
    }

    void Awake() override
    {
        T* live = Live();
        if (live && live != this) {
            engine().Destroy(gameObject());
            return;
        }
        instance_ = ObjectRef(gameObject());
        engineId_ = engine().id();
        engine().DontDestroyOnLoad(gameObject());
    }

private:
    static inline ObjectRef instance_;
    static inline uint64_t engineId_ = 0;
};
