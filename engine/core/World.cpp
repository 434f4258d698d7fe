#include "engine/core/World.h"

#include <bit>

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Slack in seconds for comparing summed times with due times. A float delay of 0.1 widens to about
// 0.1000000015 as a double, so a clock standing at 0.1 would miss it by a frame without this.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Resets the static clock, application state and random seed before any scene exists, so nothing
// carries over from an earlier world. The surviving scene is held apart from scenes_, which is why
// the loops that empty scenes_ on a single load never reach it.
World::World(WorldConfig config) : config_(config) {
    assert(current_ == nullptr && "only one World may exist at a time");
    current_ = this;
    CoroutineScheduler::SetCurrent_(&scheduler_);
    Time::Reset_();
    Application::Reset_();
    Application::isPlaying = true;
    Random::InitState(config_.seed);
    startWall_ = lastWall_ = std::chrono::steady_clock::now();

    ddolScene_ = std::make_unique<Scene>();
    ddolScene_->name_ = "DontDestroyOnLoad";
    ddolScene_->handle_ = nextSceneHandle_++;
    ddolScene_->loaded_ = true;
    // Objects made before any scene load (tests, tools) live here until the first single load.
    auto untitled = std::make_unique<Scene>();
    untitled->name_ = "Untitled";
    untitled->handle_ = nextSceneHandle_++;
    untitled->loaded_ = true;
    activeScene_ = untitled.get();
    scenes_.push_back(std::move(untitled));
}

void World::RequireMainThread(const char* what) {
    const World* w = current_;
    if (w == nullptr || std::this_thread::get_id() == w->mainThread_) return;
    Debug::LogError("[Engine] ", what, " called off the main thread");
    std::abort();
}

// Shutdown comes first because it still calls into the systems and destroys objects whose
// callbacks may look up the current world; current_ is therefore cleared last. If Shutdown was
// already called, the second call returns at once.
World::~World() {
    Shutdown();
    systems_.clear();
    Application::isPlaying = false;
    CoroutineScheduler::SetCurrent_(nullptr);
    current_ = nullptr;
}

void World::Shutdown() {
    if (shutDown_) return;
    // Set before any callback runs, so a quit handler that calls Shutdown again returns instead of
    // starting a second teardown.
    shutDown_ = true;
    Application::quitting.Invoke();
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (MonoBehaviour* b = behaviours_[i]; b && b->isActiveAndEnabled()) b->OnApplicationQuit();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnApplicationQuit();
    DestroyEverything();
    scheduler_.StopEverything();
}

void World::DestroyEverything() {
    // Scenes go in load order, the surviving scene last, as at the end of a run.
    while (!scenes_.empty())
        UnloadScene(scenes_.front().get());
    // What is left belongs to the surviving scene, or was made by callbacks while the other scenes
    // went. Roots are gathered first because destroying an object reorders objects_.
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (go->transform()->parent() == nullptr) roots.push_back(go.get());
    for (GameObject* r : roots)
        DestroyGameObjectNow(r);
    activeScene_ = nullptr;
    invokes_.clear();
    destroys_.clear();
    pendingStarts_.clear();
    CompactBehaviours();
}

// ---------------------------------------------------------------- frame loop

void World::Step() {
    if (!config_.realClock) {
        StepWith(config_.frameTime);
        return;
    }
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - lastWall_).count();
    lastWall_ = now;
    StepWith(dt);
}

void World::AdvanceClock(double unscaled) {
    if (unscaled < 0) unscaled = 0;
    // The cap applies after scaling and to scaled time only. With a time scale of 2 and a maximum
    // of 0.3, a 0.1 s frame gives 0.2 and a 0.5 s frame gives 0.3, while unscaled time still grows
    // by 0.5. A time scale of 0 adds nothing to the fixed accumulator, so fixed steps stop too.
    ++frame_;
    double scaled = std::min(unscaled * static_cast<double>(Time::timeScale),
                             static_cast<double>(Time::maximumDeltaTime));
    unscaledTime_ += unscaled;
    time_ += scaled;
    Time::frameCount = frame_;
    Time::unscaledDeltaTime = static_cast<float>(unscaled);
    Time::deltaTime = static_cast<float>(scaled);
    Time::timeAsDouble = time_;
    Time::time = static_cast<float>(time_);
    Time::unscaledTimeAsDouble = unscaledTime_;
    Time::unscaledTime = static_cast<float>(unscaledTime_);
    Time::realtimeSinceStartup =
        config_.realClock
            ? std::chrono::duration<float>(std::chrono::steady_clock::now() - startWall_).count()
            : static_cast<float>(unscaledTime_);
    fixedAccumulator_ += scaled;
}

