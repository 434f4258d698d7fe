#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace physics_internal {
struct BodyState;
}

enum class ForceMode {
    Force,           // mass × distance / time², spread over the next physics step
    Acceleration,    // distance / time², whatever the mass, over the next step
    Impulse,         // mass × distance / time, at once
    VelocityChange,  // distance / time, at once, whatever the mass
};

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

// A simulated body made of the colliders on its object and below it (those without a
// Rigidbody of their own). Kinematic bodies follow their transform; dynamic ones move under
// forces and gravity, and their pose is written to the transform after every physics step.
// Setting the transform of a dynamic body teleports it.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    float mass() const { return mass_; }
    void SetMass(float value);
    float drag() const { return drag_; }
    void SetDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    // Kinetic energy per unit of mass below which the body may fall asleep once it has rested
    // a moment (0.005: about 0.1 m/s). A body that may sleep sooner costs the steps less.
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float value);
    // Kept for the game's settings; poses are written once per physics step either way.
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    // World space; angular velocity in radians per second.
    Vector3 velocity() const;
    void SetVelocity(Vector3 value);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 value);
    // The body's pose (the transform's, between steps).
    Vector3 position() const;
    Quaternion rotation() const;
    // Centre of mass of the body's colliders, in world space.
    Vector3 worldCenterOfMass() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // The blast is a sphere: its push falls linearly from explosionForce at the centre to 0 at
    // explosionRadius, measured to the closest point of the body's colliders (no fall-off when
    // the radius is 0), and bodies beyond the radius get nothing. It pushes along the line
    // from the centre, lowered by upwardsModifier along y, to the body's centre of mass.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    // Moves the body to the pose during the next physics step: kinematic bodies sweep there
    // (pushing dynamic ones), dynamic ones are placed there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    physics_internal::BodyState& state_() const { return *state_ptr_; }

protected:
    void InternalEnable() override;
    void InternalDisable() override;

private:
    void ModeChanged_();

    std::unique_ptr<physics_internal::BodyState> state_ptr_;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float sleepThreshold_ = 0.005f;
};

}  // namespace engine
