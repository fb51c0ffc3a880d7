/*
 * Runs a scene-based game: objects are owned by numbered slots, and their behaviours are woken,
 * started and updated around fixed physics steps and timed routines. Outside code refers to
 * objects by raw pointer or by a handle of index and generation, which stops resolving once the
 * object is gone. Destroy and LoadScene only record a request, carried out at the end of Frame, so
 * pointers stay usable while behaviours run; LoadSceneNow frees objects at once and so belongs
 * between frames. Two epoch counters tell cached lists when activity has changed. live_ stays in
 * creation order, which removal depends on.
 */
#include "engine/Engine.h"

#include "engine/Behaviour.h"
#include "engine/Log.h"

#include <algorithm>
#include <cassert>

namespace {
Engine* current = nullptr;
}

Engine::Engine(Platform platform, uint64_t seed) : platform_(platform), random_(seed)
{
    static uint64_t nextId = 1;
    id_ = nextId++;
    // The service accessors dereference these pointers unchecked, so each null one is replaced by
    // a default that the engine itself owns.
    if (!platform_.audio) {
        ownedAudio_ = std::make_unique<NullAudio>();
        platform_.audio = ownedAudio_.get();
    }
    if (!platform_.device) {
        ownedDevice_ = std::make_unique<ScriptedDevice>();
        platform_.device = ownedDevice_.get();
    }
    if (!platform_.ads) {
        ownedAds_ = std::make_unique<ScriptedAdvertising>();
        platform_.ads = ownedAds_.get();
    }
    if (!platform_.analytics) {
        ownedAnalytics_ = std::make_unique<RecordingAnalytics>();
        platform_.analytics = ownedAnalytics_.get();
    }
    physics_ = std::make_unique<PhysicsWorld>();
    // The engine made last becomes the current one; from then on Resolve answers null on the
    // others.
    current = this;
}

Engine::~Engine()
{
    // Routine frames go first, while the objects they may refer to still exist, then the lists of
    // raw pointers, then the objects. current is cleared last, and only if it still names this
    // engine, so a newer one keeps its place.
    for (auto& r : routines_)
        if (r->handle)
            r->handle.destroy();
    routines_.clear();
    updateList_.clear();
    tagIndex_.clear();
    // Children first is not needed: objects own nothing of each other.
    for (auto& slot : slots_)
        slot.object.reset();
    physics_.reset();
    if (current == this)
        current = nullptr;
}

Engine& Engine::Current()
{
    assert(current && "no engine");
    return *current;
}

bool Engine::HasCurrent()
{
    return current != nullptr;
}

// --- objects ---

void Engine::Register(GameObject& o)
{
    // Takes the slot freed last, or adds one. A freed slot had its generation raised, so old
    // handles to the same index keep failing.
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    o.handle_ = {index, slots_[index].generation};
    o.serial_ = nextSerial_++;
    // Serials only grow and objects are only appended, so live_ is sorted by serial_;
    // CollectRemoved searches and compacts it on that basis.
    live_.push_back(&o);
    if (!o.template_)
        tagIndex_[o.tag_].push_back(&o);
    ++activationEpoch_;
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent)
{
    auto obj = std::make_unique<GameObject>(*this, std::move(name), false);
    GameObject& o = *obj;
    Register(o);
    slots_[o.handle_.index].object = std::move(obj);
    if (parent)
        o.SetParent(parent);
    return o;
}

GameObject& Engine::CreateTemplate(std::string name)
{
    auto obj = std::make_unique<GameObject>(*this, std::move(name), true);
    GameObject& o = *obj;
    Register(o);
    slots_[o.handle_.index].object = std::move(obj);
    return o;
}

// Copies the components through Clone and the children by recursion, then wakes the copy, unless a
// scene builder is running: then LoadSceneNow does the waking. A component that yields no clone is
// logged and left out, and the copy is still returned.
GameObject* Engine::Instantiate(const GameObject& original, const Vector3& position)
{
    GameObject& o = CreateObject(original.name + "(Clone)");
    o.awoken_ = false; // wakes once every component is in place
    o.SetTag(original.tag_);
    o.active_ = original.active_;
    o.transform_.SetScale(original.transform_.scale());
    o.transform_.SetPosition(position);
    for (auto& c : original.components_) {
        if (auto copy = c->Clone())
            o.Attach(std::move(copy));
        else
            Log::Error("Instantiate: a component of '" + original.name + "' cannot be cloned");
    }
    for (auto* child : original.children_) {
        // Keeps the layout relative to the original: with the original at x = 1, its child at x =
        // 3 and a target of x = 10, the child's copy goes to x = 12.
        Vector3 offset = child->transform_.position() - original.transform_.position();
        if (GameObject* c = Instantiate(*child, position + offset)) {
            c->name = child->name;
            c->SetParent(&o);
        }
    }
    ListBehaviours(o);
    if (!building_)
        Awaken(o);
    return &o;
}