void World::StepWith(double unscaledSeconds) {
    // Hooks may add systems (a click handler that starts the first tween): loops go by index so
    // the list can grow under them, and a new system takes part from the current stage on.
    AdvanceClock(unscaledSeconds);
    // Behaviours made since the last frame (a scene loaded at its end) start before input is
    // delivered, so that a tap on a new screen finds the handlers its Start wires.
    RunPendingStarts();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnFrameStart();

    RunPendingStarts();
    RunFixedSteps();
    RunPendingStarts();

    RunHook<&MonoBehaviour::Update>(kUpdateList);
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnUpdate();

    scheduler_.ResumeReady();
    RunInvokes();

    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnAnimationStage();

    RunHook<&MonoBehaviour::LateUpdate>(kLateUpdateList);
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnLateUpdate();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnRender();

    scheduler_.ResumeEndOfFrame();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnEndOfFrame();
    // Destroys go before loads, so objects destroyed this frame leave while their own scene is
    // still loaded. Destroys asked for by the Awake of a newly loaded scene wait for the end of
    // the next frame.
    ProcessDestroys(false);
    ProcessSceneLoads();
    // Vacated entries cost a pass nothing (their bit is off); squeezing them out is a walk over
    // every list, so it waits until they are a fair share of them.
    if (vacantEntries_ >= 64 + behaviours_.size() / 4) CompactBehaviours();
}

template <void (MonoBehaviour::*Hook)()>
void World::RunHook(HookList list) {
    // Only behaviours whose class overrides the hook stay listed: the base version clears the
    // behaviour's bit on its first call and the entry goes. Behaviours added by the hooks wait
    // for the next pass (they have not started), so the bound is taken once.
    const uint8_t bit = MonoBehaviour::kHookBit[list];
    const size_t n = hookLists_[list].size();
    MonoBehaviour* const* entries = hookLists_[list].data();
    uint64_t epoch = hookEpoch_;
    for (size_t w = 0; w * 64 < n; ++w) {
        uint64_t bits = hookOn_[list][w];
        while (bits != 0) {
            const int bitIndex = std::countr_zero(bits);
            const size_t i = w * 64 + static_cast<size_t>(bitIndex);
            if (i >= n) break;
            MonoBehaviour* b = entries[i];
            (b->*Hook)();
            // Destroys are deferred to the end of the frame, so `b` is still alive here.
            if ((b->hooks_ & bit) == 0) Unlist(b, list);
            bits &= bits - 1;
            // A hook may have switched later behaviours on or off, or added behaviours (which
            // moves the lists): then the word and the list are read again, else nothing changed.
            if (hookEpoch_ != epoch) {
                epoch = hookEpoch_;
                entries = hookLists_[list].data();
                bits = bitIndex == 63 ? 0 : hookOn_[list][w] & (~uint64_t{0} << (bitIndex + 1));
            }
        }
    }
}

void World::SetHookBit(HookList list, uint32_t slot, bool on) {
    ++hookEpoch_;
    uint64_t& word = hookOn_[list][slot / 64];
    const uint64_t mask = uint64_t{1} << (slot % 64);
    word = on ? (word | mask) : (word & ~mask);
}

// Blanks the entry instead of erasing it, so the slots of other behaviours stay valid while a pass
// is running. The bit must go off with the pointer, since RunHook calls through any entry whose
// bit is on without a null check. UINT32_MAX marks a behaviour that is not in this list, which
// makes a second call harmless to the vacancy count.
void World::Unlist(MonoBehaviour* b, HookList list) {
    uint32_t& slot = b->hookSlot_[list];
    if (slot == UINT32_MAX) return;
    hookLists_[list][slot] = nullptr;
    SetHookBit(list, slot, false);
    slot = UINT32_MAX;
    ++vacantEntries_;
}

void World::UnlistBehaviour(MonoBehaviour* b) {
    for (int k = 0; k < kHookListCount; ++k)
        Unlist(b, static_cast<HookList>(k));
    if (b->behaviourIndex_ < behaviours_.size()) {
        behaviours_[b->behaviourIndex_] = nullptr;
        ++vacantEntries_;
    }
}

