#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object/rotation.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/skill/skill.h"
#include "game/skill/skill_bomb.h"
#include "game/skill/skill_button_handler.h"
#include "game/skill/skill_heal.h"
#include "game/skill/skill_manager.h"
#include "game/skill/skill_powerup.h"
#include "game/skill/skill_pull.h"
#include "game/turret/turret_fixture.h"

namespace game {

/// The turret fixture with gravity, a ground on the ground layer (its top at height 0), a main
/// camera 10 units above the origin looking straight down, the skill manager on the game
/// manager's object, one level per skill, four skill buttons (hidden until a battle starts, as
/// the main screen has them) and four falling skill templates.
class SkillFixture : public TurretFixture {
 protected:
  static constexpr int SKILL_LAYER = 13;
  /// Every skill's level Value unless a test changes it.
  static constexpr float LEVEL_VALUE = 30.0f;

  SkillFixture() {
    physics->SetGravity(glm::vec3(0.0f, -9.81f, 0.0f));
    // As in the game's data: dropped skills meet only the ground.
    physics->SetLayerCollision(SKILL_LAYER, ENEMY_LAYER, false);
    physics->SetLayerCollision(SKILL_LAYER, TURRET_LAYER, false);
    physics->SetLayerCollision(SKILL_LAYER, SKILL_LAYER, false);
    MakeBonusManagers();
    MakeGround(0.0f);

    engine::Entity* eye = world.CreateEntity("Main Camera");
    eye->SetTag("PrimaryCamera");
    eye->GetTransform().SetPose(glm::vec3(0.0f, 10.0f, 0.0f),
                                engine::EulerDegrees(glm::vec3(90.0f, 0.0f, 0.0f)));
    camera = eye->AddComponent<engine::Camera>();

    manager = gameManager->GetEntity().AddComponent<SkillManager>();
    for (int i = 0; i < SKILL_COUNT; ++i) {
      const auto type = static_cast<SkillType>(i);
      levels[i] = MakeLevel(LEVEL_VALUE, std::string(SkillLevelKey(type)));
      manager->skillLevels.emplace_back(levels[i]);
      buttons[i] = MakeButton(type, 10.0f);
      manager->skillHandlers.emplace_back(buttons[i]);
    }
    bomb = MakeSkillTemplate<SkillBomb>("Bomb");
    bomb->explosionRadius = 2.0f;
    bomb->explosion = AddEffect(bomb, 0.5f);
    heal = MakeSkillTemplate<SkillHeal>("Heal");
    heal->instantHeal = AddEffect(heal, 0.5f);
    pull = MakeSkillTemplate<SkillPull>("Pull");
    pull->speed = 2.0f;
    pull->time = 1.0f;
    pull->pull = AddEffect(pull, 1.2f);
    powerup = MakeSkillTemplate<SkillPowerup>("Powerup");
    powerup->rangeRadius = 3;
    engine::Entity* aura = world.CreateTemplate("Aura", &powerup->GetEntity());
    aura->SetActive(false);
    powerup->powerup = aura;
    for (const Skill* s : std::array<const Skill*, 4>{bomb, heal, pull, powerup}) {
      manager->skills.push_back({s->GetEntity().Name(), &s->GetEntity()});
    }
  }

  /// A ground box on the ground layer whose top is at `top`.
  engine::Entity* MakeGround(float top) {
    engine::Entity* ground = world.CreateEntity("Ground");
    ground->SetLayer(GROUND_LAYER);
    ground->GetTransform().SetPosition(glm::vec3(0.0f, top - 0.1f, 0.0f));
    ground->AddComponent<engine::BoxCollider>()->size = glm::vec3(30.0f, 0.2f, 30.0f);
    return ground;
  }

  /// A skill button with a face, an overlay and a counter; hidden, as outside a battle.
  SkillButtonHandler* MakeButton(SkillType type, float coolTime) {
    engine::Entity* e = world.CreateEntity("SkillButton" + std::to_string(static_cast<int>(type)));
    e->SetActive(false);
    auto* handler = e->AddComponent<SkillButtonHandler>();
    handler->type = type;
    handler->coolTime = coolTime;
    handler->main = e->AddComponent<engine::Image>();
    handler->main->color = {0.8f, 0.2f, 0.2f, 1.0f};
    handler->mask = world.CreateEntity("Mask", e)->AddComponent<engine::Image>();
    handler->timeText = world.CreateEntity("Time", e)->AddComponent<engine::Text>();
    return handler;
  }

  /// A skill template that falls: a body with gravity, a collider above its origin (so it
  /// reaches height 0 before it touches the ground) and a model.
  template <class T>
  T* MakeSkillTemplate(const std::string& name) {
    engine::Entity* root = world.CreateTemplate(name);
    root->SetLayer(SKILL_LAYER);
    auto* skill = root->AddComponent<T>();
    root->AddComponent<engine::RigidBody>();
    auto* collider = root->AddComponent<engine::SphereCollider>();
    collider->radius = 0.2f;
    collider->center = glm::vec3(0.0f, 0.3f, 0.0f);
    world.CreateTemplate("Model", root)->AddComponent<engine::MeshRenderer>();
    return skill;
  }

  engine::ParticleEffect* AddEffect(Skill* skill, float seconds) {
    engine::Entity* e = world.CreateTemplate("Effect", &skill->GetEntity());
    e->SetActive(false);
    auto* effect = e->AddComponent<engine::ParticleEffect>();
    effect->duration = seconds;
    effect->lifetime = 0.1f;
    return effect;
  }

  /// Starts a battle and shows the skill buttons, as the main screen does.
  void StartSkillBattle() {
    StartBattle();
    for (SkillButtonHandler* b : buttons) {
      b->GetEntity().SetActive(true);
    }
  }
  void EndBattle() {
    gameManager->StopBattle();
    for (SkillButtonHandler* b : buttons) {
      b->GetEntity().SetActive(false);
    }
  }

  /// The screen point (pixels, origin bottom left) at which `point` is seen.
  glm::vec2 ScreenOf(const glm::vec3& point) const {
    return glm::vec2(camera->WorldToScreenPoint(point));
  }
  /// A press and release at `at`, seen by the next frame.
  void Tap(glm::vec2 at) {
    engine::Pointer& pointer = engine::GetInput(world).Events();
    pointer.Queue({engine::PointerEventKind::Move, at});
    pointer.Queue({engine::PointerEventKind::Down, at});
    pointer.Queue({engine::PointerEventKind::Up, at});
  }
  void TapGround(const glm::vec3& point) { Tap(ScreenOf(point)); }

  /// Every dropped skill of class T in the world.
  template <class T>
  std::vector<T*> Dropped() {
    return world.FindComponents<T>();
  }

  /// Holds `type`, taps the ground at `point` and steps until the copy has landed.
  template <class T>
  T* DropAt(SkillType type, const glm::vec3& point) {
    manager->HoldSkill(type);
    TapGround(point);
    StepFrames(1);
    std::vector<T*> made = Dropped<T>();
    if (made.empty()) {
      return nullptr;
    }
    T* skill = made.back();
    for (int i = 0; i < 120 && !skill->isActivated; ++i) {
      StepFrames(1);
    }
    return skill;
  }

  SkillManager* manager = nullptr;
  engine::Camera* camera = nullptr;
  std::array<LevelHandler*, SKILL_COUNT> levels{};
  std::array<SkillButtonHandler*, SKILL_COUNT> buttons{};
  SkillBomb* bomb = nullptr;
  SkillHeal* heal = nullptr;
  SkillPull* pull = nullptr;
  SkillPowerup* powerup = nullptr;
};

}  // namespace game
