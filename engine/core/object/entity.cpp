/*
 * Changes an entity's own state and hands what follows from it to the World. A new tag updates the
 * world's tag index, switching and re-parenting both go through RefreshHierarchy, and components
 * of non-template entities are registered there. A layer change goes into the transform's change
 * log instead, so a watcher learns of it as it does of movement.
 */
#include "engine/core/object/entity.h"

#include <cassert>

#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/platform/log.h"

namespace engine {

Entity::Entity(World& world, std::string name, bool isTemplate)
    : world_(&world), name_(std::move(name)), isTemplate_(isTemplate) {}

Entity::~Entity() = default;

void Entity::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    LogWarning("layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0..31; kept " +
               std::to_string(layer_));
    return;
  }
  if (layer != layer_) {
    layer_ = layer;
    transform_.LogChange();
  }
}

void Entity::SetTag(std::string tag) {
  // Runs while tag_ still holds the old tag; Sync follows once the new one is in place.
  world_->tags_.Remove(*this);
  tag_ = std::move(tag);
  world_->tags_.Sync(*this);
}

bool Entity::SurvivesSceneLoads() const {
  return transform_.Root()->survivesLoads_;
}

void Entity::SetActive(bool active) {
  if (switchedOn_ == active) {
    return;
  }
  // Only the entity's own switch: active_ also depends on its parents.
  switchedOn_ = active;
  world_->RefreshHierarchy(*this);
}

void Entity::OnParentChanged() {
  world_->RefreshHierarchy(*this);
}

Component* Entity::AttachComponent(std::unique_ptr<Component> component) {
  assert(component);
  Component* raw = component.get();
  raw->entity_ = this;
  // A component added to an entity on its way out goes with it, without hooks.
  if (IsDestroyed()) {
    raw->MarkDestroyRequested();
  }
  components_.push_back(std::move(component));
  if (!isTemplate_) {
    world_->RegisterComponent(*raw);
  }
  return raw;
}

// With several matches, the earliest in Components() wins.
Component* detail::FindComponentOn(Entity& entity, bool (*accepts)(Component*)) {
  for (const auto& c : entity.Components()) {
    if (!c->IsDestroyed() && accepts(c.get())) {
      return c.get();
    }
  }
  return nullptr;
}

}  // namespace engine