void World::RunPendingStarts() {
    // Starts may enable or create behaviours whose Start must also run before their first
    // Update, so drain until nothing is left.
    while (!pendingStarts_.empty()) {
        startScratch_.swap(pendingStarts_);
        pendingStarts_.clear();
        for (const Ref<MonoBehaviour>& ref : startScratch_) {
            MonoBehaviour* b = ref.get();
            // Behaviours that are disabled or inactive by now leave the queue without being
            // started, and started_ keeps one queued twice from starting twice.
            if (b == nullptr || b->started_ || !b->isActiveAndEnabled()) continue;
            // Must precede SyncHooks, which switches the hook bits on only for started behaviours.
            // It also precedes Start, so that if Start disables its own behaviour, the sync that
            // follows clears bits already set.
            b->started_ = true;
            SyncHooks(b);
            b->Start();
        }
        startScratch_.clear();
    }
}

void World::RunFixedSteps() {
    const double step = Time::fixedDeltaTime;
    // A zero step would never drain the accumulator and the loop below would not end.
    if (step <= 0) return;
    const float frameDelta = Time::deltaTime;
    // Runs as many whole steps as fit and carries the rest over: with a step of 0.02 and 0.05
    // accumulated, two steps run and 0.01 stays for the next frame. The slack can let a step run
    // slightly early and leave a tiny negative remainder, which is set to zero after the loop.
    while (fixedAccumulator_ >= step - kTimeEpsilon) {
        fixedAccumulator_ -= step;
        fixedTime_ += step;
        Time::fixedTime = static_cast<float>(fixedTime_);
        Time::inFixedTimeStep = true;
        // During fixed steps deltaTime reads as the step length; the frame's own value is put back
        // after each one, so Update sees the frame delta.
        Time::deltaTime = static_cast<float>(step);
        RunHook<&MonoBehaviour::FixedUpdate>(kFixedUpdateList);
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->OnFixedStep(static_cast<float>(step));
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void World::SetApplicationPause(bool paused) {
    if (Application::isPaused == paused) return;
    Application::isPaused = paused;
    Application::pauseChanged.Invoke(paused);
    // Behaviours registered by a pause handler lie beyond n and are not called for this change.
    // Entries are re-read each time because a handler may grow the vector.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i)
        if (MonoBehaviour* b = behaviours_[i]; b && b->isActiveAndEnabled())
            b->OnApplicationPause(paused);
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnApplicationPause(paused);
}

// ---------------------------------------------------------------- delayed calls

void World::ScheduleInvoke(MonoBehaviour* owner, uint64_t nameHash, float delay, float repeatRate,
                           InlineFunction<void(), 48> fn) {
    InvokeEntry e;
    e.owner = owner;
    e.nameHash = nameHash;
    // Measured on scaled time, so delays stretch with the time scale and stand still at 0. A
    // negative delay counts as zero, which makes the call due at the next RunInvokes: still this
    // frame when asked for in Update, the next frame when asked for by another delayed call.
    e.due = time_ + std::max(0.0f, delay);
    e.repeatRate = repeatRate;
    e.fn = std::move(fn);
    invokes_.push_back(std::move(e));
}

// A null nameHash matches all calls of the owner. Entries are only marked, because this may be
// called from inside RunInvokes, where erasing would shift the indices; RunInvokes removes them
// later.
void World::CancelInvokes(const MonoBehaviour* owner, const uint64_t* nameHash) {
    for (auto& e : invokes_)
        if (e.alive && e.owner == owner && (nameHash == nullptr || e.nameHash == *nameHash))
            e.alive = false;
}

bool World::HasInvoke(const MonoBehaviour* owner, const uint64_t* nameHash) const {
    for (const auto& e : invokes_)
        if (e.alive && e.owner == owner && (nameHash == nullptr || e.nameHash == *nameHash))
            return true;
    return false;
}

void World::RunInvokes() {
    const size_t n = invokes_.size();
    bool anyDead = false;
    for (size_t i = 0; i < n; ++i) {
        if (!invokes_[i].alive) {
            anyDead = true;
            continue;
        }
        if (time_ < invokes_[i].due - kTimeEpsilon) continue;
        // Move the call out: it may schedule more calls and grow the list under us.
        InlineFunction<void(), 48> fn = std::move(invokes_[i].fn);
        const bool repeating = invokes_[i].repeatRate > 0;
        if (!repeating) {
            // Marked dead before the call, so HasInvoke no longer reports a one-shot call while it
            // runs.
            invokes_[i].alive = false;
            anyDead = true;
        }
        fn();
        // A repeating call that cancelled itself has alive off by now and is not re-armed. The
        // next due time counts from the old one, not from the current time, so lateness does not
        // add up: due at 1.0 with a rate of 0.5, a call run at 1.7 is next due at 1.5 and runs
        // again in the following pass. One entry fires at most once per pass.
        if (repeating && invokes_[i].alive) {
            invokes_[i].due += invokes_[i].repeatRate;
            invokes_[i].fn = std::move(fn);
        }
    }
    if (anyDead) std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.alive; });
}

