#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

#include <string>
#include <string_view>

class Engine;

/// What a collision or trigger contact reports to each side.
struct Collision
{
    GameObject& other;
};

/// Game behaviour of one scene object. The engine calls Awake when the object
/// first becomes active, Start before its first Update, Update every frame
/// while active, and the contact reactions after each physics step.
class Behaviour : public Component
{
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled(o.enabled) {}
    ~Behaviour() override;

    Behaviour* AsBehaviour() final { return this; }

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(const Collision&) {}

    /// Runs the routine at once up to its first wait. Several instances of a
    /// name may run; all end with this behaviour's object.
    void StartRoutine(std::string name, Routine routine);
    /// Ends every running instance of the name; a name that is not running is ignored.
    void StopRoutine(std::string_view name);
    int RunningRoutines(std::string_view name) const;

    bool enabled = true;

    Engine& engine() const;

private:
    friend class Engine;
    friend class GameObject;
    bool started_ = false;
    bool awoken_ = false;
    bool listed_ = false;    ///< in the engine's update list
    uint32_t listIndex_ = 0; ///< its place there while listed
    bool removing_ = false;  ///< its object goes at this end of frame
};
