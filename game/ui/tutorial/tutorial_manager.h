#pragma once

#include <cstdint>

#include "engine/core/time/sequence.h"
#include "game/ui/tutorial/tutorial_base.h"

namespace game {

/// A one-scene walk through the same road as the first-run tutorial with its own counter:
/// each stage waits for its condition and then the next one follows, until the texts run
/// out. It changes no shared counter and stores nothing.
class TutorialManager : public TutorialBase {
  SCRAPLINE_COMPONENT(TutorialManager)

 public:
  /// The current stage; 0 at creation, not stored.
  int32_t stage = 0;

  void DeclareFields(engine::FieldList& f) override;

  engine::Sequence Tutorial();
  /// Ends when `stage`'s condition holds.
  engine::Sequence CheckComplete(int stageIndex);

 protected:
  void OnFirstRun() override;
};

}  // namespace game