// ---------------------------------------------------------------- objects and components

Scene* World::creationScene() const {
    return buildScenes_.empty() ? activeScene_ : buildScenes_.back();
}

void World::AdoptObject(std::unique_ptr<GameObject> go) {
    go->scene_ = creationScene();
    if (go->scene_ == nullptr) go->scene_ = ddolScene_.get();
    // Remembers the position in objects_ so that destruction can remove the object without a
    // search; whoever moves an entry must update this.
    go->worldIndex_ = objects_.size();
    objects_.push_back(std::move(go));
}

void World::RegisterComponent(Component* c) {
    if (MonoBehaviour* b = c->AsMonoBehaviour_()) {
        b->behaviourIndex_ = behaviours_.size();
        behaviours_.push_back(b);
        for (int k = 0; k < kHookListCount; ++k) {
            const size_t slot = hookLists_[k].size();
            b->hookSlot_[k] = static_cast<uint32_t>(slot);
            hookLists_[k].push_back(b);
            if (slot / 64 >= hookOn_[k].size()) hookOn_[k].push_back(0);
        }
        ++hookEpoch_;
    }
    SyncComponent(c);
}

void World::SyncHooks(Component* c) {
    MonoBehaviour* b = c->AsMonoBehaviour_();
    if (b == nullptr) return;
    const bool on = b->enabledState_ && b->started_;
    for (int k = 0; k < kHookListCount; ++k)
        if (b->hookSlot_[k] != UINT32_MAX)
            SetHookBit(static_cast<HookList>(k), b->hookSlot_[k], on);
}

// Brings a component in line with its flags: awakens it once, when its object is first active,
// then enables or disables it if the wanted state differs from the current one. Calling it again
// with nothing changed does nothing, so callers may call it after any change. During a build it
// only queues the component.
void World::SyncComponent(Component* c) {
    if (buildDepth_ > 0) {
        pendingAwake_.emplace_back(c);
        return;
    }
    GameObject* go = c->gameObject_;
    if (go == nullptr) return;
    if (!c->awakened_ && go->activeInHierarchy_ && !c->isDestroyRequested()) {
        c->awakened_ = true;
        c->InternalAwake();
    }
    // Worked out after Awake has run, because Awake may have disabled the component or deactivated
    // its object.
    const bool want = c->awakened_ && go->activeInHierarchy_ && c->InternalEnabledFlag() &&
                      !c->isDestroyRequested() && !go->isDestroyRequested();
    if (want != c->enabledState_) {
        // Stored before the callback, so a nested sync from inside it compares with the new state
        // and does not repeat the same call.
        c->enabledState_ = want;
        SyncHooks(c);
        if (want) {
            c->InternalEnable();
        } else {
            c->InternalDisable();
        }
    }
}

// Each call needs a matching EndBuild. Builds nest, and a null target inherits the scene of the
// surrounding build or the active one.
void World::BeginBuild(Scene* target) {
    ++buildDepth_;
    buildScenes_.push_back(target != nullptr ? target : creationScene());
}

