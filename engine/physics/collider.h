#pragma once

#include <glm/glm.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/fields.h"
#include "engine/physics/physics_world.h"

namespace engine {

class RigidBody;

/// A collision shape on an entity. With a RigidBody on the same entity it moves with that
/// body; without one it is static and follows its transform when code moves it (colliders on
/// child entities of a rigid body do not join it: keep them beside the body). The entity's
/// layer decides what it meets. A disabled collider, or one on an inactive entity, takes part
/// in nothing (no contacts, no queries).
class Collider : public Component {
 public:
  /// Centre of the shape in the entity's local space (scaled with the entity).
  glm::vec3 center{0.0f};

  void DeclareFields(FieldList& f) override { f.Field("center", center); }

  void SetCenter(const glm::vec3& value);
  /// The rigid body that moves this collider, if any.
  RigidBody* AttachedRigidBody() const;
  /// True between activation and deactivation: the collider is in the simulation.
  bool IsInSimulation() const { return inSimulation_; }

  /// The shape in the entity's space at a world scale of `scale`.
  virtual ShapeDesc Shape(const glm::vec3& scale) const = 0;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  /// Call after changing a shape field so that the simulation sees the new shape.
  void ShapeChanged();

 private:
  bool inSimulation_ = false;
};

/// An oriented box: `size` is the full edge lengths before scaling.
class BoxCollider : public Collider {
  SCRAPLINE_COMPONENT(BoxCollider)
 public:
  glm::vec3 size{1.0f};

  void DeclareFields(FieldList& f) override;
  void SetSize(const glm::vec3& value);
  ShapeDesc Shape(const glm::vec3& scale) const override;
};

/// A sphere; its radius scales with the largest axis of the entity's scale.
class SphereCollider : public Collider {
  SCRAPLINE_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;

  void DeclareFields(FieldList& f) override;
  void SetRadius(float value);
  ShapeDesc Shape(const glm::vec3& scale) const override;
};

/// A capsule along the entity's Y axis: `height` is the total length, caps included.
class CapsuleCollider : public Collider {
  SCRAPLINE_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;

  void DeclareFields(FieldList& f) override;
  void SetRadius(float value);
  void SetHeight(float value);
  ShapeDesc Shape(const glm::vec3& scale) const override;
};

}  // namespace engine