// Marks and lists; CollectRemoved does the freeing. The early return keeps an object out of
// destroyedList_ the second time, since a double entry would release its slot twice.
void Engine::Destroy(GameObject& object)
{
    if (object.destroyed_)
        return;
    object.destroyed_ = true;
    anyDestroyed_ = true;
    destroyedList_.push_back(&object);
    ++activationEpoch_;
    for (auto* c : object.children_)
        Destroy(*c);
}

void Engine::DontDestroyOnLoad(GameObject& object)
{
    // ClearScene reads the flag on the root alone, so marking any member of a tree keeps the whole
    // tree.
    GameObject* root = &object;
    while (root->parent_)
        root = root->parent_;
    root->keptAcrossScenes_ = true;
}

GameObject* Engine::Resolve(ObjectHandle h) const
{
    if (this != current)
        return nullptr;
    if (h.index >= slots_.size())
        return nullptr;
    // Example: an object in slot 4 with generation 1 is removed and the slot moves to generation
    // 2. The handle {4, 1} then gives null, even when a new object lives in slot 4.
    const Slot& s = slots_[h.index];
    return s.generation == h.generation ? s.object.get() : nullptr;
}

GameObject* Engine::Find(std::string_view name) const
{
    for (auto* o : live_)
        if (!o->template_ && o->name == name && o->activeInHierarchy())
            return o;
    return nullptr;
}

GameObject* Engine::FindAny(std::string_view name) const
{
    for (auto* o : live_)
        if (!o->template_ && o->name == name)
            return o;
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const
{
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end())
        return nullptr;
    // The index holds objects in the order they were tagged, so this is the active one tagged
    // earliest, not necessarily the oldest.
    for (auto* o : it->second)
        if (o->activeInHierarchy())
            return o;
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const
{
    std::vector<GameObject*> out;
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end())
        return out;
    for (auto* o : it->second)
        if (o->activeInHierarchy())
            out.push_back(o);
    return out;
}

int Engine::CountWithTag(std::string_view tag) const
{
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end())
        return 0;
    int n = 0;
    for (auto* o : it->second)
        n += o->activeInHierarchy();
    return n;
}

// Expects o.tag_ to hold the new tag already. An object with a null handle is skipped because
// Register will index it under whatever tag it has by then.
void Engine::Retag(GameObject& o, const std::string& oldTag)
{
    if (o.template_ || o.handle_.IsNull())
        return;
    // Objects are tagged just after they are made: look from the newest end.
    auto& old = tagIndex_[oldTag];
    // A reverse iterator's base() lies one past its element, hence the step forward before
    // converting it for erase.
    if (auto it = std::find(old.rbegin(), old.rend(), &o); it != old.rend())
        old.erase(std::next(it).base());
    tagIndex_[o.tag_].push_back(&o);
}

// Can be called repeatedly on one object: listed_ lets through only behaviours added since the
// last call.
void Engine::ListBehaviours(GameObject& o)
{
    if (o.template_)
        return;
    for (auto& c : o.components_)
        if (auto* b = c->AsBehaviour(); b && !b->listed_) {
            b->listed_ = true;
            b->listIndex_ = static_cast<uint32_t>(updateList_.size());
            // If the active list is up to date, appending keeps it so without a rebuild; the new
            // index is the highest yet, so list order holds.
            if (activeListEpoch_ == hierarchyEpoch_ && o.activeInHierarchy())
                activeList_.push_back(b->listIndex_);
            updateList_.push_back(b);
        }
}

void Engine::OnActivationChanged(GameObject& o)
{
    ++activationEpoch_;
    ++hierarchyEpoch_;
    // While a scene is being built nothing wakes here; LoadSceneNow wakes the finished tree from
    // its roots.
    if (!building_ && !o.template_ && o.activeInHierarchy())
        Awaken(o);
}