void World::EndBuild() {
    assert(buildDepth_ > 0);
    buildScenes_.pop_back();
    if (--buildDepth_ > 0) return;
    ++awakeProcessingDepth_;
    // An Awake may run a build of its own, whose EndBuild enters this loop again with the shared
    // cursor. With A and B queued, if A's Awake builds C, the inner loop awakens B and then C
    // before A's Awake goes on, and the outer loop finds nothing left. Only the outermost loop
    // empties the queue.
    while (pendingAwakeCursor_ < pendingAwake_.size()) {
        Component* c = pendingAwake_[pendingAwakeCursor_++].get();
        if (c != nullptr) SyncComponent(c);
    }
    if (--awakeProcessingDepth_ == 0) {
        pendingAwake_.clear();
        pendingAwakeCursor_ = 0;
    }
}

void World::PropagateActive(GameObject* go) {
    Transform* parent = go->transform_->parent_;
    const bool parentActive = parent == nullptr || parent->gameObject()->activeInHierarchy_;
    const bool now = go->activeSelf_ && parentActive;
    // Descendants depend on this value, so if it did not change, nothing below can have changed
    // through it and the walk stops.
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    if (!now) {
        // By index: ending a routine runs its frame's destructors, which may add components.
        for (size_t i = 0; i < go->components_.size(); ++i)
            if (auto* b = dynamic_cast<MonoBehaviour*>(go->components_[i].get()))
                scheduler_.StopAll(b);
    }
    // An object's own components are synced before its children are visited, so on activation
    // parents awaken and enable ahead of their children.
    for (size_t i = 0; i < go->components_.size(); ++i)
        SyncComponent(go->components_[i].get());
    for (size_t i = 0; i < go->transform_->children_.size(); ++i)
        PropagateActive(go->transform_->children_[i]->gameObject());
}

void World::OnParentChanged(GameObject* go) {
    Transform* parent = go->transform_->parent_;
    // A child takes over its parent's scene, together with its whole subtree. An object that
    // becomes a root stays in the scene it was in.
    if (parent != nullptr && parent->gameObject()->scene_ != go->scene_)
        SetSceneRecursive(go, parent->gameObject()->scene_);
    PropagateActive(go);
}

void World::SetSceneRecursive(GameObject* go, Scene* scene) {
    go->scene_ = scene;
    for (Transform* c : go->transform_->children_)
        SetSceneRecursive(c->gameObject(), scene);
}

void World::DontDestroyOnLoad(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (go == nullptr)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (go == nullptr) return;
    if (go->transform_->parent_ != nullptr) {
        Debug::LogWarning("[Scene] DontDestroyOnLoad only works for root objects: ", go->name);
        return;
    }
    SetSceneRecursive(go, ddolScene_.get());
}

GameObject* World::Instantiate(const Prefab& prefab, const Vector3* position,
                               const Quaternion* rotation, Transform* parent) {
    if (!prefab) {
        Debug::LogError("[Prefab] Instantiate of an unset prefab");
        return nullptr;
    }
    Scene* target = parent != nullptr ? parent->gameObject()->scene_ : creationScene();
    // The build stays open until the parent and pose are set, so Awake sees the object in its
    // final place. Inside a surrounding build the returned object has not been awakened yet.
    BeginBuild(target);
    GameObject* root = prefab.Build_();
    if (root != nullptr) {
        root->name += "(Clone)";
        // Keeps the prefab's local values relative to the new parent. The position and rotation
        // applied next are world values and take effect only when both are given.
        if (parent != nullptr) root->transform_->SetParent(parent, false);
        if (position != nullptr && rotation != nullptr)
            root->transform_->SetPositionAndRotation(*position, *rotation);
    } else {
        Debug::LogError("[Prefab] factory of ", prefab.name(), " built nothing");
    }
    EndBuild();
    return root;
}

void World::RequestDestroy(Object* obj, float delay) {
    if (obj->destroyRequested_) return;
    if (dynamic_cast<Transform*>(obj) != nullptr) {
        Debug::LogError("[Object] a Transform cannot be destroyed; destroy its object instead");
        return;
    }
    // A delayed request leaves the flag off, so the object keeps working until it is due and can
    // still be destroyed sooner by another request. Whichever request comes later finds its target
    // gone and does nothing.
    if (delay <= 0) obj->destroyRequested_ = true;
    destroys_.push_back(DestroyRequest{Ref<Object>(obj), time_ + std::max(0.0f, delay), false});
}

