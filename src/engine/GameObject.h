#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class Engine;

/// Placement of an object in world units. Positions are world positions;
/// the parent link is for activation, removal and counting children only.
class Transform
{
public:
    const Vector3& position() const { return position_; }
    void SetPosition(const Vector3& p) { position_ = p; }
    const Vector3& scale() const { return scale_; }
    void SetScale(const Vector3& s) { scale_ = s; }

private:
    Vector3 position_{};
    Vector3 scale_{1, 1, 1};
};

/// One object of a scene (or a template that spawners clone).
class GameObject
{
public:
    GameObject(Engine& engine, std::string name, bool isTemplate);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    /// Only shown, with its children: no rule reads it, so the frame's state
    /// hash does not count it and a recording made before it replays the same.
    bool lookOnly = false;
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);

    Engine& engine() const { return *engine_; }
    ObjectHandle handle() const { return handle_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return active_; }
    /// Active itself and every ancestor active; only such objects run and are found.
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    bool isTemplate() const { return template_; }
    /// Marked by Destroy; still found and still running until the end of the frame.
    bool destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* parent);
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    /// First child (at any depth) with this name, active or not.
    GameObject* FindChild(std::string_view childName) const;

    template <class T, class... Args> T& AddComponent(Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }

    template <class T> T* GetComponent() const
    {
        for (auto& c : components_) {
            if constexpr (std::is_same_v<T, RigidBody>) {
                if (auto* t = c->AsRigidBody())
                    return t;
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T> T* GetComponentInChildren() const
    {
        if (auto* t = GetComponent<T>())
            return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>())
                return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> c);
    void RemoveChild(GameObject* child);

    Engine* engine_;
    std::string tag_;
    ObjectHandle handle_{};
    uint64_t serial_ = 0; ///< creation order
    Transform transform_;
    bool active_ = true;
    bool template_ = false;
    bool destroyed_ = false;
    bool keptAcrossScenes_ = false;
    bool awoken_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

inline Transform& Component::transform() const
{
    return owner_->transform();
}

/// A reference to a scene object that reads as null once the object is gone.
class ObjectRef
{
public:
    ObjectRef() = default;
    ObjectRef(GameObject* o);
    ObjectRef(GameObject& o) : ObjectRef(&o) {}

    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectHandle handle() const { return handle_; }
    /// Shows or hides the object if it is still there; a reference to nothing is left alone.
    void SetActive(bool active) const
    {
        if (GameObject* o = get())
            o->SetActive(active);
    }

private:
    Engine* engine_ = nullptr;
    ObjectHandle handle_{};
};

/// Whether any of `refs` is still there and shown (active with all its parents).
inline bool AnyShown(std::span<const ObjectRef> refs)
{
    for (const ObjectRef& r : refs)
        if (const GameObject* o = r.get(); o && o->activeInHierarchy())
            return true;
    return false;
}
