#pragma once

namespace engine {

class Scene;
enum class LoadSceneMode;

// An engine service driven by the frame loop (physics, navigation, animation, tweens, input,
// rendering). Systems are called in the order they were added, at these points of a frame.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnFrameStart() {}                    // input poll
    virtual void OnFixedStep(float dt) { (void)dt; }  // after FixedUpdate of behaviours
    virtual void OnUpdate() {}                        // after Update of behaviours
    virtual void OnAnimationStage() {}                // after routines and delayed calls
    virtual void OnLateUpdate() {}                    // after LateUpdate of behaviours
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}  // after end-of-frame waits, before deferred destroys
    virtual void OnSceneLoaded(Scene& scene, LoadSceneMode mode) { (void)scene, (void)mode; }
    virtual void OnSceneUnloaded(Scene& scene) { (void)scene; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
};

}  // namespace engine
