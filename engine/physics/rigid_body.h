#pragma once

#include <glm/glm.hpp>

#include "engine/core/object/component.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/point_motion.h"

namespace engine {

class PhysicsSystem;

enum class ForceMode {
  Force,    ///< Continuous: over one step velocity changes by force × step ÷ mass.
  Impulse,  ///< At once: velocity changes by force ÷ mass.
};

/// Makes the colliders of its entity move under gravity, forces and contacts. The simulation
/// writes the body's pose to the transform after each step; moving the transform from code
/// teleports the body before the next step (its velocity and gravity keep acting).
/// A body that is deactivated starts again at rest.
class RigidBody : public Component {
  SCRAPLINE_COMPONENT(RigidBody)
 public:
  float mass = 1.0f;  ///< Kilograms; at least a tiny positive value is used.
  bool hasGravity = true;
  /// Moved only by its transform; pushes other bodies but is not pushed.
  bool movedByCode = false;
  /// Contacts do not turn the body.
  bool freezeRotation = false;
  /// A cheap kind of body for objects that are only a show: a point at the foot of its
  /// colliders that falls, lands and bounces on what its layer meets, slides to a stop by
  /// friction and never turns. Its colliders meet nothing else, no contact is reported and no
  /// query finds them.
  bool pointMass = false;
  /// Point masses: the share of the speed into a surface kept as speed out of it (0..1).
  float bounciness = 0.0f;

  void DeclareFields(FieldList& f) override;

  /// World units per second.
  glm::vec3 Velocity() const;
  /// Wakes the body.
  void SetVelocity(const glm::vec3& velocity);
  /// Radians per second about each world axis.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);

  void SetMass(float value);
  void SetHasGravity(bool value);
  void SetKinematic(bool value);
  void SetFreezeRotation(bool value);

  /// A continuous force (newtons) acts through the next physics step; forces added before the
  /// same step add up. An impulse changes velocity at once. Both wake the body; a kinematic
  /// body ignores them.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddImpulse(const glm::vec3& impulse) { AddForce(impulse, ForceMode::Impulse); }

  /// The body rests (velocity zero) until something wakes it: a velocity, a force, a push
  /// from an awake body, or a move of its transform.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  bool IsInSimulation() const { return inSimulation_; }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* Simulation() const;
  /// The simulation, when it holds a body for this one.
  PhysicsSystem* WithBody() const;

  bool inSimulation_ = false;
  BodyId body_;
  PointMotion point_;
  // Kept while there is no body, and handed to it when it is made.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  glm::vec3 pendingForce_{0.0f};
};

}  // namespace engine
