/*
 * Carries a dropped skill through its life: it collects the model parts and the body at creation,
 * hides and stops them on activation, and removes the object when the effect or the battle is
 * over. Subclasses add the action, and their Activate relies on an order: base Activate,
 * MoveToGround, then Overlap, which searches around the current position.
 */
#include "game/skill/skill.h"

#include <string>

#include "engine/core/object/entity.h"
#include "engine/core/scene/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "game/core/game_manager.h"
#include "game/progression/level_handler.h"
#include "game/skill/skill_manager.h"
#include "game/sound/sound_manager.h"

namespace game {

void Skill::DeclareFields(engine::FieldList& f) {
  f.Field("soundEffect", soundEffect);
}

void Skill::OnCreate() {
  models.clear();
  for (engine::MeshRenderer* renderer :
       GetEntity().GetComponentsInSubtree<engine::MeshRenderer>()) {
    models.emplace_back(renderer);
  }
  rb = GetEntity().GetComponent<engine::RigidBody>();
}

void Skill::OnFrame() {
  const GameManager* manager = GameManager::instance.Get();
  // The isActivated test must stay in front: the base IsEffectOver returns true, so a skill that
  // doesn't override it would be removed while still falling.
  if (!manager || !manager->IsOnBattle() || (isActivated && IsEffectOver())) {
    GetWorld().Destroy(&GetEntity());
  }
}

void Skill::Activate() {
  isActivated = true;
  HideModels();
  PlaySoundEffect(soundEffect);
}

void Skill::HideModels() {
  if (engine::RigidBody* body = rb.Get()) {
    // Switching gravity off stops only the acceleration; the speed gained in the fall has to be
    // cleared too, or the body would keep sinking.
    body->SetHasGravity(false);
    body->SetVelocity(glm::vec3(0.0f));
  }
  for (const engine::Ref<engine::MeshRenderer>& ref : models) {
    engine::MeshRenderer* model = ref.Get();
    if (!model) {
      continue;
    }
    // A model on the skill's own object is only switched off: the object runs the effect.
    if (&model->GetEntity() == &GetEntity()) {
      model->SetEnabled(false);
    } else {
      model->GetEntity().SetActive(false);
    }
  }
}

void Skill::MoveToGround() {
  // Landing is noticed once per frame, so the skill may already be below the ground: a height of
  // -0.15 becomes 0.
  const glm::vec3 position = GetTransform().Position();
  GetTransform().SetPosition(glm::vec3(position.x, 0.0f, position.z));
}

float Skill::LevelValue(SkillType skill) const {
  const SkillManager* manager = SkillManager::instance.Get();
  if (const LevelHandler* level = manager ? manager->SkillLevel(skill) : nullptr) {
    return level->Value();
  }
  engine::LogWarning("skills: no level for skill " + std::to_string(static_cast<int32_t>(skill)) +
                     "; its strength is 0");
  return 0.0f;
}

std::vector<engine::Collider*> Skill::Overlap(float radius, engine::LayerSet mask) const {
  auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
  if (!physics) {
    return {};
  }
  return physics->QuerySphere(GetTransform().Position(), radius, mask);
}

}  // namespace game
