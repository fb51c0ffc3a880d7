/*
 * Connects the engine's rigid bodies to a Box2D world. Add only queues a component; Sync then
 * creates, enables, disables and reshapes solver bodies to match their scene objects. Step
 * advances the solver and collects new contacts, and WriteBack copies the positions of dynamic
 * bodies to their transforms. The calls belong in that order, since Step and WriteBack rely on the
 * lists Sync builds. Static and kinematic bodies go the other way, from transform to solver.
 */
#include "engine/Physics.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

// The solver side of one component, created by Realise and deleted by Remove or by the world's
// destructor. Until it exists, the component answers from its own fields and its transform.
struct RigidBody::Impl
{
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;
    Vector3 shapedScale{}; ///< the transform scale the fixture was made for
    Vector3 placedAt{};    ///< last position given to a static or kinematic body
};

namespace {

// Records contacts while the solver runs instead of acting on them, because Box2D locks its world
// during callbacks and bodies cannot be created or destroyed then.
class ContactQueue final : public b2ContactListener
{
public:
    std::vector<ContactEvent>* out = nullptr;

    void BeginContact(b2Contact* contact) override
    {
        auto* a = reinterpret_cast<RigidBody*>(contact->GetFixtureA()->GetBody()->GetUserData().pointer);
        auto* b = reinterpret_cast<RigidBody*>(contact->GetFixtureB()->GetBody()->GetUserData().pointer);
        if (!a || !b || !out)
            return;
        bool sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        // Handles are stored rather than pointers, so an event read after its object was removed
        // resolves to null.
        out->push_back({a->gameObject().handle(), b->gameObject().handle(), sensor});
    }
};

b2BodyType ToBox2D(BodyType t)
{
    switch (t) {
    case BodyType::Static:
        return b2_staticBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Dynamic:
        return b2_dynamicBody;
    }
    return b2_staticBody;
}

} // namespace

namespace {
// Tells which list of World holds a body. Together with listPos_ it lets Remove clear the entry
// without a search.
enum ListKind : uint8_t
{
    kNoList,
    kMoving,
    kDynamic,
    kNew
};
} // namespace

// The solver and its bookkeeping. The lists do not own their bodies; a registered body is in
// bodies and in at most one of moving, dynamic and added.
struct PhysicsWorld::World
{
    b2World world{b2Vec2(0, 0)};
    ContactQueue contacts;
    /// In the order they were added; a removed body leaves a null until the gaps are closed.
    std::vector<RigidBody*> bodies;
    size_t gaps = 0;
    std::vector<RigidBody*> moving;  ///< kinematic and static bodies that exist, checked every step
    std::vector<RigidBody*> dynamic; ///< enabled dynamic bodies, written back after every step
    std::vector<RigidBody*> added;   ///< added since the last Sync
    bool listsChanged = false;       ///< a body was added to or removed from the lists above
    // Engine counters as last seen by Sync, compared to decide how much has to be rebuilt.
    uint64_t syncedEpoch = 0;
    uint64_t syncedHierarchy = 0;
    bool stepping = false;

    std::vector<RigidBody*>* List(uint8_t kind)
    {
        switch (kind) {
        case kMoving:
            return &moving;
        case kDynamic:
            return &dynamic;
        case kNew:
            return &added;
        default:
            return nullptr;
        }
    }
    void Put(RigidBody* rb, uint8_t kind)
    {
        // The kind must name a real list, since List returns null for kNoList. Put does not take
        // the body out of an earlier list; callers clear that first.
        auto& list = *List(kind);
        rb->listKind_ = kind;
        rb->listPos_ = static_cast<uint32_t>(list.size());
        list.push_back(rb);
    }
};

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<World>())
{
    world_->world.SetContactListener(&world_->contacts);
    // Keeps fast dynamic bodies from passing through thin static ones within a step.
    world_->world.SetContinuousPhysics(true);
}

