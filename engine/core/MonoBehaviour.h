#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/InlineFunction.h"
#include "engine/coro/Coroutine.h"

namespace engine {

class Collider;
struct Collision;

// FNV-1a; delayed calls are matched by the hash of their name.
constexpr uint64_t HashName(std::string_view s) {
    uint64_t h = 14695981039346656037ull;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Base of every game component. The world calls the hooks below; each says what may be assumed
// when it runs. Only active and enabled behaviours get per-frame calls.
class MonoBehaviour : public Behaviour {
public:
    MonoBehaviour() { monoBehaviour_ = true; }

    // Runs the routine at once up to its first wait. It is stopped when this object is
    // deactivated or this behaviour destroyed; disabling the behaviour alone does not stop it.
    // Refused (with a warning) while the object is inactive.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // Calls `fn` once after `delay` seconds of game time, by name, so that CancelInvoke and
    // IsInvoking work on the name. `fn` may be a callable or a member function of this class.
    // Delayed calls survive deactivation and end with the behaviour.
    template <class F>
    void Invoke(std::string_view methodName, float delay, F&& fn) {
        ScheduleInvoke_(HashName(methodName), delay, -1.0f, Bind(std::forward<F>(fn)));
    }
    template <class F>
    void InvokeRepeating(std::string_view methodName, float delay, float repeatRate, F&& fn) {
        ScheduleInvoke_(HashName(methodName), delay, repeatRate, Bind(std::forward<F>(fn)));
    }
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view methodName) const;

    // Engine entry points for other systems (animator, physics).
    void SendAnimatorIK_(int layerIndex) { OnAnimatorIK(layerIndex); }
    void SendTriggerEnter_(Collider* other) { OnTriggerEnter(other); }
    void SendTriggerExit_(Collider* other) { OnTriggerExit(other); }
    void SendCollisionEnter_(const Collision& c) { OnCollisionEnter(c); }

protected:
    // Once, when the object is first active in the hierarchy (for a loaded scene or a new
    // prefab copy: after every field was wired, before any Start). Runs even while disabled.
    virtual void Awake() {}
    // Each time the behaviour becomes active and enabled; right after Awake the first time.
    virtual void OnEnable() {}
    // Once, before the first FixedUpdate or Update, on the frame after activation at the latest.
    // Every Awake and OnEnable of the same load has run.
    virtual void Start() {}
    // Every frame while active and enabled, after the fixed steps.
    virtual void Update() { hooks_ &= ~kHookUpdate; }
    // Every frame, after routines, delayed calls and the animation stage.
    virtual void LateUpdate() { hooks_ &= ~kHookLateUpdate; }
    // Every fixed step (Time::fixedDeltaTime of game time); none while the time scale is 0.
    virtual void FixedUpdate() { hooks_ &= ~kHookFixedUpdate; }
    // When the behaviour stops being active and enabled, and before OnDestroy.
    virtual void OnDisable() {}
    // Once, when the behaviour or its object is destroyed, if Awake ran. Routines and delayed
    // calls have been stopped. Destroys asked for in a frame run at its end in the order they
    // were asked for (those asked for from OnDestroy after them). Destroying an object takes
    // its children with it: first every behaviour of the subtree is disabled, then OnDestroy
    // runs parent before children, children in sibling order.
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // In the animation stage, for behaviours on an object with an Animator.
    virtual void OnAnimatorIK(int layerIndex) { (void)layerIndex; }
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

    void InternalAwake() override;
    void InternalEnable() override;
    void InternalDisable() override;
    void InternalDestroy() override;

private:
    friend class World;
    friend class CoroutineScheduler;

    // Routines this behaviour owns, kept by the scheduler, so that stopping the routines of the
    // many behaviours that own none (a scene unload) does not scan every routine.
    uint32_t routinesOwned_ = 0;

    // The base versions of the per-frame hooks clear their bit, so the world stops calling a
    // hook a class does not override after the first frame.
    static constexpr uint8_t kHookUpdate = 1;
    static constexpr uint8_t kHookLateUpdate = 2;
    static constexpr uint8_t kHookFixedUpdate = 4;
    // By the world's hook list (update, late update, fixed update).
    static constexpr uint8_t kHookBit[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};

    using Callback = InlineFunction<void(), 48>;

    template <class F>
    Callback Bind(F&& fn) {
        if constexpr (std::is_member_function_pointer_v<std::decay_t<F>>) {
            return Callback(
                [this, fn] { (static_cast<MemberOwner<std::decay_t<F>>*>(this)->*fn)(); });
        } else {
            return Callback(std::forward<F>(fn));
        }
    }
    template <class M>
    struct MemberOwnerOf;
    template <class C, class R>
    struct MemberOwnerOf<R (C::*)()> {
        using type = C;
    };
    template <class M>
    using MemberOwner = typename MemberOwnerOf<M>::type;

    void ScheduleInvoke_(uint64_t nameHash, float delay, float repeatRate, Callback fn);

    uint8_t hooks_ = kHookUpdate | kHookLateUpdate | kHookFixedUpdate;
    bool started_ = false;
    size_t behaviourIndex_ = SIZE_MAX;
    uint32_t hookSlot_[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};  // in the world's hook lists
};

inline MonoBehaviour* Component::AsMonoBehaviour_() const {
    return monoBehaviour_ ? static_cast<MonoBehaviour*>(const_cast<Component*>(this)) : nullptr;
}

}  // namespace engine
