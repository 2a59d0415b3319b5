/*
 * Lets callers read and change a body's motion whether or not the simulation holds a body for it.
 * Velocity calls go through WithBody: with a valid handle they reach PhysicsWorld, otherwise they
 * use this component's own fields. StepPointMass integrates those same fields, so for a point mass
 * they are the live state. The activation hooks flip inSimulation_ and then call Refresh.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/physics/physics_system.h"

namespace engine {

void RigidBody::DeclareFields(FieldList& f) {
  f.Field("mass", mass);
  f.Field("hasGravity", hasGravity);
  f.Field("movedByCode", movedByCode);
  f.Field("freezeRotation", freezeRotation);
  f.Field("pointMass", pointMass);
  f.Field("bounciness", bounciness);
}

PhysicsSystem* RigidBody::Simulation() const {
  return GetWorld().GetSystem<PhysicsSystem>();
}

// Null when the component is inactive, the world has no physics system, or body_ is stale, so
// callers need just one test before using the handle.
PhysicsSystem* RigidBody::WithBody() const {
  if (!inSimulation_) {
    return nullptr;
  }
  PhysicsSystem* physics = Simulation();
  return (physics && physics->Bodies().IsValid(body_)) ? physics : nullptr;
}

glm::vec3 RigidBody::Velocity() const {
  PhysicsSystem* physics = WithBody();
  return physics ? physics->Bodies().LinearVelocity(body_) : velocity_;
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
  if (movedByCode) {
    return;
  }
  if (PhysicsSystem* physics = WithBody()) {
    physics->Bodies().SetLinearVelocity(body_, velocity);
  } else {
    // For a point mass at rest, a nonzero value here is enough to set it moving, since
    // StepPointMass skips it only while its velocity is zero.
    velocity_ = velocity;
  }
}

glm::vec3 RigidBody::AngularVelocity() const {
  PhysicsSystem* physics = WithBody();
  return physics ? physics->Bodies().AngularVelocity(body_) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
  if (movedByCode) {
    return;
  }
  if (PhysicsSystem* physics = WithBody()) {
    physics->Bodies().SetAngularVelocity(body_, velocity);
  } else {
    angularVelocity_ = velocity;
  }
}

void RigidBody::SetMass(float value) {
  mass = value;
  if (PhysicsSystem* physics = WithBody()) {
    physics->Bodies().SetMass(body_, value);
  }
}

void RigidBody::SetHasGravity(bool value) {
  hasGravity = value;
  if (PhysicsSystem* physics = WithBody()) {
    physics->Bodies().SetHasGravity(body_, value);
  }
}

void RigidBody::SetKinematic(bool value) {
  if (movedByCode == value) {
    return;
  }
  movedByCode = value;
  if (value) {
    // StepPointMass returns before it consumes the force while movedByCode is set, so a leftover
    // push would otherwise act once the flag is cleared.
    pendingForce_ = glm::vec3(0.0f);
  }
  if (PhysicsSystem* physics = WithBody()) {
    physics->Refresh(GetEntity());
  }
}

void RigidBody::SetFreezeRotation(bool value) {
  freezeRotation = value;
  if (PhysicsSystem* physics = WithBody()) {
    physics->Bodies().SetFreezeRotation(body_, value);
  }
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (movedByCode || !GetEntity().IsActive()) {
    return;
  }
  if (mode == ForceMode::Force) {
    // Handed to the simulation at the next step, so a force added before this body's own
    // activation hook ran still counts.
    pendingForce_ += force;
    if (PhysicsSystem* physics = WithBody()) {
      physics->Bodies().WakeUp(body_);
    }
  } else if (PhysicsSystem* physics = WithBody()) {
    physics->Bodies().AddImpulse(body_, force);
  } else {
    // An impulse of 6 on a mass of 2 adds 3 to the speed. The floor on mass keeps a zero or
    // negative one from dividing by zero or reversing the push.
    velocity_ += force / std::max(mass, 1e-6f);
  }
}

void RigidBody::Sleep() {
  if (PhysicsSystem* physics = WithBody()) {
    physics->Bodies().Sleep(body_);
  } else {
    velocity_ = glm::vec3(0.0f);
    angularVelocity_ = glm::vec3(0.0f);
  }
}

void RigidBody::WakeUp() {
  if (PhysicsSystem* physics = WithBody()) {
    physics->Bodies().WakeUp(body_);
  }
}

bool RigidBody::IsSleeping() const {
  if (pointMass) {
    // Rest is derived, not stored: these are the conditions under which StepPointMass does
    // nothing. A pending force counts as awake because the next step will apply it.
    return inSimulation_ && point_.grounded && velocity_ == glm::vec3(0.0f) &&
           pendingForce_ == glm::vec3(0.0f);
  }
  PhysicsSystem* physics = WithBody();
  return physics && physics->Bodies().IsSleeping(body_);
}

void RigidBody::OnActivate() {
  inSimulation_ = true;
  if (auto* physics = Simulation()) {
    physics->Refresh(GetEntity());
  }
}

void RigidBody::OnDeactivate() {
  inSimulation_ = false;
  // Forgets the known floor too, so the first step after reactivation casts a ray for the surface
  // again.
  point_ = PointMotion{};
  velocity_ = glm::vec3(0.0f);
  angularVelocity_ = glm::vec3(0.0f);
  pendingForce_ = glm::vec3(0.0f);
  if (auto* physics = Simulation()) {
    physics->Refresh(GetEntity());
  }
}

}  // namespace engine
