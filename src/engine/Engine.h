#pragma once
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Platform.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Behaviour;
class SaveStore;

/// The platform services a game runs with. Null members get a harmless default.
struct Platform
{
    AudioBackend* audio = nullptr;
    Device* device = nullptr;
    Advertising* ads = nullptr;
    Analytics* analytics = nullptr;
};

/// The scene engine: objects, scenes, the frame, the clock, routines,
/// physics and the services. One engine is current at a time.
class Engine
{
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr int kMaxStepsPerFrame = 5;

    explicit Engine(Platform platform = {}, uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();
    /// Unique per engine made in this process, so stale references to an older one never resolve.
    uint64_t id() const { return id_; }

    // --- objects ---
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// An object that is never in play itself; Instantiate copies it.
    GameObject& CreateTemplate(std::string name);
    /// Copies the template's components, tag and active state (children are not
    /// copied) at `position` with no rotation.
    GameObject* Instantiate(const GameObject& original, const Vector3& position);
    /// Marks the object and its children; they go at the end of the frame.
    void Destroy(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);
    GameObject* Resolve(ObjectHandle handle) const;

    /// Search sees active, non-template objects only.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    int CountWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType() const
    {
        for (auto* o : live_)
            if (!o->isTemplate() && o->activeInHierarchy())
                if (auto* c = o->GetComponent<T>())
                    return c;
        return nullptr;
    }
    /// Any object with this name, active or not (scene content wiring and tests).
    GameObject* FindAny(std::string_view name) const;
    const std::vector<GameObject*>& objects() const { return live_; }

    // --- scenes ---
    using SceneBuilder = std::function<void(Engine&)>;
    void RegisterScene(std::string name, SceneBuilder build);
    bool HasScene(std::string_view name) const;
    /// Takes effect at the end of the frame.
    void LoadScene(std::string name);
    /// Loads at once; for start-up, between frames.
    void LoadSceneNow(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    /// Called after every scene load (the store commits then).
    std::function<void(const std::string&)> onSceneLoaded;

    // --- the frame ---
    /// One whole frame: clock, fixed physics steps, Start and Update, routines,
    /// end of frame (removals, scene load).
    void Frame(float dt);

    /// Holds the game still: while held, Frame advances nothing of it (no game
    /// time, physics, Start or Update, routines); only the unscaled clock moves,
    /// `tick` runs with the frame's real time step, and a requested scene load
    /// still happens (and ends the hold). Holding again replaces the tick.
    void Hold(std::function<void(float)> tick);
    void ReleaseHold() { hold_ = nullptr; }
    bool held() const { return static_cast<bool>(hold_); }
    /// Frames run so far, held ones included: input that arrives between two
    /// frames carries the count of the frames before it.
    long framesRun() const { return framesRun_; }

    /// Asks the front end to end the run once the current frame is over.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Random& random() { return random_; }
    /// What the last frame showed beyond the rules (see EffectQueue).
    EffectQueue& effects() { return effects_; }
    const EffectQueue& effects() const { return effects_; }
    PhysicsWorld& physics() { return *physics_; }

    // --- services ---
    AudioBackend& audio() const { return *platform_.audio; }
    Device& device() const { return *platform_.device; }
    Advertising& ads() const { return *platform_.ads; }
    Analytics& analytics() const { return *platform_.analytics; }

    /// The "collect garbage and unload assets" call: runs the cache-release hooks.
    void UnloadUnusedAssets();
    void AddCacheReleaseHook(std::function<void()> hook);
    int unloadCalls() const { return unloadCalls_; }

    // --- routines (used by Behaviour) ---
    void StartRoutine(Behaviour& owner, std::string name, Routine routine);
    void StopRoutine(const Behaviour& owner, std::string_view name);
    /// Stops the routines of that name of every behaviour on `object`, so a
    /// caller can stop another object's routine without knowing its class.
    void StopRoutine(const GameObject& object, std::string_view name);
    void StopAllRoutines(const Behaviour& owner);
    int RunningRoutines(const Behaviour& owner, std::string_view name) const;
    /// Names of running routines, for state hashes and debugging.
    std::vector<std::string> RunningRoutineNames() const;

    /// Changes whenever an object is created, activated, deactivated or removed.
    uint64_t activationEpoch() const { return activationEpoch_; }
    /// Changes whenever an object is activated, deactivated or re-parented.
    uint64_t hierarchyEpoch() const { return hierarchyEpoch_; }
    /// Fraction of a fixed step left in the accumulator, for drawing between steps.
    float StepAlpha() const { return accumulator_ / kFixedStep; }

private:
    struct RoutineSlot
    {
        Behaviour* owner;
        std::string name;
        Routine::Handle handle;
        bool stopped = false;
        bool running = false;
    };

    void Register(GameObject& o);
    void Awaken(GameObject& o);
    void ListBehaviours(GameObject& o);
    void OnActivationChanged(GameObject& o);
    void Retag(GameObject& o, const std::string& oldTag);
    void StartAndUpdate();
    /// Calls Start (or Update) on the listed behaviours that qualify, in list order; true when any ran.
    bool RunBehaviours(bool starting);
    void RebuildActiveList();
    void RunRoutines();
    void Resume(RoutineSlot& slot);
    static void Stop(RoutineSlot& slot);
    void EndOfFrame();
    void RemoveObject(GameObject* o);
    void DispatchContacts(const std::vector<ContactEvent>& contacts);
    void ClearScene();
    void CollectRemoved();

    uint64_t id_;
    Platform platform_;
    std::unique_ptr<AudioBackend> ownedAudio_;
    std::unique_ptr<Device> ownedDevice_;
    std::unique_ptr<Advertising> ownedAds_;
    std::unique_ptr<Analytics> ownedAnalytics_;

    Clock clock_;
    Random random_;
    EffectQueue effects_;
    std::unique_ptr<PhysicsWorld> physics_;
    float accumulator_ = 0;
    long framesRun_ = 0;

    struct Slot
    {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<GameObject*> live_; ///< every registered object, templates included, in creation order
    uint64_t nextSerial_ = 1;
    bool anyDestroyed_ = false;
    bool scanForDestroyed_ = false;          ///< a scene's end marked objects without listing them
    std::vector<GameObject*> destroyedList_; ///< marked by Destroy since the last removal
    bool building_ = false;                  ///< a scene builder runs; Awake waits for the whole scene
    /// Every listed behaviour in listing order; a removed one leaves a null
    /// until enough have gone to be worth closing the gaps.
    std::vector<Behaviour*> updateList_;
    size_t updateListGaps_ = 0;
    /// Indices into updateList_ of the behaviours whose objects were active in the hierarchy
    /// when it was built, in list order; rebuilt after any activation or parent change. The
    /// frame walks it instead of every behaviour of every inactive layout.
    std::vector<uint32_t> activeList_;
    std::vector<uint32_t> activeScratch_;
    uint64_t hierarchyEpoch_ = 1; ///< changes whenever an object is (de)activated or re-parented
    uint64_t activeListEpoch_ = 0;
    std::map<std::string, std::vector<GameObject*>, std::less<>> tagIndex_;
    uint64_t activationEpoch_ = 1; ///< changes whenever anything is created, (de)activated or removed

    std::vector<std::unique_ptr<RoutineSlot>> routines_;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    bool scenePending_ = false;

    std::function<void(float)> hold_;
    bool quitRequested_ = false;

    std::vector<std::function<void()>> cacheHooks_;
    int unloadCalls_ = 0;

    friend class GameObject;
    friend struct Wait;
    friend struct NextFrame;
};

/// Behaviours reach their engine through these, like a scene engine's statics.
inline Engine& Game()
{
    return Engine::Current();
}
