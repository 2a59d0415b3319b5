#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/object.h"
#include "engine/core/object/transform.h"

namespace engine {

class World;

/// A scene object: a name, a tag, a layer, an active flag, a transform and components.
/// Made and destroyed only through its World.
class Entity : public Object {
 public:
  ~Entity() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag);
  bool HasTag(std::string_view tag) const { return tag_ == tag; }
  /// 0..31.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool IsSwitchedOn() const { return switchedOn_; }
  /// Active when it and every parent are active.
  bool IsActive() const { return active_; }
  /// Runs the activation or deactivation hooks of every component whose state changes.
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  World& GetWorld() const { return *world_; }
  /// Part of a template: never updated and never hooked; only cloned.
  bool IsTemplate() const { return isTemplate_; }
  bool SurvivesSceneLoads() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
  }
  /// Adds a component made elsewhere (by the registry, or a clone).
  Component* AttachComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) {
        return typed;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) {
        out.push_back(typed);
      }
    }
    return out;
  }
  /// Searches this entity and its descendants, depth first; inactive ones only on request.
  template <class T>
  T* GetComponentInSubtree(bool includeInactive = false) const {
    if (!includeInactive && !active_) {
      return nullptr;
    }
    if (T* own = GetComponent<T>()) {
      return own;
    }
    for (Entity* child : transform_.Children()) {
      if (T* found = child->GetComponentInSubtree<T>(includeInactive)) {
        return found;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInSubtree(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInAncestors() const {
    for (const Entity* e = this; e; e = e->transform_.Parent()) {
      if (T* found = e->GetComponent<T>()) {
        return found;
      }
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  friend class TagIndex;
  friend class Transform;
  friend class Component;
  Entity(World& world, std::string name, bool isTemplate);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !active_) {
      return;
    }
    for (T* c : GetComponents<T>()) {
      out.push_back(c);
    }
    for (Entity* child : transform_.Children()) {
      child->CollectInChildren(out, includeInactive);
    }
  }
  void OnParentChanged();

  World* world_;
  std::string name_;
  std::string tag_ = "NoTag";
  int layer_ = 0;
  bool switchedOn_ = true;
  bool active_ = true;
  bool isTemplate_ = false;
  bool survivesLoads_ = false;
  bool hooksDeferred_ = false;
  bool destroyHooked_ = false;  // its components' destruction hooks have run
  bool tagListed_ = false;      // in the world's TagIndex
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
