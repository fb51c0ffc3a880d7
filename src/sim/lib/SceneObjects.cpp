#include "sim/lib/SceneObjects.h"

#include "engine/Engine.h"

GameObject* SceneObjects::Active(Engine& engine, const std::string& name)
{
    Entry& e = cache_[name];
    GameObject* o = e.ref.get();
    if (!o && e.generation != generation_) {
        o = engine.FindAny(name);
        e.ref = ObjectRef(o);
        e.generation = generation_;
    }
    return o && !o->isTemplate() && o->activeInHierarchy() ? o : nullptr;
}