// Wakes an object and its active descendants once each. An object already awake is still descended
// into, because a child may have been activated since. The awoken_ flags are set before Awake is
// called, so an Awake that leads back here does not run twice.
void Engine::Awaken(GameObject& o)
{
    if (o.template_ || o.destroyed_ || !o.activeInHierarchy())
        return;
    if (!o.awoken_) {
        o.awoken_ = true;
        // An index and a fresh size each turn, because Awake may attach components; the child list
        // is copied below for the same reason.
        for (size_t i = 0; i < o.components_.size(); ++i)
            if (auto* b = o.components_[i]->AsBehaviour(); b && !b->awoken_) {
                b->awoken_ = true;
                b->Awake();
            }
    }
    auto children = o.children_;
    for (auto* c : children)
        Awaken(*c);
}

// --- scenes ---

void Engine::RegisterScene(std::string name, SceneBuilder build)
{
    scenes_[std::move(name)] = std::move(build);
}

bool Engine::HasScene(std::string_view name) const
{
    return scenes_.find(name) != scenes_.end();
}

void Engine::LoadScene(std::string name)
{
    if (!HasScene(name)) {
        Log::Error("LoadScene: no scene named '" + name + "'");
        return;
    }
    // A second request in the same frame replaces the first.
    pendingScene_ = std::move(name);
    scenePending_ = true;
}

// Marks objects directly instead of through Destroy, so destroyedList_ misses them and
// CollectRemoved has to be told to scan live_.
void Engine::ClearScene()
{
    for (auto* o : live_) {
        GameObject* root = o;
        while (root->parent_)
            root = root->parent_;
        if (!root->keptAcrossScenes_)
            o->destroyed_ = true;
    }
    anyDestroyed_ = true;
    scanForDestroyed_ = true;
    CollectRemoved();
}

void Engine::LoadSceneNow(const std::string& name)
{
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::Error("LoadScene: no scene named '" + name + "'");
        return;
    }
    // Cleared before the builder and the Awakes run, so a LoadScene they make stays pending for
    // the next end of frame.
    scenePending_ = false;
    ClearScene();
    // Whatever stopped the clock in the old scene (an open item panel, a pause) ends with it.
    clock_.timeScale = 1;
    hold_ = nullptr;
    activeScene_ = name;
    // Taken after the clearing: what remains in front are the kept objects, and everything from
    // here on belongs to the new scene.
    size_t firstNew = live_.size();
    building_ = true;
    it->second(*this);
    building_ = false;
    ++activationEpoch_;
    // A copy, since an Awake may create objects and make live_ reallocate. Only roots are woken
    // directly; Awaken reaches their children.
    std::vector<GameObject*> created(live_.begin() + static_cast<long>(firstNew), live_.end());
    for (auto* o : created)
        if (!o->parent_)
            Awaken(*o);
    if (onSceneLoaded)
        onSceneLoaded(name);
}

// --- the frame ---

void Engine::Hold(std::function<void(float)> tick)
{
    // An empty function in hold_ means "not held", so an empty tick is replaced by one that does
    // nothing.
    hold_ = tick ? std::move(tick) : [](float) {};
}

void Engine::Frame(float dt)
{
    ++framesRun_;
    effects_.Clear();
    if (hold_) {
        // frameCount and time stay put as well, so neither kind of routine wait moves on during a
        // hold.
        clock_.unscaledDeltaTime = dt;
        clock_.deltaTime = 0;
        clock_.unscaledTime += dt;
        // The tick may end the hold (or load a scene): run a copy.
        auto tick = hold_;
        tick(dt);
        EndOfFrame();
        return;
    }
    clock_.unscaledDeltaTime = dt;
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.unscaledTime += dt;
    clock_.time += clock_.deltaTime;
    ++clock_.frameCount;

    // Game time is saved up and spent in whole steps. A 0.05 s frame gives 3 steps of 1/60 s. A
    // 0.2 s frame is worth 12, but 5 run and the rest is cut to a single step, carried into the
    // next frame.
    accumulator_ += clock_.deltaTime;
    int steps = 0;
    std::vector<ContactEvent> contacts;
    // The small tolerance keeps a fixed 1/60 frame at exactly one step despite rounding.
    while (accumulator_ >= kFixedStep - 1e-6f && steps < kMaxStepsPerFrame) {
        accumulator_ -= kFixedStep;
        ++steps;
        // Contacts are delivered after each step, not once per frame, so what a handler changes is
        // in place before the next Sync.
        physics_->Sync();
        contacts.clear();
        physics_->Step(kFixedStep, contacts);
        physics_->WriteBack();
        DispatchContacts(contacts);
    }
    // A stall never becomes a leap: what the step cap left over is dropped.
    accumulator_ = std::clamp(accumulator_, 0.0f, kFixedStep);

    StartAndUpdate();
    RunRoutines();
    EndOfFrame();
}

