#pragma once

#include "engine/core/time/sequence.h"
#include "game/ui/tutorial/tutorial_base.h"

namespace game {

/// The main screen's half of the first-run tutorial. It shares the stage counter
/// `GameManager::TutorialStage` with the metal screen's half: stages 1 to 3 belong there and
/// end at once here, so this screen shows their text and checks again every frame until the
/// player changes screen. After the last stage it stores `TutorialFinished` = 1, removes the
/// pointer, hides its own object and resets the counter.
class MainTutorialManager : public TutorialBase {
  SCRAPLINE_COMPONENT(MainTutorialManager)

 public:
  engine::Sequence Tutorial();
  /// Ends when `stage`'s condition holds; it advances the shared counter itself.
  engine::Sequence CheckComplete(int stage);

 protected:
  void OnFirstRun() override;
};

}  // namespace game
