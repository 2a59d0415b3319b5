#pragma once

#include "engine/core/time/sequence.h"
#include "game/ui/tutorial/tutorial_base.h"

namespace game {

/// The metal screen's half of the first-run tutorial (stages 1 to 3: buy a creator, make 10
/// metal, go back). The metal screen shows it while `GameManager::TutorialStage` is above 0.
/// Stages of the main screen end at once here, so their text stays shown until the player
/// goes back.
class MetalCreateTutorialManager : public TutorialBase {
  SCRAPLINE_COMPONENT(MetalCreateTutorialManager)

 public:
  /// The metal the second stage asks the player to gather.
  static constexpr int METAL_GOAL = 10;

  engine::Sequence Tutorial();
  /// Ends when `stage`'s condition holds; it advances the shared counter itself.
  engine::Sequence CheckComplete(int stage);

 protected:
  void OnFirstRun() override;
};

}  // namespace game