PhysicsWorld::~PhysicsWorld()
{
    // Components may outlive the world; clearing world_ keeps their destructors from calling
    // Remove on it. The solver bodies themselves go with the b2World.
    for (RigidBody* rb : world_->bodies) {
        if (!rb)
            continue;
        delete rb->impl_;
        rb->impl_ = nullptr;
        rb->world_ = nullptr;
    }
}

void PhysicsWorld::Add(RigidBody* body)
{
    body->world_ = this;
    body->worldIndex_ = static_cast<uint32_t>(world_->bodies.size());
    world_->bodies.push_back(body);
    // The solver body is made in a later Sync, so fields set right after AddComponent still count.
    world_->Put(body, kNew);
    world_->listsChanged = true;
}

void PhysicsWorld::Remove(RigidBody* body)
{
    body->world_ = nullptr;
    // A scene's end removes thousands of bodies: no search of the list for each.
    auto& v = world_->bodies;
    if (body->worldIndex_ < v.size() && v[body->worldIndex_] == body) {
        v[body->worldIndex_] = nullptr;
        ++world_->gaps;
    }
    // The entry is nulled, not erased, so the positions stored in other bodies stay right. The
    // next Sync drops the null.
    if (auto* list = world_->List(body->listKind_); list && body->listPos_ < list->size())
        (*list)[body->listPos_] = nullptr;
    body->listKind_ = kNoList;
    world_->listsChanged = true;
    if (body->impl_) {
        if (body->impl_->body)
            world_->world.DestroyBody(body->impl_->body);
        delete body->impl_;
        body->impl_ = nullptr;
    }
}

int PhysicsWorld::BodyCount() const
{
    return world_->world.GetBodyCount();
}

namespace {

// Replaces the fixture, as its size is fixed when it is made. This also drops its current
// contacts, so a pair that still touches can be reported as a new contact.
void Shape(RigidBody& rb, RigidBody::Impl& impl, const Vector3& scale)
{
    if (impl.fixture) {
        impl.body->DestroyFixture(impl.fixture);
        impl.fixture = nullptr;
    }
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (rb.shape == ShapeType::Box) {
        // SetAsBox takes half sizes, and abs allows mirrored scales: size 2 at scale -1.5 gives
        // 1.5. The minimum avoids a degenerate shape.
        float hw = std::max(0.005f, std::abs(rb.boxSize.x * scale.x) / 2);
        float hh = std::max(0.005f, std::abs(rb.boxSize.y * scale.y) / 2);
        box.SetAsBox(hw, hh);
        def.shape = &box;
    } else {
        // A circle cannot become an ellipse, so only the x scale counts.
        circle.m_radius = std::max(0.005f, std::abs(rb.radius * scale.x));
        def.shape = &circle;
    }
    def.isSensor = rb.isTrigger;
    def.restitution = rb.restitution;
    def.restitutionThreshold = 0; // otherwise slow hits lose their bounce
    def.friction = rb.friction;
    def.density = rb.density;
    def.filter.categoryBits = rb.category;
    def.filter.maskBits = rb.mask;
    // Box2D clones the shape, so the local box and circle may go out of scope.
    impl.fixture = impl.body->CreateFixture(&def);
    impl.shapedScale = scale;
}

} // namespace

