/*
 * Turns the stored balances and the rows' prices into one suggestion on the main screen, and sends
 * the player to the place to act on it. Each frame watches for a battle or the tutorial ending and
 * raises a shared flag; the flag waits until nothing covers the screen, then is spent on one
 * suggestion. Following that suggestion raises the flag again, which closes the loop. The flag is
 * static, so it outlives this component when another scene is loaded.
 */
#include "game/ui/next_step_advisor.h"

#include <algorithm>

#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/battle/battle_manager.h"
#include "game/core/constant.h"
#include "game/core/format.h"
#include "game/core/game_manager.h"
#include "game/core/scene_loader.h"
#include "game/progression/level_handler.h"
#include "game/skill/skill_purchase_handler.h"
#include "game/ui/level_up_popup_handler.h"
#include "game/ui/main_ui_manager.h"
#include "game/ui/optional_ui.h"
#include "game/ui/relic_get_popup_handler.h"
#include "game/ui/shop_manager.h"
#include "game/ui/time_result_popup_handler.h"

namespace game {

namespace {

int32_t Stored(std::string_view key) {
  return engine::Store::Current().GetInt(key);
}

// The price of the next level, or -1 when the row is missing or at its maximum.
int32_t NextPrice(const LevelHandler* level) {
  return level && !level->IsMaxLevel() ? level->Price() : -1;
}

// The smaller of two prices, where a negative one means no offer: -1 and 40 give 40, 40 and 25
// give 25, and two negatives stay negative. A search can therefore start from -1 and fold in one
// row at a time.
int32_t Cheapest(int32_t a, int32_t b) {
  if (a < 0) {
    return b;
  }
  return b < 0 ? a : std::min(a, b);
}

bool IsUp(const engine::Ref<engine::Entity>& e) {
  return e && e->IsSwitchedOn();
}

template <class C>
bool IsUp(const engine::Ref<C>& c) {
  return c && c->GetEntity().IsSwitchedOn();
}

}  // namespace

void NextStepAdvisor::DeclareFields(engine::FieldList& f) {
  f.Field("panel", panel);
  f.Field("label", label);
  f.Field("goButton", goButton);
  f.Field("stepTexts", stepTexts);
  f.Field("freeGemReach", freeGemReach).Range(0, 100000);
  f.Field("slotLevel", slotLevel);
  f.Field("attackLevel", attackLevel);
  f.Field("turretLevels", turretLevels);
  f.Field("skillPurchases", skillPurchases);
}

NextStepSituation NextStepAdvisor::Situation() const {
  NextStepSituation s;
  // Both kinds of turret take up slots, so their counts are added before the comparison with the
  // limit.
  s.turrets = Stored(Constant::TurretCountData) + Stored(Constant::LegendTurretCountData);
  s.turretLimit = Stored(Constant::PlayerMaxTurretCountData);
  s.metal = Stored(Constant::PlayerMetalData);
  s.gems = Stored(Constant::PlayerGemData);
  s.coins = Stored(Constant::PlayerCoinData);
  for (const engine::Ref<LevelHandler>& row : turretLevels) {
    s.cheapestTurretPrice = Cheapest(s.cheapestTurretPrice, NextPrice(row.Get()));
  }
  s.slotPrice = NextPrice(slotLevel.Get());
  s.freeGemReach = freeGemReach;
  s.attackPrice = NextPrice(attackLevel.Get());
  const GoldPack pack = FirstGoldPack();
  s.exchangeGems = pack.gems;
  s.exchangeCoins = pack.coins;
  for (const engine::Ref<SkillPurchaseHandler>& skill : skillPurchases) {
    if (skill && !skill->IsPurchased()) {
      s.cheapestSkillPrice = Cheapest(s.cheapestSkillPrice, skill->price);
    }
  }
  return s;
}

void NextStepAdvisor::OnFirstRun() {
  HideSuggestion();
  // Starting value for the comparison in OnFrame: a tutorial already finished when this screen
  // starts must not look as if it had just ended.
  tutorialWasFinished_ = Stored(Constant::TutorialFinished) == 1;
  if (engine::Button* go = goButton.Get()) {
    engine::Ref<NextStepAdvisor> self(this);
    go->clicked.Connect([self] {
      if (self) {
        self->FollowSuggestion();
      }
    });
  }
}

void NextStepAdvisor::OnFrame() {
  // Once the metal scene is requested, this component must not touch the flag again. A further
  // frame could find the screen still clear and spend the suggestion meant for the player's
  // return.
  if (leaving_) {
    return;
  }
  const GameManager* game = GameManager::instance.Get();
  const bool onBattle = game && game->IsOnBattle();
  // Acts only on the frame a battle starts. Dropping the pending flag too keeps an older request
  // from surfacing after this battle, so a win shows nothing by itself.
  if (onBattle && !wasOnBattle_) {
    HideSuggestion();
    suggestionDue = false;
  }
  // The report is read only on the frame the battle ends, when it describes the battle just left.
  if (!onBattle && wasOnBattle_) {
    const BattleEnd end = BattleManager::lastReport.end;
    if (end == BattleEnd::Lost || end == BattleEnd::BossLost) {
      suggestionDue = true;
    }
  }
  wasOnBattle_ = onBattle;
  const bool tutorialFinished = Stored(Constant::TutorialFinished) == 1;
  if (tutorialFinished && !tutorialWasFinished_) {
    suggestionDue = true;
  }
  tutorialWasFinished_ = tutorialFinished;
  // A request may wait here for many frames while popups are open. It is cleared before the
  // attempt, so it is used up even when no step is in reach, and the choice is not repeated every
  // frame.
  if (suggestionDue && IsScreenClear()) {
    suggestionDue = false;
    Suggest();
  }
}

bool NextStepAdvisor::IsScreenClear() const {
  const GameManager* game = GameManager::instance.Get();
  const MainUIManager* screen = MainUIManager::instance.Get();
  // Without a main screen nothing counts as clear, whereas a missing game manager only means that
  // no battle is running.
  if (!screen || (game && game->IsOnBattle()) || Stored(Constant::TutorialFinished) != 1 ||
      IsUp(screen->tutorial)) {
    return false;
  }
  for (const engine::Ref<engine::Entity>* over :
       {&screen->skillMenu, &screen->attributeMenu, &screen->relicMenu, &screen->turretMenu,
        &screen->shopMenu, &screen->settingsMenu, &screen->battleMenu, &screen->bossBattleMenu,
        &screen->battleEndPanel, &screen->bossResultPopup, &screen->skipPopup,
        &screen->removeTurretPopup}) {
    if (IsUp(*over)) {
      return false;
    }
  }
  return !IsUp(screen->timeResultPopup) && !IsUp(screen->relicGetPopup) &&
         !IsUp(screen->levelUpPopup);
}

void NextStepAdvisor::Suggest() {
  const NextStepSituation s = Situation();
  const NextStep step = ChooseNextStep(s);
  // None is -1 and turns into a huge unsigned index. A step that has no entry in stepTexts is
  // treated like None, so a short list hides the panel instead of reading past its end.
  const auto index = static_cast<size_t>(static_cast<int32_t>(step));
  if (step == NextStep::None || index >= stepTexts.size()) {
    HideSuggestion();
    return;
  }
  shown_ = step;
  engine::LogInfo("suggestion " + std::to_string(static_cast<int32_t>(step)) + ": " +
                  std::to_string(NextStepFigure(step, s)));
  SetLabel(label, Format(stepTexts[index], NextStepFigure(step, s)));
  SetShown(panel, true);
}

void NextStepAdvisor::FollowSuggestion() {
  // Copied first because HideSuggestion resets shown_ to None.
  const NextStep step = shown_;
  HideSuggestion();
  MainUIManager* screen = MainUIManager::instance.Get();
  if (!screen || step == NextStep::None) {
    return;
  }
  // Raised before the menu opens: the open menu keeps IsScreenClear false, so the next suggestion
  // appears once it closes. A player who buys nothing gets the same step again if the balances
  // have not changed.
  suggestionDue = true;
  switch (step) {
    case NextStep::BuyTurret:
      screen->OpenTurretMenu();
      break;
    case NextStep::MakeMetal:
      leaving_ = true;
      GetWorld().Scenes().LoadScene(std::string(SceneLoader::METAL_CREATE_SCENE));
      break;
    case NextStep::TurretSlot:
    case NextStep::AttackUpgrade:
      screen->OpenAttributeMenu();
      break;
    case NextStep::FreeGems:
    case NextStep::CoinExchange:
      screen->ShowShopMenu();
      break;
    case NextStep::BuySkill:
      screen->OpenSkillMenu();
      break;
    case NextStep::None:
      break;
  }
}

void NextStepAdvisor::HideSuggestion() {
  shown_ = NextStep::None;
  SetShown(panel, false);
}

}  // namespace game
