#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object/ref.h"
#include "engine/core/scene/system.h"
#include "engine/math/ray.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray_hit.h"

namespace engine {

class Collider;
class Component;
class Entity;
class RigidBody;

/// Runs the physics of a World: each fixed step it teleports bodies whose transforms code has
/// moved, steps the simulation once, writes moving bodies back to their transforms, and then
/// calls OnContactBegin on every component of both entities of each pair of colliders that
/// began to touch (once per touch) where at least one has a non-kinematic rigid body: two
/// bodies that only code moves push nothing and report no contact. Queries see every collider
/// where its transform is now. Add it to the World before the entities that use physics.
class PhysicsSystem : public System {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  /// Whether colliders on layers a and b meet (symmetric); all pairs meet by default.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  /// World units per second squared; (0, -9.81, 0) by default.
  void SetGravity(const glm::vec3& gravity);
  glm::vec3 Gravity() const;

  void OnPhysicsStep(World& world, float dt) override;
  void OnAfterPhysicsStep(World& world) override;

  /// Every collider on a layer of `mask` that overlaps the sphere, in creation order.
  std::vector<Collider*> QuerySphere(const glm::vec3& center, float radius,
                                     LayerSet mask = ALL_LAYERS);
  /// The same into a buffer the caller keeps (cleared first), so a frame need not allocate.
  void QuerySphere(const glm::vec3& center, float radius, LayerSet mask,
                   std::vector<Collider*>& out);
  /// Whether QuerySphere would find a collider of `entity`, testing only that entity.
  bool SphereMeets(const Entity& entity, const glm::vec3& center, float radius,
                   LayerSet mask = ALL_LAYERS);
  /// The closest collider on a layer of `mask` within `maxDistance` along the ray.
  /// Rays that start inside a collider do not meet it.
  std::optional<RayHit> Raycast(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                LayerSet mask = ALL_LAYERS);
  /// Every collider the ray meets, nearest first.
  std::vector<RayHit> HitsAlongRay(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                   LayerSet mask = ALL_LAYERS);

  /// Called by colliders and rigid bodies when they join or leave the simulation or change:
  /// rebuilds the entity's body at once.
  void Refresh(Entity& entity);
  /// Rigid bodies moved as point masses (RigidBody::pointMass), in creation order.
  std::size_t PointMassCount() const { return points_.size(); }
  /// The underlying simulation (for tests and tools).
  PhysicsWorld& Bodies() { return bodies_; }
  std::size_t BodyCount() const { return bodies_.BodyCount(); }

 private:
  struct Record {
    std::uint64_t key = 0;  // the entity's instance id
    Entity* entity = nullptr;
    BodyId body;
    RigidBody* rigidBody = nullptr;
    std::vector<Collider*> colliders;
    std::uint64_t transformVersion = 0;
    glm::vec3 scale{1.0f};
    int layer = 0;
    // The body's settings as last handed to the simulation, to notice direct field writes.
    BodyMotion motion = BodyMotion::Static;
    float mass = 1.0f;
    bool hasGravity = true;
    bool freezeRotation = false;
    std::vector<ShapeDesc> shapes;
  };

  /// One side of a contact, found from the keys of its event.
  struct ContactSide {
    Ref<Entity> entity;
    Ref<Component> collider;
    bool Live() const { return entity && collider; }
  };
  /// The entity and collider of a body and shape key, if they are still in the simulation.
  ContactSide Resolve(std::uint64_t bodyKey, std::uint64_t shapeKey) const;

  /// Teleports the bodies whose transforms (or layers) changed since the last sync.
  void SyncMoved();
  /// Before a step: applies changed fields of every body, and moves the changed ones.
  void SyncAll();
  void SyncPose(Record& record);
  void ApplySettings(Record& record, bool force);
  void WriteBack();
  /// Lists or unlists a point mass; true when `entity` is moved as one (it then has no body).
  bool RefreshPointMass(Entity& entity, RigidBody* rigidBody);
  /// Drops the body of the entity's record, if it has one.
  void DropRecord(Entity& entity);
  void StepPointMasses(float dt);
  void StepPointMass(RigidBody& body, float dt);
  /// The height of the first surface that a point mass on `layer` meets within `length`
  /// along the ray, if any.
  std::optional<float> SurfaceAlong(const glm::vec3& from, const glm::vec3& direction, float length,
                                    int layer);
  /// The shapes of the record's colliders, into `shapes`.
  void ShapesOf(const Record& record, std::vector<ShapeDesc>& shapes) const;
  RayHit ToHit(const QueryHit& hit) const;

  PhysicsWorld bodies_;
  std::vector<Record>::iterator FindRecord(std::uint64_t key);
  const Record* FindRecord(std::uint64_t key) const;

  // Sorted by entity instance id, so that every pass runs in creation order.
  std::vector<Record> records_;
  // Instance ids of entities whose transforms logged a change (see Transform::WatchChanges).
  std::vector<std::uint64_t> changed_;
  std::vector<std::uint64_t> changedScratch_;  // the ids SyncMoved works through
  // Per body slot (BodyId::index), whose body lies there, so that a ray's hit finds its rigid
  // body without looking for the record.
  struct Slot {
    const Entity* entity = nullptr;
    RigidBody* rigidBody = nullptr;
  };
  std::vector<Slot> slots_;
  void SetSlot(BodyId body, const Entity* entity, RigidBody* rigidBody);
  // The contact begins of a step and the components one goes to, kept between steps.
  struct Begin {
    ContactSide a, b;
    glm::vec3 point;
    glm::vec3 normalOnA;
  };
  std::vector<Begin> begins_;
  std::vector<Ref<Component>> receivers_;
  std::vector<RigidBody*> points_;
  std::vector<Collider*> refreshColliders_;
  // The lists of records that left, for the next ones, and the description of a new body.
  struct SpareLists {
    std::vector<Collider*> colliders;
    std::vector<ShapeDesc> shapes;
  };
  std::vector<SpareLists> spareLists_;
  BodyDesc descScratch_;  // point masses in the simulation, by entity id
  std::vector<QueryHit> scratch_;
  std::vector<void*> shapeScratch_;
};

}  // namespace engine
