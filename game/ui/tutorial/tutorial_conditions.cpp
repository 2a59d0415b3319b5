/*
 * Answers the yes-or-no questions that the tutorial sequences wait on. Each function reads the
 * store, the scene loader or a manager's current instance and keeps nothing between calls, so it
 * can be polled repeatedly. A missing manager counts as "no".
 */
#include "game/ui/tutorial/tutorial_conditions.h"

#include "engine/core/object/entity.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/core/scene_loader.h"
#include "game/skill/skill_manager.h"
#include "game/ui/main_ui_manager.h"

namespace game::tutorial {

namespace {

// An unset menu reference counts as closed, the same as an inactive one.
bool IsOpen(const engine::Ref<engine::Entity>& menu) {
  const engine::Entity* e = menu.Get();
  return e && e->IsActive();
}

}  // namespace

bool IsScene(std::string_view name) {
  return SceneLoader::CurretScene() == name;
}

bool IsStoredNonZero(std::string_view key) {
  return engine::Store::Current().GetInt(key) != 0;
}

bool HasMetal(int amount) {
  return engine::Store::Current().GetInt(Constant::PlayerMetalData) >= amount;
}

bool IsTurretMenuOpen() {
  // Without a main screen instance the menu counts as closed, so a wait simply goes on.
  const MainUIManager* screen = MainUIManager::instance.Get();
  return screen && IsOpen(screen->turretMenu);
}

bool IsBattleMenuOpen() {
  const MainUIManager* screen = MainUIManager::instance.Get();
  return screen && IsOpen(screen->battleMenu);
}

bool IsOnBattle() {
  const GameManager* manager = GameManager::instance.Get();
  return manager && manager->IsOnBattle();
}

bool IsHoldingSkill() {
  const SkillManager* skills = SkillManager::instance.Get();
  // False also when there is no skill manager, so a wait for the skill to be released ends in that
  // case too.
  return skills && skills->IsHolding();
}

}  // namespace game::tutorial
