/*
 * Looks up scene objects by name and remembers each result, a miss included, until a scene load
 * raises the generation.
 */
#include "sim/lib/SceneObjects.h"

#include "engine/Engine.h"

GameObject* SceneObjects::Active(Engine& engine, std::string_view name)
{
    Entry* e = nullptr;
    for (Entry& candidate : entries_)
        if (candidate.name == name) {
            e = &candidate;
            break;
        }
    if (!e)
        e = &entries_.emplace_back(Entry{std::string(name), {}, 0});
    GameObject* o = e->ref.get();
    // Searches again only when the reference is empty and this generation has not been searched
    // yet; a found object is reused across loads while its reference holds.
    if (!o && e->generation != generation_) {
        o = engine.FindAny(name);
        e->ref = ObjectRef(o);
        e->generation = generation_;
    }
    return o && !o->isTemplate() && o->activeInHierarchy() ? o : nullptr;
}
