#pragma once

#include <string>

#include "engine/core/object/ref.h"
#include "engine/ui/control.h"
#include "engine/ui/image.h"
#include "game/progression/level_handler.h"
#include "game/progression/relic.h"

namespace game {

/// One relic's level. It is bought only through the relic manager's random draw, which skips
/// relics at their maximum; its row shows whether the relic is owned.
class RelicLevelHandler : public LevelHandler {
  SCRAPLINE_COMPONENT(RelicLevelHandler)

 public:
  // Editor-set, after the level handler's fields.
  Relic relic = Relic::GiantHammer;
  /// The row's button; its image shows the owned state.
  engine::Ref<engine::Button> button;
  /// Pictures for not owned (level 0) and owned.
  engine::Ref<engine::Image> redButtonSprite;
  engine::Ref<engine::Image> greenButtonSprite;
  /// The level label of a relic not owned yet ("미보유").
  std::string notOwnedText;

  void DeclareFields(engine::FieldList& f) override;

  /// Buys one level at this relic's price in gems (no maximum check: the draw skips relics
  /// at their maximum), then shows the get popup.
  void OnPurchase() override;
  /// The row as the base draws it, then red with `notOwnedText` at level 0, green once owned.
  void ShowRow() override;
  /// The main screen's popup naming this relic.
  void ShowGetPopup();

 private:
  bool loggedMissingText_ = false;
};

}  // namespace game
