/*
 * Turns collider settings into ShapeDescs for the simulation and reports changes to the
 * PhysicsSystem. Each Shape starts from BaseShape and adds its own measures, scaled by the given
 * world scale and made non-negative. Activation, deactivation and the setters end in
 * PhysicsSystem::Refresh for the whole entity, which gathers the colliders whose inSimulation_
 * flag is set.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/entity.h"
#include "engine/core/scene/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

ShapeDesc BaseShape(const Collider& c, ShapeKind kind, const glm::vec3& scale) {
  ShapeDesc s;
  s.kind = kind;
  s.center = c.center * scale;
  // Kept as a Collider pointer because PhysicsSystem casts query results back to exactly that
  // type.
  s.user = const_cast<Collider*>(&c);
  s.order = c.ObjectId();
  return s;
}

}  // namespace

void Collider::SetCenter(const glm::vec3& value) {
  center = value;
  ShapeChanged();
}

RigidBody* Collider::AttachedRigidBody() const {
  for (const auto& c : GetEntity().Components()) {
    auto* body = dynamic_cast<RigidBody*>(c.get());
    if (body && body->IsInSimulation()) {
      return body;
    }
  }
  return nullptr;
}

void Collider::OnActivate() {
  // Set before Refresh, which skips colliders whose flag is false.
  inSimulation_ = true;
  if (auto* physics = GetWorld().GetSystem<PhysicsSystem>()) {
    physics->Refresh(GetEntity());
  }
}

void Collider::OnDeactivate() {
  // Cleared first, so that Refresh leaves this collider out of the entity's shapes.
  inSimulation_ = false;
  if (auto* physics = GetWorld().GetSystem<PhysicsSystem>()) {
    physics->Refresh(GetEntity());
  }
}

void Collider::ShapeChanged() {
  if (!inSimulation_) {
    return;
  }
  if (auto* physics = GetWorld().GetSystem<PhysicsSystem>()) {
    physics->Refresh(GetEntity());
  }
}

void BoxCollider::DeclareFields(FieldList& f) {
  Collider::DeclareFields(f);
  f.Field("size", size);
}

void BoxCollider::SetSize(const glm::vec3& value) {
  size = value;
  ShapeChanged();
}

ShapeDesc BoxCollider::Shape(const glm::vec3& scale) const {
  ShapeDesc s = BaseShape(*this, ShapeKind::Box, scale);
  s.size = glm::abs(size * scale);
  return s;
}

void SphereCollider::DeclareFields(FieldList& f) {
  Collider::DeclareFields(f);
  f.Field("radius", radius);
}

void SphereCollider::SetRadius(float value) {
  radius = value;
  ShapeChanged();
}

ShapeDesc SphereCollider::Shape(const glm::vec3& scale) const {
  ShapeDesc s = BaseShape(*this, ShapeKind::Sphere, scale);
  const glm::vec3 a = glm::abs(scale);
  // A radius of 0.5 at scale (1, -3, 2) gives 1.5.
  s.radius = std::abs(radius) * std::max({a.x, a.y, a.z});
  return s;
}

void CapsuleCollider::DeclareFields(FieldList& f) {
  Collider::DeclareFields(f);
  f.Field("radius", radius);
  f.Field("height", height);
}

void CapsuleCollider::SetRadius(float value) {
  radius = value;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  height = value;
  ShapeChanged();
}

ShapeDesc CapsuleCollider::Shape(const glm::vec3& scale) const {
  ShapeDesc s = BaseShape(*this, ShapeKind::Capsule, scale);
  const glm::vec3 a = glm::abs(scale);
  // Only x and z widen the capsule, as y runs along it: radius 0.5 and height 2 at scale (2, 3, 1)
  // give radius 1 and height 6.
  s.radius = std::abs(radius) * std::max(a.x, a.z);
  s.height = std::abs(height) * a.y;
  return s;
}

}  // namespace engine
