#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/scene/scene_manager.h"
#include "engine/core/scene/system.h"
#include "engine/core/scene/tag_index.h"
#include "engine/core/time/frame_clock.h"
#include "engine/core/time/sequence_scheduler.h"
#include "engine/core/time/timer_queue.h"
#include "engine/platform/random.h"

namespace engine {

/// Owns every entity and template, the clock, timed calls, sequences, scenes and systems,
/// and runs frames. One per program (tests make their own). world.cpp holds creation, hooks,
/// destruction and lookups; world_clone.cpp copying; world_frame.cpp the frame.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// A new active entity in the current scene.
  Entity* CreateEntity(std::string name = "Entity", Entity* parent = nullptr);
  /// A new template root (or a part of one under `parent`). A root with a name can be found
  /// with FindTemplate. Templates are never hooked or updated; they are only cloned.
  Entity* CreateTemplate(std::string name, Entity* parent = nullptr);
  const Entity* FindTemplate(std::string_view name) const;
  std::vector<std::string> TemplateNames() const;

  /// Clones made from the creation hooks of clones nest at most this deep.
  static constexpr int MAX_NESTED_INSTANTIATIONS = 32;

  /// Clones `original` (a template or a live entity) with every descendant; references that
  /// point inside it are remapped to the clone. Hooks run once the whole tree exists. Null
  /// (with a log line) when clones nest deeper than MAX_NESTED_INSTANTIATIONS.
  Entity* Instantiate(const Entity& original, const glm::vec3& position, const glm::quat& rotation);
  /// As above, placed under `parent` with the original's local pose (a root when null).
  Entity* Instantiate(const Entity& original, Entity* parent = nullptr);
  /// Instantiates the entity of `component` and returns the matching component of the clone.
  template <class T>
  T* Instantiate(const T& component, const glm::vec3& position, const glm::quat& rotation) {
    Entity* clone = Instantiate(component.GetEntity(), position, rotation);
    return clone ? clone->template GetComponent<T>() : nullptr;
  }

  /// Destroys at the end of the frame (with every descendant). Null is ignored.
  void Destroy(Entity* entity);
  void Destroy(Component* component);
  /// Keeps the root of `entity` alive across scene loads.
  void KeepAcrossSceneLoads(Entity* entity);

