#include "sim/lib/StateHash.h"

#include "engine/Engine.h"
#include "store/SaveStore.h"

void Hasher::Bytes(const void* data, std::size_t size)
{
    auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h_ ^= p[i];
        h_ *= 1099511628211ull;
    }
}

namespace {
bool LookOnly(const GameObject& o)
{
    for (const GameObject* a = &o; a; a = a->parent())
        if (a->lookOnly)
            return true;
    return false;
}
} // namespace

uint64_t FrameStateHash(Engine& engine, const SaveStore& store)
{
    Hasher h;
    const Clock& clock = engine.clock();
    h.U64(static_cast<uint64_t>(clock.frameCount));
    h.Bytes(&clock.time, sizeof clock.time);
    h.Float(clock.timeScale);
    h.U64(engine.random().StateHash());
    // Mixed in only while held, so runs that never pause keep their hashes.
    if (engine.held())
        h.U64(0x686f6c64);
    // Objects are listed in creation order, which a replay repeats. Bodies
    // that are not in play (the other stages' layouts, hidden enemies) stand
    // still; they count only by number, which keeps a hash per frame cheap.
    uint64_t counted = 0;
    for (const GameObject* o : engine.objects())
        counted += !LookOnly(*o);
    h.U64(counted);
    for (const GameObject* o : engine.objects()) {
        if (o->isTemplate() || !o->activeInHierarchy())
            continue;
        const auto* body = o->GetComponent<RigidBody>();
        if (!body)
            continue;
        h.Text(o->name);
        Vector3 p = body->position();
        Vector3 v = body->velocity();
        for (float f : {p.x, p.y, v.x, v.y})
            h.Float(f);
    }
    for (const std::string& name : engine.RunningRoutineNames())
        h.Text(name);
    h.U64(store.ContentHash());
    return h.value();
}
