#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/core/time/sequence.h"
#include "game/ui/tutorial/tutorial_base.h"

namespace game {

/// The main screen's half of the first-run tutorial. It shares the stage counter
/// `GameManager::TutorialStage` with the metal screen's half: stages 1 to 3 belong there and
/// end at once here, so this screen shows their text and checks again every frame until the
/// player changes screen. After the last stage it stores `TutorialFinished` = 1, removes the
/// pointer, hides its own object and resets the counter.
///
/// The bomb stages go beyond pointing once: while the bomb is held, the mark the pointer
/// shows follows an enemy that a tap there would hit (the tip always where a tap drops the
/// bomb, the arrow clear of the turret). A battle that ends before the bomb was dropped keeps
/// the tutorial at the bomb: the banner asks for the next battle and points the way to it.
class MainTutorialManager : public TutorialBase {
  SCRAPLINE_COMPONENT(MainTutorialManager)

 public:
  // Editor-set, besides the shared fields.
  /// The banner's text while the bomb stages wait for the next battle.
  std::string restartBattleText;
  /// Where the bomb's mark goes while no enemy can be hit (the field's middle).
  engine::Ref<engine::Entity> markFallback;

  void DeclareFields(engine::FieldList& f) override;

  engine::Sequence Tutorial();
  /// Ends when `stage`'s condition holds; it advances the shared counter itself.
  engine::Sequence CheckComplete(int stage);

 protected:
  void OnFirstRun() override;

 private:
  /// Waits until a battle runs again, asking for it in the banner (hidden while the end panel
  /// of the last battle is shown) and pointing at the start button, then the normal battle's.
  engine::Sequence AwaitNextBattle();
  /// Moves the bomb stage's mark onto an enemy a tap would hit, and the pointer onto it.
  void FollowHittableEnemy();
  /// Whether the pointer's tip at `tip` (screen pixels) drops the bomb and keeps the arrow
  /// off every turret.
  bool IsGoodTip(glm::vec2 tip) const;

  engine::Ref<engine::Entity> followed_;
};

}  // namespace game
