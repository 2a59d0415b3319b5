#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Entity;

/// Position, rotation and scale of an entity relative to its parent, and the hierarchy.
/// World values are derived lazily and cached.
class Transform {
 public:
  explicit Transform(Entity& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& r);
  void SetLocalScale(const glm::vec3& s);

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  /// World scale, ignoring any shear from rotated parents.
  glm::vec3 WorldScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& r);
  void SetPose(const glm::vec3& p, const glm::quat& r);
  void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }

  const glm::mat4& LocalToWorld() const;
  /// The inverse of LocalToWorld, worked out once per change of the world pose.
  const glm::mat4& WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

  Entity* Parent() const { return parent_; }
  const std::vector<Entity*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Entity* Child(int index) const { return children_.at(index); }
  /// Re-parents; with `worldPositionStays` the world pose is kept, else the local one.
  /// Refuses (returns false) to make an entity its own ancestor.
  bool SetParent(Entity* parent, bool worldPositionStays = true);
  /// Place among the parent's children (the order the UI draws them in); 0 at the top.
  int SiblingIndex() const;
  /// Moves this entity to place `index` (clamped) among its parent's children; nothing
  /// without a parent.
  void SetSiblingIndex(int index);
  Entity* Root() const;
  bool IsChildOf(const Entity& ancestor) const;

  /// Changes whenever the world pose of this transform changes, directly or via a parent.
  std::uint64_t WorldVersion() const { return worldVersion_; }

  /// Has the owner's instance id appended to `log` at the first change of its world pose (or
  /// layer) after each ChangeSeen, so a watcher (physics) looks only at what changed. One
  /// watcher at most; null stops watching. The log must outlive the watch.
  void WatchChanges(std::vector<std::uint64_t>* log) {
    changeLog_ = log;
    changeLogged_ = false;
  }
  /// The watcher has seen the change: the next one is logged again.
  void ChangeSeen() { changeLogged_ = false; }
  bool ChangeLogged() const { return changeLogged_; }

  Entity& Owner() const { return owner_; }

 private:
  friend class Entity;
  friend class World;
  void MarkWorldDirty();
  void LogChange();

  Entity& owner_;
  Entity* parent_ = nullptr;
  std::vector<Entity*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 localToWorld_{1.0f};
  mutable bool worldDirty_ = true;
  mutable glm::mat4 worldToLocal_{1.0f};
  mutable bool inverseDirty_ = true;
  std::uint64_t worldVersion_ = 1;
  std::vector<std::uint64_t>* changeLog_ = nullptr;
  bool changeLogged_ = false;
};

}  // namespace engine
