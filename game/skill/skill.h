#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/layer_set.h"
#include "engine/core/object/ref.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "game/skill/skill_type.h"

namespace engine {
class Collider;
}

namespace game {

class LevelHandler;

/// A dropped skill: made above a tapped ground point, it falls, and once its height is 0 the
/// skill manager activates it. It then hides its falling model, plays its sound, shows its
/// effect and acts. It removes itself when its effect is over or when the battle has ended.
/// Created (falling) -> activated (effect shown, action done) -> removed.
class Skill : public engine::Component {
  SCRAPLINE_COMPONENT(Skill)

 public:
  // Editor-set.
  std::string soundEffect;  ///< clip played on activation

  // Taken at creation.
  std::vector<engine::Ref<engine::MeshRenderer>> models;  ///< the falling model
  engine::Ref<engine::RigidBody> rb;

  // Runtime state.
  bool isActivated = false;

  void DeclareFields(engine::FieldList& f) override;

  // Overridable, in this order.
  /// Reads the skill's strength from its level; called right after the copy is made.
  virtual void UpdateValue() {}
  /// Subclasses call this first: hides the model and plays the sound.
  virtual void Activate();

  /// Stops the fall and hides every part of the falling model.
  void HideModels();

 protected:
  void OnCreate() override;
  /// Removes the skill once the battle has ended, or once it was activated and its effect is
  /// over.
  void OnFrame() override;

  /// Whether the effect has ended (asked only after activation).
  virtual bool IsEffectOver() const { return true; }
  /// Puts the skill on the ground: its x and z kept, height 0.
  void MoveToGround();
  /// The Value of the level of `skill`, or 0 (logged) when there is none.
  float LevelValue(SkillType skill) const;
  /// Colliders within `radius` of the skill on the layers of `mask`, in the order the
  /// physics returns them; none without physics.
  std::vector<engine::Collider*> Overlap(float radius, engine::LayerSet mask) const;
};

}  // namespace game
