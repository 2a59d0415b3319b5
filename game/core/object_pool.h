#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/core/scene/world.h"
#include "engine/platform/log.h"

namespace game {

/// Copies of a template made once, in advance, and handed out first-inactive-first. A member
/// is free while its object is not active in the hierarchy; the pool never marks members, so
/// the caller activates what it received and the member deactivates itself when done. Two
/// requests without an activation in between return the same member. Members belong to the
/// scene (they die with it), so the pool holds weak references; a destroyed member is never
/// handed out.
template <class T>
class ObjectPool {
 public:
  std::vector<engine::Ref<engine::Entity>> pooledObjects;      ///< in creation order
  std::vector<engine::Ref<T>> pooledComponents;                ///< the T of each object
  glm::vec3 initPos = glm::vec3(1.0f, 1.0f, 1.0f) * -1000.0f;  ///< far outside the play area

  /// Fills the pool with `count` inactive copies of `objectToPool` under a new holder object
  /// named "[POOL] " + the template's name, each at `initPos` in the world.
  void Pool(const engine::Entity& objectToPool, int count) {
    engine::World& world = objectToPool.GetWorld();
    engine::Entity* holder = world.CreateEntity("[POOL] " + objectToPool.Name());
    Fill(objectToPool, count,
         [&](engine::Entity& member) { member.GetTransform().SetParent(holder, true); });
  }

  /// Fills the pool with `count` inactive copies of `objectToPool` under `parent`, each at
  /// local position (0, 0, 0).
  void Pool(const engine::Entity& objectToPool, int count, engine::Entity* parent) {
    Fill(objectToPool, count, [&](engine::Entity& member) {
      member.GetTransform().SetParent(parent, true);
      member.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    });
  }

  /// The first free member's object, or nullptr when every member is busy.
  engine::Entity* GetPooledObject() const {
    const int i = FirstFree();
    return i < 0 ? nullptr : pooledObjects[static_cast<size_t>(i)].Get();
  }

  /// The first free member's T, or nullptr when every member is busy.
  T* GetPooledComponent() const {
    const int i = FirstFree();
    return i < 0 ? nullptr : pooledComponents[static_cast<size_t>(i)].Get();
  }

 private:
  template <class Place>
  void Fill(const engine::Entity& objectToPool, int count, Place place) {
    engine::World& world = objectToPool.GetWorld();
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    pooledObjects.assign(n, {});
    pooledComponents.assign(n, {});
    for (size_t i = 0; i < n; ++i) {
      engine::Entity* member =
          world.Instantiate(objectToPool, initPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      if (!member) {
        continue;
      }
      place(*member);
      member->SetActive(false);
      pooledObjects[i] = member;
      pooledComponents[i] = member->GetComponent<T>();
    }
    if (n > 0 && !pooledComponents[0]) {
      engine::LogError("pooled template '" + objectToPool.Name() + "' lacks the pooled component");
    }
  }

  int FirstFree() const {
    for (size_t i = 0; i < pooledObjects.size(); ++i) {
      const engine::Entity* member = pooledObjects[i].Get();
      if (member && !member->IsDestroyed() && !member->IsActive()) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
};

}  // namespace game
