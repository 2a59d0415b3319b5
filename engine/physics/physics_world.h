#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/layers.h"

namespace engine {

/// The length of one physics step in seconds.
inline constexpr float PHYSICS_STEP = 0.02f;

enum class ShapeKind { Box, Sphere, Capsule };

/// One collision shape of a body, in the body's own space, with scale already applied.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};     ///< Box: full edge lengths.
  float radius = 0.5f;      ///< Sphere and capsule.
  float height = 2.0f;      ///< Capsule: total length along its Y axis, caps included.
  void* user = nullptr;     ///< Handed back by queries (the collider).
  std::uint64_t order = 0;  ///< Unique key, handed back by contacts; queries are ordered by it.
};

enum class BodyMotion {
  Static,     ///< Never moves by itself; may be teleported.
  Kinematic,  ///< Moved only by SetPose; pushes dynamic bodies.
  Dynamic,    ///< Moved by gravity, forces and contacts.
};

/// Everything needed to make a body. Defaults make a static body on layer 0.
struct BodyDesc {
  std::vector<ShapeDesc> shapes;  ///< May be empty: such a body meets nothing.
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  BodyMotion motion = BodyMotion::Static;
  float mass = 1.0f;  ///< Dynamic bodies only; at least a small positive value is used.
  bool hasGravity = true;
  bool freezeRotation = false;
  glm::vec3 linearVelocity{0.0f};
  int layer = 0;
  void* user = nullptr;   ///< Handed back by queries (the entity).
  std::uint64_t key = 0;  ///< Handed back by contacts (the entity's instance id).
};

/// A handle to a body; stale handles are refused (IsValid false).
struct BodyId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  friend bool operator==(BodyId, BodyId) = default;
};

/// A pair of shapes that started to touch in the last step, at least one of them on a dynamic
/// body. `a` has the lower order key.
/// Shapes and bodies are named by their keys, not pointers: a step's events may be read after
/// their objects are gone, and a key names nothing then.
struct ContactEvent {
  std::uint64_t shapeA = 0;  ///< ShapeDesc::order
  std::uint64_t bodyA = 0;   ///< BodyDesc::key
  std::uint64_t shapeB = 0;
  std::uint64_t bodyB = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normalOnA{0.0f, 1.0f, 0.0f};  ///< Unit, pointing from b toward a.
};

struct QueryHit {
  void* shape = nullptr;
  void* body = nullptr;
  std::uint64_t order = 0;
  std::uint32_t slot = 0;  ///< The body's BodyId::index.
  glm::vec3 point{0.0f};   ///< Rays only.
  glm::vec3 normal{0.0f};  ///< Rays only: the surface normal at the hit.
  float distance = 0.0f;   ///< Rays only: from the origin, in world units.
};

inline constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

/// A Bullet world stepped one fixed step at a time, with 32 layers and a collision matrix.
/// Each step records the pairs that began to touch; queries see the bodies where they are now,
/// finding them through a grid of the bodies' bounds (see BodyGrid) rather than Bullet's own.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void SetGravity(const glm::vec3& gravity);
  glm::vec3 Gravity() const;

  /// Whether bodies on layers a and b meet (symmetric). Takes effect at the next step.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  const CollisionMatrix& Matrix() const { return matrix_; }

  BodyId CreateBody(const BodyDesc& desc);
  void DestroyBody(BodyId id);
  bool IsValid(BodyId id) const;
  std::size_t BodyCount() const;

  /// Replaces every shape of a body; pose, velocity and sleep are kept.
  void SetShapes(BodyId id, const std::vector<ShapeDesc>& shapes);
  void SetLayer(BodyId id, int layer);
  void SetMotion(BodyId id, BodyMotion motion);
  void SetMass(BodyId id, float mass);
  void SetHasGravity(BodyId id, bool hasGravity);
  void SetFreezeRotation(BodyId id, bool freeze);

  /// Moves a body at once (a teleport): velocity is kept and a dynamic body is woken.
  void SetPose(BodyId id, const glm::vec3& position, const glm::quat& rotation);
  glm::vec3 Position(BodyId id) const;
  glm::quat Rotation(BodyId id) const;

  glm::vec3 LinearVelocity(BodyId id) const;
  /// Wakes the body.
  void SetLinearVelocity(BodyId id, const glm::vec3& velocity);
  glm::vec3 AngularVelocity(BodyId id) const;
  void SetAngularVelocity(BodyId id, const glm::vec3& velocity);
  /// A force in newtons that acts through the next step: velocity changes by
  /// force × step ÷ mass. Wakes the body. Dynamic bodies only.
  void AddForce(BodyId id, const glm::vec3& force);
  /// Changes velocity by impulse ÷ mass at once. Wakes the body. Dynamic bodies only.
  void AddImpulse(BodyId id, const glm::vec3& impulse);
  /// Puts a body to sleep (velocity zero) until something wakes it.
  void Sleep(BodyId id);
  void WakeUp(BodyId id);
  bool IsSleeping(BodyId id) const;
  /// Position and Rotation of a body in one look; false, leaving both as they are, for a
  /// sleeping one.
  bool AwakePose(BodyId id, glm::vec3& position, glm::quat& rotation) const;

  /// Advances the simulation by exactly one step of `dt` seconds and records contact begins.
  void Step(float dt = PHYSICS_STEP);
  /// The pairs that began to touch in the last step, ordered by their shapes' order keys.
  const std::vector<ContactEvent>& ContactBegins() const { return contactBegins_; }

  // Queries from a point that is not finite, or along a direction that is not, meet nothing.

  /// Every shape on a layer of `mask` that overlaps the sphere, ordered by order key.
  void QuerySphere(const glm::vec3& center, float radius, LayerSet mask,
                   std::vector<QueryHit>& out) const;
  /// Whether a shape of the body on a layer of `mask` overlaps the sphere: what QuerySphere
  /// would say of this one body, without looking at any other.
  bool BodyOverlapsSphere(BodyId id, const glm::vec3& center, float radius, LayerSet mask) const;
  /// The same, handing back only each shape's `user`.
  void QuerySphere(const glm::vec3& center, float radius, LayerSet mask,
                   std::vector<void*>& shapes) const;
  /// The closest shape on a layer of `mask` that the ray meets within `maxDistance`.
  /// `direction` need not be unit length; a zero direction meets nothing.
  std::optional<QueryHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance, LayerSet mask) const;
  /// Every shape the ray meets, nearest first (ties by order key).
  void HitsAlongRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                    LayerSet mask, std::vector<QueryHit>& out) const;

  /// Queries find their candidates by testing every body rather than through the grid of
  /// bodies: slow, and the same results; for checking the grid.
  void SetScanEveryBody(bool scan);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  CollisionMatrix matrix_;
  std::vector<ContactEvent> contactBegins_;
};

}  // namespace engine