void Engine::DispatchContacts(const std::vector<ContactEvent>& contacts)
{
    for (const ContactEvent& c : contacts) {
        // Handles are looked up at delivery, and a contact with either object gone is dropped.
        GameObject* a = Resolve(c.a);
        GameObject* b = Resolve(c.b);
        if (!a || !b)
            continue;
        // Both sides are told, a first. Activity is tested as each side's turn comes, so if a
        // handler on a hides b, b hears nothing.
        for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
            if (!self->activeInHierarchy())
                continue;
            for (size_t i = 0; i < self->components_.size(); ++i) {
                auto* beh = self->components_[i]->AsBehaviour();
                if (!beh || !beh->enabled)
                    continue;
                if (c.sensor)
                    beh->OnTriggerEnter(Collision{*other});
                else
                    beh->OnCollisionEnter(Collision{*other});
            }
        }
    }
}

// Starts in up to 8 passes, ending at the first that starts nothing. Update skips behaviours not
// yet started, so one still waiting after the last pass gets both calls in a later frame.
void Engine::StartAndUpdate()
{
    // Objects activated by a Start get their own Start in the same frame, before any Update.
    for (int pass = 0; pass < 8; ++pass)
        if (!RunBehaviours(true))
            break;
    RunBehaviours(false);
}

// Leaves enabled out on purpose of the test: switching it does not move hierarchyEpoch_, so
// RunBehaviours checks it at each turn.
void Engine::RebuildActiveList()
{
    activeList_.clear();
    for (size_t i = 0; i < updateList_.size(); ++i)
        if (Behaviour* b = updateList_[i]; b && !b->removing_ && b->gameObject().activeInHierarchy())
            activeList_.push_back(static_cast<uint32_t>(i));
    activeListEpoch_ = hierarchyEpoch_;
}

bool Engine::RunBehaviours(bool starting)
{
    // The behaviours listed when the walk begins, each checked when its turn
    // comes (as if walking a copy of the whole list); one listed during the
    // walk waits for the next.
    auto qualifies = [starting](Behaviour* b) {
        return b && b->started_ != starting && !b->removing_ && b->enabled && b->gameObject().activeInHierarchy();
    };
    auto run = [starting](Behaviour* b) {
        if (starting) {
            b->started_ = true;
            b->Start();
        } else {
            b->Update();
        }
    };
    if (activeListEpoch_ != hierarchyEpoch_)
        RebuildActiveList();
    // Positions below this bound stay valid for the whole walk: the list may grow meanwhile, but
    // it is only compacted in CollectRemoved.
    const size_t listed = updateList_.size();
    const uint64_t epoch = hierarchyEpoch_;
    // Walks a copy, because ListBehaviours may append to activeList_ meanwhile. The scratch vector
    // is borrowed and handed back to reuse its memory.
    std::vector<uint32_t> walk = std::move(activeScratch_);
    walk.assign(activeList_.begin(), activeList_.end());
    bool any = false;
    // Example: the walk is {2, 5, 9} and number 5 shows an object whose behaviour is number 7. The
    // next turn sees the epoch changed and resumes at 6, so 7 and 9 both run now; one shown at
    // number 3 waits for the next walk.
    size_t resumeAt = listed;
    for (size_t k = 0; k < walk.size(); ++k) {
        if (hierarchyEpoch_ != epoch) {
            // Something was shown or hidden: the rest of the walk goes over
            // the whole list, so a behaviour shown just now still gets its turn.
            resumeAt = k == 0 ? 0 : walk[k - 1] + 1;
            break;
        }
        // Unchanged since the list was made, so its objects are still active in the hierarchy.
        Behaviour* b = updateList_[walk[k]];
        if (b && b->started_ != starting && !b->removing_ && b->enabled) {
            any = true;
            run(b);
        }
    }
    // The loop above notices a change only at the following turn, so one made by the last
    // behaviour is caught here.
    if (hierarchyEpoch_ != epoch && resumeAt == listed && !walk.empty())
        resumeAt = walk.back() + 1;
    for (size_t i = resumeAt; i < listed; ++i) {
        Behaviour* b = updateList_[i];
        if (qualifies(b)) {
            any = true;
            run(b);
        }
    }
    activeScratch_ = std::move(walk);
    return any;
}

