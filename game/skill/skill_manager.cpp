/*
 * Turns a ready button and a tap on the ground into a skill that falls and goes off. HoldSkill
 * keeps the template and greys its button; while one is held, OnFrame asks FindGroundTap, and
 * through it CanDropAt, about the tap, then starts UseSkill and puts the button on cooldown.
 * currentSkill says what is held, and isHolding outlives it by one frame after a drop. Levels and
 * buttons share one index, the SkillType value, and a scene-load listener fills them in again each
 * time the main scene is loaded.
 */
#include "game/skill/skill_manager.h"

#include <array>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/core/main_screen.h"
#include "game/core/picture_bounds.h"
#include "game/core/scene_loader.h"
#include "game/progression/level_handler.h"
#include "game/skill/skill.h"
#include "game/skill/skill_button_handler.h"

namespace game {

namespace {

// TintMain multiplies the face's own colour by this, so a channel at 0.8 shows as 0.4 and the
// alpha stays as it was.
constexpr engine::Color HELD_TINT{0.5f, 0.5f, 0.5f, 1.0f};
constexpr engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// Keeps Count (4) and negative values out, so it has to pass before Index is used on a lookup.
bool IsSkill(SkillType skill) {
  return static_cast<int32_t>(skill) >= 0 && static_cast<int32_t>(skill) < SKILL_COUNT;
}

size_t Index(SkillType skill) {
  return static_cast<size_t>(skill);
}

}  // namespace

std::string_view SkillLevelKey(SkillType skill) {
  // The order must match SkillType, because the enum value picks the entry: Pull is 2 and gets the
  // third key.
  static constexpr std::array<std::string_view, SKILL_COUNT> KEYS{
      Constant::SkillBombData, Constant::SkillHealData, Constant::SkillPullData,
      Constant::SkillPowerupData};
  return IsSkill(skill) ? KEYS[Index(skill)] : std::string_view();
}

void SkillManager::DeclareFields(engine::FieldList& f) {
  f.Field("skillLevels", skillLevels);
  f.Field("skillHandlers", skillHandlers);
  f.Field("skills", skills);
  f.Field("missedDropHint", missedDropHint);
}

void SkillManager::OnCreate() {
  if (instance && instance.Get() != this) {
    return;  // a duplicate that came with a reloaded scene; its object goes away
  }
  instance = this;
  // The listener holds a Ref instead of a bare pointer, so a call after this component is gone
  // finds nothing and does nothing.
  engine::Ref<SkillManager> self(this);
  // Registered during the first load, so it also runs for that load.
  loadListener_ = GetWorld().Scenes().AddLoadedListener([self](const std::string& scene) {
    if (SkillManager* manager = self.Get(); manager && scene == SceneLoader::MAIN_SCENE) {
      manager->FindSceneParts();
    }
  });
}

void SkillManager::OnDestroy() {
  // Zero means no listener was added, which is the case for a duplicate that left OnCreate early.
  if (loadListener_ != 0) {
    GetWorld().Scenes().RemoveLoadedListener(loadListener_);
    loadListener_ = 0;
  }
  // A duplicate must not clear the reference to the manager that is still in use.
  if (instance.Get() == this) {
    instance.Reset();
  }
}

void SkillManager::FindSceneParts() {
  // Growing the lists adds unset entries and keeps the references already there, so what the
  // editor set survives the first load.
  skillLevels.resize(SKILL_COUNT);
  skillHandlers.resize(SKILL_COUNT);
  for (SkillButtonHandler* handler : GetWorld().FindComponents<SkillButtonHandler>(true)) {
    // The first button found for a skill wins, and an entry that still points to a live button is
    // left alone. Only unset entries and those whose object went with the old scene are filled.
    if (IsSkill(handler->type) && !skillHandlers[Index(handler->type)]) {
      skillHandlers[Index(handler->type)] = handler;
    }
  }
  for (LevelHandler* level : GetWorld().FindComponents<LevelHandler>(true)) {
    for (int32_t i = 0; i < SKILL_COUNT; ++i) {
      const auto skill = static_cast<SkillType>(i);
      if (level->dataKey == SkillLevelKey(skill) && !skillLevels[Index(skill)]) {
        skillLevels[Index(skill)] = level;
      }
    }
  }
  for (int32_t i = 0; i < SKILL_COUNT; ++i) {
    const auto skill = static_cast<SkillType>(i);
    if (!skillHandlers[Index(skill)] || !skillLevels[Index(skill)]) {
      engine::LogWarning("skills: the main scene has no " +
                         std::string(!skillHandlers[Index(skill)] ? "button" : "level") +
                         " for skill " + std::to_string(i));
    }
  }
}

LevelHandler* SkillManager::SkillLevel(SkillType skill) const {
  return IsSkill(skill) && Index(skill) < skillLevels.size() ? skillLevels[Index(skill)].Get()
                                                             : nullptr;
}

SkillButtonHandler* SkillManager::SkillHandler(SkillType skill) const {
  return IsSkill(skill) && Index(skill) < skillHandlers.size() ? skillHandlers[Index(skill)].Get()
                                                               : nullptr;
}

const Skill* SkillManager::SkillTemplate(SkillType skill) const {
  const engine::Entity* root =
      IsSkill(skill) && Index(skill) < skills.size() ? skills[Index(skill)].Get() : nullptr;
  const Skill* templ = root ? root->GetComponent<Skill>() : nullptr;
  if (!templ) {
    engine::LogWarning("skills: no template with a Skill for skill " +
                       std::to_string(static_cast<int32_t>(skill)));
  }
  return templ;
}

// Takes the plain index and checks its range before the cast, so the overload below gets a real
// skill from here.
void SkillManager::HoldSkill(int32_t skill) {
  if (skill < 0 || skill >= SKILL_COUNT) {
    engine::LogWarning("skills: there is no skill " + std::to_string(skill));
    return;
  }
  HoldSkill(static_cast<SkillType>(skill));
}

void SkillManager::HoldSkill(SkillType skill) {
  if (!IsSkill(skill)) {
    // The index overload logs the bad value and returns. Both overloads accept the same range, 0
    // to 3, so they cannot keep calling each other.
    HoldSkill(static_cast<int32_t>(skill));
    return;
  }
  SkillButtonHandler* handler = SkillHandler(skill);
  const bool ready = handler && handler->IsReady();
  // With Bomb held, tapping Bomb releases it and stops here. Tapping a ready Heal releases Bomb
  // and goes on to hold Heal, while tapping a cooling Heal releases Bomb and ends at the next
  // check with nothing held.
  if (!ready || currentSkill) {
    CancelSkill();
    if (skill == currentSkillType) {
      return;
    }
  }
  if (!ready) {
    return;
  }
  // Looked up before any state changes, so a missing template leaves the manager idle and the
  // button untinted.
  const Skill* templ = SkillTemplate(skill);
  if (!templ) {
    return;
  }
  currentSkillType = skill;
  currentSkill = templ;
  handler->TintMain(HELD_TINT);
  isHolding = true;
}

void SkillManager::CancelSkill() {
  currentSkill = nullptr;
  // currentSkillType still names the last held skill after currentSkill is cleared, which is how
  // its button is found.
  if (SkillButtonHandler* handler = SkillHandler(currentSkillType)) {
    handler->TintMain(WHITE);
  }
  isHolding = false;
}

bool SkillManager::IsPointerOverUIButton() const {
  engine::World& world = GetWorld();
  const auto* ui = world.GetSystem<engine::UiSystem>();
  return ui && ui->IsPointOverUI(world, engine::GetInput(world).PointerPosition());
}

bool SkillManager::CanDropAt(glm::vec2 screenPoint, glm::vec3* point) const {
  engine::World& world = GetWorld();
  // Only inside the picture less its margins (60 pixels at the sides, 100 at the top and the
  // bottom), away from the screen's edges and controls. The edges themselves count as inside.
  const float pillar = static_cast<float>(PillarWidth(world));
  // Both sizes are taken off each side. With a pillar of 60 on a screen 1920 wide, x from 60 to
  // 1860 passes.
  const float letter = static_cast<float>(LetterHeight(world));
  const glm::vec2 screen(engine::GetInput(world).ScreenSize());
  if (screenPoint.x < pillar || screenPoint.x > screen.x - pillar || screenPoint.y < letter ||
      screenPoint.y > screen.y - letter) {
    return false;
  }
  const engine::Camera* camera = engine::Camera::Primary(world);
  auto* physics = world.GetSystem<engine::PhysicsSystem>();
  const GameManager* manager = GameManager::instance.Get();
  if (!camera || !physics || !manager) {
    return false;
  }
  // The ray is limited to the ground layer, so turrets or enemies on other layers do not block the
  // drop point.
  const auto hit = physics->Raycast(camera->RayThroughScreenPoint(screenPoint),
                                    engine::INFINITE_DISTANCE, manager->groundLayer);
  if (!hit) {
    return false;
  }
  if (point) {
    *point = hit->point;
  }
  return true;
}

SkillManager::Tap SkillManager::FindGroundTap(glm::vec3& point) const {
  const engine::InputSystem& input = engine::GetInput(GetWorld());
  if (!input.PointerDown() || IsPointerOverUIButton()) {
    return Tap::None;
  }
  const GameManager* manager = GameManager::instance.Get();
  // Without a manager or a camera the tap counts as none instead of missed, so the player is not
  // shown a hint about a place that could not be judged.
  if (!manager || !engine::Camera::Primary(GetWorld())) {
    return Tap::None;
  }
  return CanDropAt(input.PointerPosition(), &point) ? Tap::Drop : Tap::Missed;
}

void SkillManager::OnFrame() {
  const GameManager* manager = GameManager::instance.Get();
  if (!manager || !manager->IsOnBattle()) {
    if (currentSkill) {
      CancelSkill();
    }
    return;
  }
  // Gets its value only when the tap is a Drop, and is read only then.
  glm::vec3 point;
  const Tap tap = currentSkill ? FindGroundTap(point) : Tap::None;
  if (tap == Tap::Missed) {
    // Nothing drops and the skill stays held; the player learns why.
    if (MainScreen* screen = MainScreen::Current(); screen && !missedDropHint.empty()) {
      screen->ShowHint(missedDropHint);
    }
    return;
  }
  if (tap != Tap::Drop) {
    return;
  }
  // The sequence's first step runs at once, while the skill is still held.
  StartSequence(UseSkill(point));
  // Cleared only after UseSkill has made its copy; cleared earlier, the sequence would end at once
  // with nothing dropped. currentSkillType stays, as it picks the button to refresh.
  currentSkill = nullptr;
  if (SkillButtonHandler* handler = SkillHandler(currentSkillType)) {
    handler->Refresh();
  }
}

engine::Sequence SkillManager::UseSkill(glm::vec3 position) {
  if (!currentSkill) {
    co_return;
  }
  // Only x and z come from the tap. The height is fixed, so the fall starts from the same level
  // wherever the ground was hit.
  Skill* made =
      GetWorld().Instantiate(*currentSkill, glm::vec3(position.x, DROP_HEIGHT, position.z),
                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // A Ref, because the copy may be destroyed during the waits below; it then reads as empty, the
  // loop ends and nothing is activated.
  const engine::Ref<Skill> copy(made);
  if (made) {
    made->UpdateValue();
  }
  // isHolding stays true through the frame of the drop, so code that runs later in that frame
  // still sees the tap as the skill's.
  co_await engine::WaitFrame{};
  isHolding = false;
  // The copy falls under gravity; a battle that ends meanwhile removes it.
  while (copy && copy->GetTransform().Position().y > 0.0f) {
    co_await engine::WaitFrame{};
  }
  if (Skill* landed = copy.Get()) {
    landed->Activate();
  }
}

}  // namespace game
