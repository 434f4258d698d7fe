#pragma once

#include <thread>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeCast.h"
#include "engine/core/WorldSystem.h"
#include "engine/coro/CoroutineScheduler.h"

namespace engine {

struct WorldConfig {
    // Headless runs and tests step a simulated clock at a fixed frame time; the window front
    // end uses the real clock.
    bool realClock = false;
    double frameTime = 1.0 / 60.0;  // seconds per simulated frame
    uint32_t seed = 1;              // seed of the engine's Random
};

// Everything that exists in one run: objects, scenes, routines, delayed calls, engine systems
// and the frame loop. One world at a time; engine statics (Time, Random, SceneManager) act on
// the current one.
class World {
public:
    explicit World(WorldConfig config = {});
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* current() { return current_; }
    // Objects, behaviours, routines and delayed calls belong to the thread the world was made
    // on; a call from any other (an SDK's callback that skipped the hand-over) ends the run with
    // what was called, since it would race the frame.
    static void RequireMainThread(const char* what);
    const WorldConfig& config() const { return config_; }

    // One frame: the configured clock's frame time (simulated) or the time since the last
    // frame (real clock). Frame order:
    //   pending Starts, systems' frame start (input), pending Starts, fixed steps (FixedUpdate,
    //   physics), Update, systems' update, routines, delayed calls, animation stage, LateUpdate,
    //   render, end-of-frame waits, systems' end of frame, deferred Destroy, scene loads.
    void Step();
    void StepWith(double unscaledSeconds);

    // Raised by the front end or the platform layer.
    void SetApplicationPause(bool paused);
    // OnApplicationQuit everywhere, then every object is destroyed. Idempotent.
    void Shutdown();

    template <class T, class... Args>
    T* AddSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        systems_.push_back(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* p = TypeCast<T>(s.get())) return p;
        return nullptr;
    }
    template <class T, class... Args>
    T* GetOrAddSystem(Args&&... args) {
        if (T* s = GetSystem<T>()) return s;
        return AddSystem<T>(std::forward<Args>(args)...);
    }

    CoroutineScheduler& coroutines() { return scheduler_; }
    // A routine bound to no behaviour; it lives until it ends or the world shuts down.
    CoroutineHandle StartCoroutine(Coroutine routine) {
        return scheduler_.Start(nullptr, std::move(routine));
    }

    // Object queries over every scene.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t objectCount() const { return objects_.size(); }

    // Scene state.
    Scene* activeScene() const { return activeScene_; }
    Scene* dontDestroyOnLoadScene() const { return ddolScene_.get(); }
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }

    // Builds: objects created between Begin and End get Awake/OnEnable only at the outermost
    // End, after the builder has wired every field (as a loaded scene or prefab would).
    void BeginBuild(Scene* target);
    void EndBuild();
    bool isBuilding() const { return buildDepth_ > 0; }

    // Engine internals used by GameObject, Transform, Object and MonoBehaviour.
    void RequestDestroy(Object* obj, float delay);
    void DontDestroyOnLoad(Object* obj);
    GameObject* Instantiate(const Prefab& prefab, const Vector3* position,
                            const Quaternion* rotation, Transform* parent);
    void SyncComponent(Component* c);
    void OnParentChanged(GameObject* go);
    void PropagateActive(GameObject* go);
    void AdoptObject(std::unique_ptr<GameObject> go);
    void RegisterComponent(Component* c);
    void ScheduleInvoke(MonoBehaviour* owner, uint64_t nameHash, float delay, float repeatRate,
                        InlineFunction<void(), 48> fn);
    void CancelInvokes(const MonoBehaviour* owner, const uint64_t* nameHash);
    bool HasInvoke(const MonoBehaviour* owner, const uint64_t* nameHash) const;
    Scene* creationScene() const;
    void QueueStart_(MonoBehaviour* b) { pendingStarts_.emplace_back(b); }

    // Scene registry and requests (SceneManager forwards here).
    struct SceneEntry {
        int buildIndex;
        std::string name;
        SceneManager::Builder builder;
    };
    void RegisterScene(int buildIndex, std::string name, SceneManager::Builder builder);
    const SceneEntry* FindSceneEntry(int buildIndex) const;
    const SceneEntry* FindSceneEntry(std::string_view name) const;
    int sceneCountInBuildSettings() const { return static_cast<int>(sceneEntries_.size()); }
    void RequestSceneLoad(const SceneEntry& entry, LoadSceneMode mode);
    bool SetActiveScene(Scene* scene);
    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;

    uint64_t framesStepped() const { return static_cast<uint64_t>(frame_); }

