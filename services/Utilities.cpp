/*
 * Holds the services' shared helpers: names for start-up states, debug messages behind a switch, a
 * queue that carries SDK callbacks to the main thread, and a countdown timer. Other threads only
 * add to the queue under its lock; the world system drains it at the end of a frame while the
 * dispatcher is initialized. Timers count down by frame time and then run their listeners once.
 */
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "services/AnalyticsManager.h"
#include "services/CustomAdsScript.h"
#include "services/InitializationProcess.h"
#include "services/PluginsInitializerScript.h"
#include "services/Print.h"
#include "services/RequestTimeOut.h"
#include "services/SDKManager.h"
#include "services/ThreadDispatcher.h"

namespace NorvaneMediation {

const char* InitializationProcessName(InitializationProcess state) {
    switch (state) {
        case InitializationProcess::None:
            return "None";
        case InitializationProcess::InProgress:
            return "InProgress";
        case InitializationProcess::Successfull:
            return "Successfull";
        case InitializationProcess::Failed:
            return "Failed";
    }
    // Reached only by a value outside the enum. With no default case above, compilers can warn
    // when a new state is left out.
    return "None";
}

// ---------------------------------------------------------------- Print

bool Print::IsOn() {
    // Once Firebase has succeeded, SHOW_VERBOSE alone decides, even in testing mode. Before that,
    // or if it failed, InTestingMode does. Without a root, printing is off.
    SDKManager* root = SDKManager::Instance.get();
    PluginsInitializerScript* states = root ? root->pluginsInitializerScript.get() : nullptr;
    if (states != nullptr && states->FirebaseInitialized == InitializationProcess::Successfull) {
        CustomAdsScript* facade = CustomAdsScript::Instance.get();
        return facade != nullptr && facade->SHOW_VERBOSE;
    }
    return root != nullptr && root->InTestingMode;
}

std::string Print::Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        // Tests the text so far, not the part: {"Toast", "x"} gives "Toast : x", while an empty
        // first part adds no separator.
        if (!text.empty()) text += " : ";
        text += part;
    }
    return text;
}

void Print::Message(const std::vector<std::string>& parts) {
    if (IsOn()) DisplayMessage(parts);
}

void Print::DisplayMessage(const std::vector<std::string>& parts) {
    engine::Debug::Log(Join(parts));
}

// ---------------------------------------------------------------- ThreadDispatcher

std::mutex& ThreadDispatcher::Lock() {
    // A local static is built on first use, and the language makes that safe from several threads
    // at once.
    static std::mutex lock;
    return lock;
}

// Callers must hold Lock() while they use the returned queue.
std::deque<std::function<void()>>& ThreadDispatcher::adEventsQueue() {
    static std::deque<std::function<void()>> queue;
    return queue;
}

void ThreadDispatcher::Initialize() {
    if (isInitialized) return;
    // OnDisable clears this flag, so a later call builds a new dispatcher and starts with an empty
    // queue.
    isInitialized = true;
    {
        // What an earlier run's SDKs left behind belongs to objects that are gone.
        std::lock_guard lock(Lock());
        adEventsQueue().clear();
        adEventsQueueEmpty.store(true);
    }
    engine::GameObject* go = engine::GameObject::Create(kObjectName);
    go->AddComponent<ThreadDispatcher>();
    DontDestroyOnLoad(go);
    if (engine::World* world = engine::World::current())
        world->GetOrAddSystem<ThreadDispatcherDrain>();
}

void ThreadDispatcher::Enqueue(std::function<void()> action) {
    std::lock_guard lock(Lock());
    adEventsQueue().push_back(std::move(action));
    // Set under the same lock that Drain holds when it marks the queue empty. The two cannot
    // cross, so an added action is not left behind a flag that says empty.
    adEventsQueueEmpty.store(false, std::memory_order_release);
}

size_t ThreadDispatcher::QueuedCount() {
    std::lock_guard lock(Lock());
    return adEventsQueue().size();
}

void ThreadDispatcher::Drain() {
    // Lets idle frames skip the lock. An action added just after this check waits for the next
    // frame.
    if (adEventsQueueEmpty.load(std::memory_order_acquire)) return;
    // One action at a time leaves the lock free while it runs: an action may enqueue (it then
    // runs in this same pass) or wait on an SDK whose thread is enqueuing, without a deadlock.
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(Lock());
            if (adEventsQueue().empty()) {
                adEventsQueueEmpty.store(true, std::memory_order_release);
                return;
            }
            action = std::move(adEventsQueue().front());
            adEventsQueue().pop_front();
        }
        // Calling an empty function would throw, so it is dropped here.
        if (!action) continue;
        // Catching per action lets the rest of the queue run after one throws.
        try {
            action();
        } catch (const std::exception& e) {
            AnalyticsManager::SendErrorsEvent(e.what());
        } catch (...) {
            AnalyticsManager::SendErrorsEvent("unknown exception");
        }
    }
}

void ThreadDispatcherDrain::OnEndOfFrame() {
    if (ThreadDispatcher::isInitialized) ThreadDispatcher::Drain();
}

// ---------------------------------------------------------------- RequestTimeOut

void RequestTimeOut::Awake() {
    // Time-outs outlive the scene that started them (a request made on the splash screen).
    DontDestroyOnLoad(gameObject());
}

void RequestTimeOut::StartTimer(int seconds, std::function<void()> onFinished) {
    TimeOut = static_cast<float>(seconds);
    StartTime = true;
    if (onFinished) TimerFinished.push_back(std::move(onFinished));
    // Added after the caller's listener so that the timer object is destroyed last. The reference
    // is tested because the object may already be gone by then.
    TimerFinished.push_back([self = engine::Ref<RequestTimeOut>(this)] {
        if (self) self->DestroyThisTimer();
    });
}

void RequestTimeOut::DestroyThisTimer() {
    Destroy(gameObject());
}

void RequestTimeOut::Update() {
    if (!StartTime) return;
    TimeOut -= engine::Time::deltaTime;
    if (TimeOut > 1e-4f) return;  // float sums of frame times fall a hair short
    StartTime = false;
    // Listeners may start further timers; run from a copy.
    std::vector<std::function<void()>> listeners;
    // The swap also empties the member list, so each listener runs once and one added meanwhile
    // does not disturb this loop.
    listeners.swap(TimerFinished);
    for (auto& listener : listeners)
        if (listener) listener();
}

}  // namespace NorvaneMediation
