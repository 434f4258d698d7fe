/*
 * Passes coroutine and delayed-call requests on to the current world and turns the engine's
 * internal lifecycle calls into the game-facing hooks. Delayed calls are keyed by the hash of
 * their name, so cancelling or querying one needs the exact spelling it was scheduled with.
 * Without a current world, requests do nothing and queries return false.
 */
#include "engine/core/MonoBehaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

CoroutineHandle MonoBehaviour::StartCoroutine(Coroutine routine) {
    World::RequireMainThread("StartCoroutine");
    World* w = World::current();
    if (w == nullptr) return {};
    // A pending destroy also refuses the routine, even if the object is still active; the caller
    // gets an empty handle.
    if (!gameObject()->activeInHierarchy() || isDestroyRequested()) {
        Debug::LogWarning("[Coroutine] cannot start a routine on inactive object ",
                          gameObject()->name);
        return {};
    }
    return w->coroutines().Start(this, std::move(routine));
}

void MonoBehaviour::StopCoroutine(CoroutineHandle handle) {
    if (World* w = World::current()) w->coroutines().Stop(handle);
}

void MonoBehaviour::StopAllCoroutines() {
    if (World* w = World::current()) w->coroutines().StopAll(this);
}

void MonoBehaviour::ScheduleInvoke_(uint64_t nameHash, float delay, float repeatRate, Callback fn) {
    World::RequireMainThread("Invoke");
    if (World* w = World::current())
        w->ScheduleInvoke(this, nameHash, delay, repeatRate, std::move(fn));
}

void MonoBehaviour::CancelInvoke() {
    // A null hash selects every delayed call of this behaviour; the overload below passes the
    // address of one.
    if (World* w = World::current()) w->CancelInvokes(this, nullptr);
}

void MonoBehaviour::CancelInvoke(std::string_view methodName) {
    const uint64_t h = HashName(methodName);
    if (World* w = World::current()) w->CancelInvokes(this, &h);
}

bool MonoBehaviour::IsInvoking() const {
    World* w = World::current();
    return w != nullptr && w->HasInvoke(this, nullptr);
}

bool MonoBehaviour::IsInvoking(std::string_view methodName) const {
    const uint64_t h = HashName(methodName);
    World* w = World::current();
    return w != nullptr && w->HasInvoke(this, &h);
}

void MonoBehaviour::InternalAwake() {
    Awake();
}

void MonoBehaviour::InternalEnable() {
    OnEnable();
    // Repeats on each enable until started_ is set, so a behaviour disabled before its Start is
    // queued afresh next time.
    if (!started_)
        if (World* w = World::current()) w->QueueStart_(this);
}

void MonoBehaviour::InternalDisable() {
    OnDisable();
}

void MonoBehaviour::InternalDestroy() {
    if (World* w = World::current()) {
        w->coroutines().StopAll(this);
        w->CancelInvokes(this, nullptr);
    }
    OnDestroy();
}

}  // namespace engine
