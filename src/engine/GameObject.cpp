/*
 * Keeps a scene object's tag, activation, parent links and components, and resolves references to
 * such objects by handle. A change of tag, active flag or parent is stored here first and then
 * reported to the engine. Attaching a component takes ownership of it and, except on templates,
 * registers bodies with physics and lists behaviours with the engine.
 */
#include "engine/GameObject.h"

#include "engine/Behaviour.h"
#include "engine/Engine.h"

#include <algorithm>

GameObject::GameObject(Engine& engine, std::string name_, bool isTemplate)
    : name(std::move(name_)), engine_(&engine), template_(isTemplate)
{
    // While the engine is building, objects start unawoken, so Attach does not wake their
    // behaviours one by one.
    awoken_ = !isTemplate && !engine.building_;
}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string t)
{
    if (t == tag_)
        return;
    std::string old = std::move(tag_);
    tag_ = std::move(t);
    engine_->Retag(*this, old);
}

bool GameObject::activeInHierarchy() const
{
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_)
            return false;
    return true;
}

void GameObject::SetActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    engine_->OnActivationChanged(*this);
}

void GameObject::SetParent(GameObject* newParent)
{
    if (newParent == parent_)
        return;
    if (parent_)
        parent_->RemoveChild(this);
    parent_ = newParent;
    if (parent_)
        parent_->children_.push_back(this);
    // The object's own flag is unchanged, but its new ancestors may alter activeInHierarchy.
    engine_->OnActivationChanged(*this);
}

void GameObject::RemoveChild(GameObject* child)
{
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

// The search is depth-first: a match below the first child wins over a second direct child.
GameObject* GameObject::FindChild(std::string_view childName) const
{
    for (auto* c : children_) {
        if (c->name == childName)
            return c;
        if (auto* found = c->FindChild(childName))
            return found;
    }
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c)
{
    // The owner must be set before registration, since physics and Awake reach the object through
    // it.
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (template_)
        return;
    if (auto* body = raw->AsRigidBody())
        engine_->physics().Add(body);
    if (auto* b = raw->AsBehaviour(); b && handle_.index != UINT32_MAX) {
        engine_->ListBehaviours(*this);
        // Added to a live object at run time, a behaviour wakes at once.
        if (!engine_->building_ && awoken_ && !b->awoken_ && activeInHierarchy()) {
            b->awoken_ = true;
            b->Awake();
        }
    }
}

ObjectRef::ObjectRef(GameObject* o)
{
    if (o) {
        engine_ = &o->engine();
        handle_ = o->handle();
    }
}

GameObject* ObjectRef::get() const
{
    return engine_ ? engine_->Resolve(handle_) : nullptr;
}
