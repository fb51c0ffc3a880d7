#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

enum class BodyType
{
    Static,
    Kinematic,
    Dynamic
};
enum class ShapeType
{
    Box,
    Circle
};

/// Collision categories; a body meets another when each one's mask holds the other's category.
namespace Layer {
inline constexpr uint16_t Wall = 1 << 0;
inline constexpr uint16_t Block = 1 << 1;
inline constexpr uint16_t Ball = 1 << 2;
inline constexpr uint16_t Paddle = 1 << 3;
inline constexpr uint16_t Enemy = 1 << 4;
inline constexpr uint16_t EnemyShot = 1 << 5; ///< enemy shots, beams, meteors
inline constexpr uint16_t PlayerShot = 1 << 6;
inline constexpr uint16_t Pickup = 1 << 7;
inline constexpr uint16_t All = 0xFFFF;
} // namespace Layer

class PhysicsWorld;

/// A rigid body with one collider in the plane at depth 0. Box sizes and
/// circle radii are in local units and follow the transform's scale.
/// Static and kinematic bodies follow their object's transform; dynamic ones
/// move the transform.
class RigidBody : public Cloneable<RigidBody>
{
public:
    RigidBody() = default;
    RigidBody(const RigidBody& o);
    ~RigidBody() override;
    RigidBody* AsRigidBody() final { return this; }

    BodyType type = BodyType::Static;
    ShapeType shape = ShapeType::Box;
    Vector2 boxSize{1, 1}; ///< full width and height
    float radius = 0.5f;
    bool isTrigger = false;
    bool bullet = false; ///< continuous collision against static and kinematic bodies
    float restitution = 0;
    float friction = 0;
    float density = 1;
    uint16_t category = Layer::Wall;
    uint16_t mask = Layer::All;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    /// The body's position; for a dynamic body this moves it at once.
    Vector3 position() const;
    void SetPosition(const Vector3& p);

    struct Impl;

private:
    friend class PhysicsWorld;
    Impl* impl_ = nullptr; ///< owned by the world; null until the body exists
    PhysicsWorld* world_ = nullptr;
    uint32_t worldIndex_ = 0; ///< its place in the world's list
    uint8_t listKind_ = 0;    ///< the world's working list it is on: none, moving, dynamic, new
    uint32_t listPos_ = 0;    ///< its place on that list
    Vector3 pendingVelocity_{};
};

/// One contact begun during a step, kept until the step is over.
struct ContactEvent
{
    ObjectHandle a, b;
    bool sensor;
};

/// The physics of the playfield over Box2D. Bodies are made, enabled and
/// removed by Sync between steps, never inside the solver's callbacks.
class PhysicsWorld
{
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Add(RigidBody* body);
    void Remove(RigidBody* body);

    /// Makes the solver's bodies match the components: created, enabled with
    /// their object, shaped by its scale, kinematic and static ones placed.
    void Sync();
    /// One fixed step; the contacts begun in it are appended to `out`.
    void Step(float dt, std::vector<ContactEvent>& out);
    /// Copies dynamic bodies' positions back into their transforms.
    void WriteBack();

    int BodyCount() const;

private:
    struct World;
    bool Realise(RigidBody* rb);
    void Place(RigidBody* rb);
    std::unique_ptr<World> world_;
};