  /// Active entities with this tag, in creation order. Visits only the entities listed
  /// under the tag, never the whole world.
  std::vector<Entity*> FindWithTag(std::string_view tag) const;
  /// The same into a buffer the caller keeps (cleared first), so a frame need not allocate.
  void FindWithTag(std::string_view tag, std::vector<Entity*>& out) const;
  Entity* FindFirstWithTag(std::string_view tag) const;
  /// Calls `visit(Entity&)` for each entity FindWithTag would return, in the same order,
  /// without making a list. `visit` must not change tags or activation: it walks the index.
  template <class Visit>
  void ForEachWithTag(std::string_view tag, Visit visit) const {
    if (tag == TagIndex::UNTAGGED) {
      for (Entity* e : FindWithTag(tag)) {
        visit(*e);
      }
      return;
    }
    if (const std::vector<Entity*>* members = tags_.Members(tag)) {
      for (Entity* e : *members) {
        if (!e->IsDestroyed()) {
          visit(*e);
        }
      }
    }
  }
  /// The first active entity (in creation order) with this name; "A/B" finds B under A.
  Entity* FindByName(std::string_view name) const;
  /// Every entity with this name, active or not.
  std::vector<Entity*> FindAllByName(std::string_view name) const;
  /// Every live (non-template) entity, in creation order.
  std::vector<Entity*> Entities() const;
  /// The first component of type T (or derived from it) in creation order.
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (Component* c : ComponentsOfType(typeid(T), &IsOfType<T>)) {
      if (!c->IsDestroyed() && (includeInactive || c->GetEntity().IsActive())) {
        return CastTo<T>(c);
      }
    }
    return nullptr;
  }
  /// Every component of type T (or derived from it) in creation order. Each type asked for
  /// keeps its own list, so the search never walks the whole world.
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : ComponentsOfType(typeid(T), &IsOfType<T>)) {
      if (!c->IsDestroyed() && (includeInactive || c->GetEntity().IsActive())) {
        out.push_back(CastTo<T>(c));
      }
    }
    return out;
  }

  /// Calls `visit(T&)` for every component FindComponents would return, in the same order,
  /// without making a list; `visit` returns false to stop.
  template <class T, class Visit>
  void ForEachComponent(Visit visit, bool includeInactive = false) const {
    for (Component* c : ComponentsOfType(typeid(T), &IsOfType<T>)) {
      if (!c->IsDestroyed() && (includeInactive || c->GetEntity().IsActive()) &&
          !visit(*CastTo<T>(c))) {
        return;
      }
    }
  }

  FrameClock& Time() { return clock_; }
  const FrameClock& Time() const { return clock_; }
  engine::Random& Random() { return random_; }
  SceneManager& Scenes() { return scenes_; }
  TimerQueue& Timers() { return timers_; }
  /// Timed calls on the steady clock (Component::CallLaterSteady); they run right after the
  /// game clock's calls.
  TimerQueue& SteadyTimers() { return steadyTimers_; }
  SequenceScheduler& Sequences() { return sequences_; }

  template <class T, class... Args>
  T* AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = system.get();
    systems_.push_back(std::move(system));
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_) {
      if (auto* typed = dynamic_cast<T*>(s.get())) {
        return typed;
      }
    }
    return nullptr;
  }

  /// Runs exactly one frame of `frameSeconds` real time: input, fixed steps, first runs,
  /// per-frame hooks, timed calls, sequences, drawing, then destructions and a scene load.
  void Step(float frameSeconds);

  /// Hooks of entities made between Begin and End wait until End (outermost), so a tree or
  /// a scene is complete before any of its components runs.
  void BeginDeferHooks() { ++deferDepth_; }
  void EndDeferHooks();

  /// Destroys every scene object that does not survive loads, at once (for scene loads).
  /// Asked for while the world is locked, it happens at the end of the frame instead.
  void ClearScene();
  /// Destroys every live object, those that survive loads too, at once; refused (false, with
  /// a log line) while the world is locked.
  bool ClearAll();
  /// Drops every template, so that a fresh set can be loaded; references to them read as none.
  /// Refused (false, with a log line) while the world is locked.
  bool ClearTemplates();
  /// Runs pending destructions now (the end-of-frame step). Refused while the world is
  /// locked: the frame runs them at its end anyway.
  void FlushDestroyed();

  /// True while a frame walks the world, while destructions run and while a scene is built.
  /// Structural calls (ClearScene, FlushDestroyed, SceneManager::LoadSceneNow) made then are
  /// deferred or refused with a log line, so that nothing is freed under a walk.
  bool IsLocked() const { return lockDepth_ > 0; }
  /// Keeps the world locked for its lifetime (scopes nest).
  class LockScope {
   public:
    explicit LockScope(World& world) : world_(world) { ++world_.lockDepth_; }
    ~LockScope() { --world_.lockDepth_; }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

   private:
    World& world_;
  };

  std::size_t EntityCount() const { return entities_.size(); }
  std::size_t ComponentCount() const { return components_.size(); }

 private:
  friend class Entity;
  friend class Component;
  template <class T>
  static bool IsOfType(const Component* c) {
    return dynamic_cast<const T*>(c) != nullptr;
  }
  template <class T>
  static T* CastTo(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(c);
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  /// The live components that `matches` accepts, in creation order; made on first use.
  const std::vector<Component*>& ComponentsOfType(std::type_index type,
                                                  bool (*matches)(const Component*)) const;
  Entity* NewEntity(std::string name, Entity* parent, bool isTemplate);
  void RegisterComponent(Component& c);
  void RefreshHierarchy(Entity& root);
  void RunActivationHooks(const std::vector<Entity*>& entities);
  void RunDeactivationHooks(const std::vector<Entity*>& entities);
  void ActivateComponent(Component& c);
  void EnqueueFirstRun(Component& c);
  void RunFirstRuns();
  void WalkFrame(float frameSeconds);
  /// Lists a started, active and enabled component for the per-step hooks it has.
  void ListForHooks(Component& c);
  void InsertInOrder(std::vector<Component*>& list, Component& c);
  template <class Visit>
  void WalkListed(std::vector<Component*>& list, bool Component::*listed, Visit visit);
  void DestroyEntityHooks(Entity& e);
  void CollectStrayDestroyed();
  void DestroyComponentHooks(Component& c);
  void RunDestructions();
  Entity* CloneTree(const Entity& src, Entity* parent,
                    std::vector<std::pair<const Object*, Object*>>& map,
                    std::vector<std::pair<const Component*, Component*>>& pairs);

  FrameClock clock_;
  engine::Random random_;
  TimerQueue timers_;
  TimerQueue steadyTimers_;
  SequenceScheduler sequences_{clock_};
  SceneManager scenes_{*this};
  std::vector<std::unique_ptr<System>> systems_;

  std::vector<std::unique_ptr<Entity>> entities_;   // live entities, creation order
  std::vector<std::unique_ptr<Entity>> templates_;  // template entities (roots and parts)
  std::vector<Component*> components_;              // live components, creation order
  TagIndex tags_;                                   // active tagged entities
  // The lists of RefreshHierarchy, one set per nesting level (hooks refresh other trees).
  struct HierarchyScratch {
    std::vector<Entity*> stack, activated, deactivated;
  };
  std::vector<std::unique_ptr<HierarchyScratch>> hierarchyScratch_;
  // The lists of Instantiate, one set per nesting level.
  struct CloneScratch {
    std::vector<std::pair<const Object*, Object*>> map;
    std::vector<std::pair<const Component*, Component*>> pairs;
  };
  std::vector<std::unique_ptr<CloneScratch>> cloneScratch_;
  int hierarchyDepth_ = 0;
  struct TypeList {
    bool (*matches)(const Component*) = nullptr;
    std::vector<Component*> members;  // creation order
  };
  mutable std::unordered_map<std::type_index, TypeList> typeLists_;
  std::vector<Component*> firstRunQueue_;
  // Components with a per-frame or fixed-step hook that were started, active and enabled
  // when listed, in creation order. Ones that stopped being so are dropped in batches.
  std::vector<Component*> frameList_;
  std::vector<Component*> fixedList_;
  std::uint64_t nextOrder_ = 1;
  std::uint64_t listInserts_ = 0;  // insertions before the end, which move what follows
  std::vector<Entity*> destroyEntities_;
  std::vector<Component*> destroyComponents_;
  std::vector<Entity*> deferred_;
  int deferDepth_ = 0;
  int instantiateDepth_ = 0;
  bool nestingReported_ = false;
  int lockDepth_ = 0;
  bool clearRequested_ = false;  // a ClearScene asked for while locked
  bool tearingDown_ = false;
};

}  // namespace engine