/// Makes the solver's body for a live component that has none yet, and
/// enables or disables it with its object; returns whether it is live.
bool PhysicsWorld::Realise(RigidBody* rb)
{
    World& w = *world_;
    GameObject& o = rb->gameObject();
    bool live = !o.destroyed() && o.activeInHierarchy();
    if (!rb->impl_) {
        if (!live)
            return false;
        rb->impl_ = new RigidBody::Impl;
    }
    RigidBody::Impl& impl = *rb->impl_;
    if (!impl.body) {
        b2BodyDef def;
        def.type = ToBox2D(rb->type);
        const Vector3& p = o.transform().position();
        def.position.Set(p.x, p.y);
        // Transform has no rotation, so the solver must not turn the body.
        def.fixedRotation = true;
        def.bullet = rb->bullet;
        def.gravityScale = 0;
        // Applies a velocity that was set before the solver body existed.
        def.linearVelocity.Set(rb->pendingVelocity_.x, rb->pendingVelocity_.y);
        def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
        impl.body = w.world.CreateBody(&def);
        impl.placedAt = p;
        Shape(*rb, impl, o.transform().scale());
    }
    // A hidden object keeps its solver body, merely disabled, so showing it again needs no new
    // one.
    if (impl.body->IsEnabled() != live)
        impl.body->SetEnabled(live);
    return live;
}

// Call only after Realise returned true, as impl_ must exist. Scale changes of static and
// kinematic bodies are left to the last loop of Sync.
void PhysicsWorld::Place(RigidBody* rb)
{
    World& w = *world_;
    if (rb->type != BodyType::Dynamic) {
        w.Put(rb, kMoving);
        return;
    }
    w.Put(rb, kDynamic);
    const Vector3& scale = rb->gameObject().transform().scale();
    if (!(scale == rb->impl_->shapedScale))
        Shape(*rb, *rb->impl_, scale);
}

// Does a full rebuild after a hierarchy change, a partial one after other activation or list
// changes, and otherwise only the final loop over moving bodies.
void PhysicsWorld::Sync()
{
    World& w = *world_;
    Engine& engine = Engine::Current();
    if (w.syncedHierarchy != engine.hierarchyEpoch()) {
        // Something was shown, hidden or re-parented: every body is looked at.
        w.syncedHierarchy = engine.hierarchyEpoch();
        // Closes gaps only when they are many and over a quarter of the list: 65 gaps among 200
        // entries qualify, as 260 exceeds 200. Remove depends on worldIndex_, so the bodies are
        // renumbered at once.
        if (w.gaps > 64 && w.gaps * 4 > w.bodies.size()) {
            std::erase(w.bodies, nullptr);
            for (size_t i = 0; i < w.bodies.size(); ++i)
                w.bodies[i]->worldIndex_ = static_cast<uint32_t>(i);
            w.gaps = 0;
        }
        w.moving.clear();
        w.dynamic.clear();
        w.added.clear();
        for (RigidBody* rb : w.bodies) {
            if (!rb)
                continue;
            // A body that turns out not to be live must not keep a stale list position.
            rb->listKind_ = kNoList;
            if (Realise(rb))
                Place(rb);
        }
    } else if (w.syncedEpoch != engine.activationEpoch() || w.listsChanged) {
        // Only made or destroyed since: the bodies that were live and the new
        // ones, handled in the order a look at every body would take.
        std::vector<RigidBody*> gone;
        std::vector<RigidBody*> keep;
        for (auto* list : {&w.moving, &w.dynamic}) {
            keep.clear();
            for (RigidBody* rb : *list) {
                if (!rb)
                    continue;
                if (rb->gameObject().destroyed())
                    gone.push_back(rb);
                else
                    keep.push_back(rb);
            }
            list->clear();
            for (RigidBody* rb : keep)
                list == &w.moving ? w.Put(rb, kMoving) : w.Put(rb, kDynamic);
        }
        std::sort(gone.begin(), gone.end(), [](RigidBody* a, RigidBody* b) { return a->worldIndex_ < b->worldIndex_; });
        for (RigidBody* rb : gone) {
            rb->listKind_ = kNoList;
            // The object is marked destroyed, so this disables the solver body; Remove deletes it
            // later.
            Realise(rb);
        }
        for (RigidBody* rb : w.dynamic) {
            const Vector3& scale = rb->gameObject().transform().scale();
            if (!(scale == rb->impl_->shapedScale))
                Shape(*rb, *rb->impl_, scale);
        }
        // New bodies that are not live end up in no list, but stay in bodies, where a full rebuild
        // finds them.
        std::vector<RigidBody*> added = std::move(w.added);
        w.added.clear();
        for (RigidBody* rb : added) {
            if (!rb)
                continue;
            rb->listKind_ = kNoList;
            if (Realise(rb))
                Place(rb);
        }
    }
    w.syncedEpoch = engine.activationEpoch();
    w.listsChanged = false;
    for (RigidBody* rb : w.moving) {
        RigidBody::Impl& impl = *rb->impl_;
        const Transform& t = rb->gameObject().transform();
        // Compares with the last position given, so the solver is touched only when the transform
        // has changed.
        if (!(t.position() == impl.placedAt)) {
            impl.body->SetTransform(b2Vec2(t.position().x, t.position().y), 0);
            impl.placedAt = t.position();
        }
        if (!(t.scale() == impl.shapedScale))
            Shape(*rb, impl, t.scale());
    }
}