void World::ProcessDestroys(bool all) {
    // In request order. OnDestroy may ask for more destroys (the list grows under us); those due
    // now run in the same pass, after the ones already asked for. Handled slots are emptied and
    // squeezed out once at the end, so nothing moves while user code runs.
    bool any = false;
    for (size_t i = 0; i < destroys_.size(); ++i) {
        if (destroys_[i].handled) continue;
        if (!all && time_ < destroys_[i].due - kTimeEpsilon) continue;
        Object* obj = destroys_[i].target.get();
        destroys_[i].handled = true;
        any = true;
        if (obj != nullptr) DestroyObjectNow(obj);
    }
    if (any) std::erase_if(destroys_, [](const DestroyRequest& r) { return r.handled; });
}

void World::DestroyObjectNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyGameObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        DestroyComponentNow(c);
    }
}

// Lists parents ahead of their children; DestroyGameObjectNow relies on this to free children
// first by walking the list backwards.
void World::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform_->children_)
        CollectSubtree(c->gameObject(), out);
}

void World::DestroyGameObjectNow(GameObject* go) {
    // OnDisable and OnDestroy may destroy other objects at once: each nesting level keeps a
    // list of its own, reused from one destroy to the next so a warm frame allocates nothing.
    if (destroyDepth_ == subtreeScratch_.size())
        subtreeScratch_.push_back(std::make_unique<std::vector<GameObject*>>());
    std::vector<GameObject*>& subtree = *subtreeScratch_[destroyDepth_];
    ++destroyDepth_;
    struct Leave {
        size_t& depth;
        std::vector<GameObject*>& list;
        ~Leave() {
            list.clear();
            --depth;
        }
    } leave{destroyDepth_, subtree};
    CollectSubtree(go, subtree);
    for (GameObject* g : subtree)
        g->destroyRequested_ = true;
    // Disable everything first, then OnDestroy, so that OnDestroy sees a quiet hierarchy.
    for (GameObject* g : subtree) {
        // By index: OnDisable is user code and may add components.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (MonoBehaviour* b = c->AsMonoBehaviour_()) scheduler_.StopAll(b);
            if (c->enabledState_) {
                c->enabledState_ = false;
                SyncHooks(c);
                c->InternalDisable();
            }
        }
    }
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->awakened_) c->InternalDestroy();
        }
    go->transform_->DetachFromParent_();
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        for (const auto& c : g->components_)
            if (MonoBehaviour* b = c->AsMonoBehaviour_()) {
                CancelInvokes(b, nullptr);
                UnlistBehaviour(b);
            }
        g->transform_->children_.clear();
        const size_t idx = g->worldIndex_;
        std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
        if (idx + 1 != objects_.size()) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->worldIndex_ = idx;
        }
        objects_.pop_back();
        owned.reset();
    }
}

void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    c->destroyRequested_ = true;
    if (MonoBehaviour* b = c->AsMonoBehaviour_()) scheduler_.StopAll(b);
    if (c->enabledState_) {
        c->enabledState_ = false;
        SyncHooks(c);
        c->InternalDisable();
    }
    if (c->awakened_) c->InternalDestroy();
    if (MonoBehaviour* b = c->AsMonoBehaviour_()) {
        CancelInvokes(b, nullptr);
        UnlistBehaviour(b);
    }
    // Looked up only now, because the callbacks above may have added components and moved the
    // vector.
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

// Closes the gaps while keeping the order, so hooks go on running in registration order. Must not
// run during a hook pass, since it renumbers the slots that RunHook walks by.
void World::CompactBehaviours() {
    size_t w = 0;
    for (size_t r = 0; r < behaviours_.size(); ++r) {
        MonoBehaviour* b = behaviours_[r];
        if (b == nullptr) continue;
        b->behaviourIndex_ = w;
        behaviours_[w++] = b;
    }
    behaviours_.resize(w);
    for (int k = 0; k < kHookListCount; ++k) {
        std::vector<MonoBehaviour*>& list = hookLists_[k];
        std::vector<uint64_t>& on = hookOn_[k];
        size_t out = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            MonoBehaviour* b = list[r];
            if (b == nullptr) continue;
            const bool bitOn = (on[r / 64] >> (r % 64)) & 1u;
            b->hookSlot_[k] = static_cast<uint32_t>(out);
            list[out] = b;
            // out <= r: the word written is at or before the one read, and bit r is already read.
            SetHookBit(static_cast<HookList>(k), static_cast<uint32_t>(out), bitOn);
            ++out;
        }
        list.resize(out);
        // Rounds up to whole words: 70 entries keep two, 64 keep one and none keep none. In the
        // last word the bits past the end are cleared (70 entries keep its low six), as a stale
        // bit would switch on the next behaviour registered in that slot before it has started.
        on.resize((out + 63) / 64);
        if (out % 64 != 0) on.back() &= (uint64_t{1} << (out % 64)) - 1;
    }
    vacantEntries_ = 0;
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(int buildIndex, std::string name, SceneManager::Builder builder) {
    for (auto& e : sceneEntries_)
        if (e.buildIndex == buildIndex) {
            e.name = std::move(name);
            e.builder = std::move(builder);
            return;
        }
    sceneEntries_.push_back(SceneEntry{buildIndex, std::move(name), std::move(builder)});
}