// --- end of frame ---

void Engine::CollectRemoved()
{
    if (!anyDestroyed_)
        return;
    anyDestroyed_ = false;
    // In creation order (the order of live_), whichever way they were marked.
    std::vector<GameObject*> removed;
    if (scanForDestroyed_) {
        for (auto* o : live_)
            if (o->destroyed_)
                removed.push_back(o);
    } else {
        removed = std::move(destroyedList_);
        // Destroy lists a parent before its children whatever their ages, so the list has to be
        // sorted.
        std::sort(removed.begin(), removed.end(),
                  [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
    }
    destroyedList_.clear();
    const bool scanned = scanForDestroyed_;
    scanForDestroyed_ = false;
    if (removed.empty())
        return;
    ++activationEpoch_;
    for (auto* o : removed)
        for (auto& c : o->components_)
            if (auto* b = c->AsBehaviour()) {
                // Routines stop and the list entry is emptied while the behaviour still exists.
                // Leaving a null instead of erasing keeps every other listIndex_ and the indices
                // in activeList_ correct.
                b->removing_ = true;
                StopAllRoutines(*b);
                if (b->listed_ && b->listIndex_ < updateList_.size() && updateList_[b->listIndex_] == b) {
                    updateList_[b->listIndex_] = nullptr;
                    ++updateListGaps_;
                }
            }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineSlot>& r) { return r->stopped && !r->running; });
    // Closes the gaps once there are over 64 and they exceed a quarter of the list: of 300
    // entries, 75 gaps stay and 76 are closed. hierarchyEpoch_ starts at 1 and only grows, so
    // setting the list's epoch to 0 forces a rebuild.
    if (updateListGaps_ > 64 && updateListGaps_ * 4 > updateList_.size()) {
        std::erase(updateList_, nullptr);
        for (size_t i = 0; i < updateList_.size(); ++i)
            updateList_[i]->listIndex_ = static_cast<uint32_t>(i);
        updateListGaps_ = 0;
        activeListEpoch_ = 0; // the indices moved
    }
    // A scene's end removes thousands with one tag: one pass per tag then, not one search per object.
    const bool bulk = removed.size() > 32;
    for (auto* o : removed) {
        // Only a surviving parent needs its child list mended; one that is going too is freed
        // below.
        if (o->parent_ && !o->parent_->destroyed_)
            o->parent_->RemoveChild(o);
        if (!o->template_ && !bulk) {
            auto& v = tagIndex_[o->tag_];
            v.erase(std::remove(v.begin(), v.end(), o), v.end());
        }
    }
    if (bulk)
        for (auto& [tag, v] : tagIndex_)
            std::erase_if(v, [](GameObject* o) { return o->destroyed_; });
    if (scanned) {
        std::erase_if(live_, [](GameObject* o) { return o->destroyed_; });
    } else {
        // Both in creation order: close the gaps without looking into the objects.
        auto first = std::lower_bound(live_.begin(), live_.end(), removed.front(),
                                      [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
        // Walks both sorted lists together. With serials 1 to 6 live and 3 and 5 removed, it
        // starts at 3 and moves 4 and 6 down, leaving 1, 2, 4, 6.
        size_t next = 0;
        auto out = first;
        for (auto in = first; in != live_.end(); ++in) {
            if (next < removed.size() && *in == removed[next])
                ++next;
            else
                *out++ = *in;
        }
        live_.erase(out, live_.end());
    }
    // Freeing comes last because the steps above still read the removed objects' parents, tags and
    // flags. The generation rises before the object dies, so its handles already fail during its
    // destructor.
    for (auto* o : removed) {
        Slot& s = slots_[o->handle_.index];
        ++s.generation;
        freeSlots_.push_back(o->handle_.index);
        s.object.reset();
    }
}

void Engine::EndOfFrame()
{
    // Ordinary removals finish before a scene change clears the rest.
    CollectRemoved();
    if (scenePending_)
        LoadSceneNow(pendingScene_);
}

void Engine::UnloadUnusedAssets()
{
    ++unloadCalls_;
    for (auto& hook : cacheHooks_)
        hook();
}

void Engine::AddCacheReleaseHook(std::function<void()> hook)
{
    // There is no way to take a hook out again, so whatever it captures must outlast the last
    // UnloadUnusedAssets call.
    cacheHooks_.push_back(std::move(hook));
}
