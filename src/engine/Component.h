#pragma once
#include <memory>

class Behaviour;
class GameObject;
class RigidBody;
class Transform;

/// Something attached to a scene object. Templates are cloned by copying
/// their components, so a component that can sit on a template overrides
/// Clone (see Cloneable).
class Component
{
public:
    Component() = default;
    Component(const Component&) : owner_(nullptr) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    /// Attached to an object (an inert stand-in is not).
    bool owned() const { return owner_ != nullptr; }
    Transform& transform() const;

    /// A copy for a clone of the owning object, or null when this kind is never cloned.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // The two kinds the engine sorts components by, without a dynamic_cast
    // (which walks type names: a scene load makes tens of thousands).
    virtual Behaviour* AsBehaviour() { return nullptr; }
    virtual RigidBody* AsRigidBody() { return nullptr; }

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

/// Gives Derived a Clone that copies it.
template <class Derived, class Base = Component> class Cloneable : public Base
{
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};