const World::SceneEntry* World::FindSceneEntry(int buildIndex) const {
    for (const auto& e : sceneEntries_)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

const World::SceneEntry* World::FindSceneEntry(std::string_view name) const {
    for (const auto& e : sceneEntries_)
        if (e.name == name) return &e;
    return nullptr;
}

void World::RequestSceneLoad(const SceneEntry& entry, LoadSceneMode mode) {
    loadRequests_.push_back(LoadRequest{entry.buildIndex, mode});
}

// Accepts only scenes held in scenes_, so the surviving scene and null are refused and the active
// scene stays as it was.
bool World::SetActiveScene(Scene* scene) {
    for (auto& s : scenes_)
        if (s.get() == scene) {
            activeScene_ = scene;
            return true;
        }
    return false;
}

void World::ProcessSceneLoads() {
    if (loadRequests_.empty()) return;
    // Loads asked for while these load (from Awake) wait for the end of the next frame.
    std::vector<LoadRequest> requests;
    requests.swap(loadRequests_);
    for (const LoadRequest& r : requests) {
        // By build index: a builder may register scenes, which moves the registry.
        const SceneEntry* entry = FindSceneEntry(r.buildIndex);
        if (entry == nullptr) {
            Debug::LogError("[Scene] no scene with build index ", r.buildIndex);
            continue;
        }
        LoadSceneNow(*entry, r.mode);
    }
}

// Objects go first, then systems and listeners are told, and only then is the scene freed, so they
// may still read it during the call but must not keep the pointer. If it was the active scene, the
// oldest one remaining takes over.
void World::UnloadScene(Scene* scene) {
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (go->scene_ == scene && go->transform_->parent_ == nullptr) roots.push_back(go.get());
    for (GameObject* r : roots)
        DestroyGameObjectNow(r);
    scene->loaded_ = false;
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnSceneUnloaded(*scene);
    sceneUnloaded.Invoke(scene);
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [scene](const std::unique_ptr<Scene>& p) { return p.get() == scene; });
    if (activeScene_ == scene) activeScene_ = nullptr;
    if (it != scenes_.end()) scenes_.erase(it);
    if (activeScene_ == nullptr && !scenes_.empty()) activeScene_ = scenes_.front().get();
}

void World::LoadSceneNow(const SceneEntry& registered, LoadSceneMode mode) {
    // A copy: the builder may register or re-register scenes while it runs, which moves or
    // replaces the registry's entry (and the builder in it).
    const SceneEntry entry = registered;
    if (mode == LoadSceneMode::Single) {
        // Pending destroys of the old scenes lose their targets here; that is what we want.
        while (!scenes_.empty())
            UnloadScene(scenes_.front().get());
    }
    auto scene = std::make_unique<Scene>();
    scene->name_ = entry.name;
    scene->buildIndex_ = entry.buildIndex;
    scene->handle_ = nextSceneHandle_++;
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    if (mode == LoadSceneMode::Single || activeScene_ == nullptr) activeScene_ = raw;

    BeginBuild(raw);
    if (entry.builder) entry.builder(*raw);
    // Set before EndBuild, which runs the Awakes, so they already see their scene as loaded.
    // Systems and listeners are told after that, while Start waits for the next frame.
    raw->loaded_ = true;
    EndBuild();

    Debug::LogVerbose("[Scene] loaded ", entry.name,
                      mode == LoadSceneMode::Single ? "" : " (additive)");
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnSceneLoaded(*raw, mode);
    sceneLoaded.Invoke(raw, mode);
}

}  // namespace engine