void PhysicsWorld::Step(float dt, std::vector<ContactEvent>& out)
{
    World& w = *world_;
    // Static and kinematic bodies never meet each other: with nothing dynamic
    // in play (a countdown, a tally) a step could change nothing.
    if (w.dynamic.empty())
        return;
    // The queue borrows the caller's vector for this step only.
    w.contacts.out = &out;
    w.stepping = true;
    // Uses 8 velocity and 3 position iterations.
    w.world.Step(dt, 8, 3);
    w.stepping = false;
    w.contacts.out = nullptr;
}

void PhysicsWorld::WriteBack()
{
    // Entries can be null here if a body was removed after the last Sync.
    for (RigidBody* rb : world_->dynamic) {
        if (!rb || !rb->impl_ || !rb->impl_->body || !rb->impl_->body->IsEnabled())
            continue;
        const b2Vec2& p = rb->impl_->body->GetPosition();
        // Overwrites whatever was written to a dynamic body's transform directly; moving one takes
        // RigidBody::SetPosition. Z becomes 0.
        rb->gameObject().transform().SetPosition({p.x, p.y, 0});
    }
}

// --- RigidBody ---

RigidBody::RigidBody(const RigidBody& o)
    : Cloneable<RigidBody>(o), type(o.type), shape(o.shape), boxSize(o.boxSize), radius(o.radius),
      isTrigger(o.isTrigger), bullet(o.bullet), restitution(o.restitution), friction(o.friction), density(o.density),
      category(o.category), mask(o.mask)
{
}

RigidBody::~RigidBody()
{
    // Null when the component was never registered, as on templates, or when the world went first.
    if (world_)
        world_->Remove(this);
}

Vector3 RigidBody::velocity() const
{
    if (impl_ && impl_->body) {
        b2Vec2 v = impl_->body->GetLinearVelocity();
        return {v.x, v.y, 0};
    }
    return pendingVelocity_;
}

void RigidBody::SetVelocity(const Vector3& v)
{
    // Kept even without a solver body, so Realise can start the body with it.
    pendingVelocity_ = {v.x, v.y, 0};
    if (impl_ && impl_->body)
        impl_->body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

Vector3 RigidBody::position() const
{
    // Between Step and WriteBack the solver is ahead of the transform, so a dynamic body is asked
    // directly.
    if (impl_ && impl_->body && type == BodyType::Dynamic) {
        b2Vec2 p = impl_->body->GetPosition();
        return {p.x, p.y, 0};
    }
    return gameObject().transform().position();
}

void RigidBody::SetPosition(const Vector3& p)
{
    gameObject().transform().SetPosition({p.x, p.y, 0});
    if (impl_ && impl_->body) {
        impl_->body->SetTransform(b2Vec2(p.x, p.y), 0);
        // Matches the transform just written, so Sync does not place the body a second time.
        impl_->placedAt = {p.x, p.y, 0};
    }
}