private:
    void AdvanceClock(double unscaledSeconds);
    void RunPendingStarts();
    void RunFixedSteps();
    void RunInvokes();
    void ProcessDestroys(bool all);
    void ProcessSceneLoads();
    void LoadSceneNow(const SceneEntry& entry, LoadSceneMode mode);
    void UnloadScene(Scene* scene);
    void DestroyObjectNow(Object* obj);
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
    std::vector<std::unique_ptr<std::vector<GameObject*>>> subtreeScratch_;
    size_t destroyDepth_ = 0;
    void SetSceneRecursive(GameObject* go, Scene* scene);
    void CompactBehaviours();
    // Per-frame hooks go through lists of the behaviours whose class does work in them, in
    // creation order; entries are nulled on removal and squeezed out at the end of the frame.
    enum HookList : uint8_t { kUpdateList, kLateUpdateList, kFixedUpdateList, kHookListCount };
    template <void (MonoBehaviour::*Hook)()>
    void RunHook(HookList list);
    void Unlist(MonoBehaviour* b, HookList list);
    void UnlistBehaviour(MonoBehaviour* b);
    // Keeps the behaviour's hook entries' switch in step with whether it may get calls.
    void SyncHooks(Component* c);
    void DestroyEverything();

    struct InvokeEntry {
        MonoBehaviour* owner = nullptr;
        uint64_t nameHash = 0;
        double due = 0.0;
        double repeatRate = -1.0;
        InlineFunction<void(), 48> fn;
        bool alive = true;
    };
    struct DestroyRequest {
        Ref<Object> target;
        double due;
        bool handled;
    };
    struct LoadRequest {
        int buildIndex;
        LoadSceneMode mode;
    };

    static inline World* current_ = nullptr;
    std::thread::id mainThread_ = std::this_thread::get_id();

    WorldConfig config_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    CoroutineScheduler scheduler_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<MonoBehaviour*> behaviours_;  // creation order; null where destroyed
    std::vector<MonoBehaviour*> hookLists_[kHookListCount];
    // One bit per list entry: the behaviour is active, enabled and started. Most listed
    // behaviours are switched off (pooled objects, hidden screens); a pass skips them a word
    // at a time instead of visiting each.
    std::vector<uint64_t> hookOn_[kHookListCount];
    void SetHookBit(HookList list, uint32_t slot, bool on);
    // Counts changes to the hook lists and their bits, so a pass re-reads them only after a
    // hook changed them.
    uint64_t hookEpoch_ = 0;
    size_t vacantEntries_ = 0;  // null entries in behaviours_ and the hook lists
    std::vector<Ref<MonoBehaviour>> pendingStarts_;
    std::vector<Ref<MonoBehaviour>> startScratch_;

    int buildDepth_ = 0;
    std::vector<Scene*> buildScenes_;
    std::vector<Ref<Component>> pendingAwake_;
    size_t pendingAwakeCursor_ = 0;
    int awakeProcessingDepth_ = 0;

    std::vector<InvokeEntry> invokes_;
    std::vector<DestroyRequest> destroys_;

    std::vector<SceneEntry> sceneEntries_;  // may move on registration: hold build indices
    std::vector<LoadRequest> loadRequests_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> ddolScene_;
    std::unique_ptr<Scene> untitledScene_;
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;

    int frame_ = 0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    double fixedTime_ = 0.0;
    std::chrono::steady_clock::time_point startWall_;
    std::chrono::steady_clock::time_point lastWall_;
    bool shutDown_ = false;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& go : objects_) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (const auto& c : go->components())
            if (auto* p = TypeCast<T>(c.get())) return p;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& go : objects_) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (const auto& c : go->components())
            if (auto* p = TypeCast<T>(c.get())) out.push_back(p);
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    World* w = World::current();
    return w ? w->FindObjectOfType<T>(includeInactive) : nullptr;
}

}  // namespace engine
