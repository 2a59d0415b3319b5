#pragma once

#include <string>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/ui/control.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_actions.h"
#include "game/ui/next_step.h"

namespace game {

class LevelHandler;
class SkillPurchaseHandler;

/// The main screen's suggestion of what to do next. After the tutorial ends, after every lost
/// battle, and each time the player has followed a suggestion and is back on the clear main
/// screen, it shows the single most useful step in reach (`ChooseNextStep`) with a button
/// that opens the place to take it. It changes no price or rule: it only reads the store and
/// the rows' prices. A battle that starts hides it.
class NextStepAdvisor : public engine::Component, public engine::UiActionReceiver {
  SCRAPLINE_COMPONENT(NextStepAdvisor)

 public:
  // Editor-set.
  engine::Ref<engine::Entity> panel;  ///< the suggestion's box, hidden until it suggests
  engine::Ref<engine::Text> label;    ///< its text
  engine::Ref<engine::Button> goButton;
  /// One text per step, in `NextStep` order; {0} is the step's figure (a price, or what is
  /// missing).
  std::vector<std::string> stepTexts;
  /// Gems the shop's free gems are worth suggesting for (a few presses).
  int32_t freeGemReach = 0;
  engine::Ref<LevelHandler> slotLevel;    ///< the turret-slot attribute
  engine::Ref<LevelHandler> attackLevel;  ///< the attack attribute
  /// The ordinary turret kinds' count rows.
  std::vector<engine::Ref<LevelHandler>> turretLevels;
  std::vector<engine::Ref<SkillPurchaseHandler>> skillPurchases;

  void DeclareFields(engine::FieldList& f) override;

  /// The save as the choice reads it now.
  NextStepSituation Situation() const;
  /// Works out the next step and shows it (nothing when none is in reach).
  void Suggest();
  /// Opens the place of the step shown, hides the suggestion, and suggests again once the
  /// player is back on the clear main screen.
  void FollowSuggestion();
  void HideSuggestion();
  SCRAPLINE_UI_ACTIONS(NextStepAdvisor, Suggest, FollowSuggestion, HideSuggestion)

  /// The step shown, or None.
  NextStep Shown() const { return shown_; }

 protected:
  void OnFirstRun() override;
  void OnFrame() override;

 private:
  /// No battle, no tutorial, and no menu, panel or popup over the main screen.
  bool IsScreenClear() const;

  NextStep shown_ = NextStep::None;
  bool wasOnBattle_ = false;
  bool tutorialWasFinished_ = false;
  /// The suggestion followed leads off this screen: the next one waits for the screen the
  /// player comes back to.
  bool leaving_ = false;
  /// A suggestion is due as soon as the screen is clear; kept across the metal screen.
  static inline bool suggestionDue = false;
};

}  // namespace game
