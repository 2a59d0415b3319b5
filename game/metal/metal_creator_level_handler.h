#pragma once

#include "engine/core/object/ref.h"
#include "engine/ui/text.h"
#include "game/progression/level_handler.h"

namespace game {

/// The creator row of the metal screen. Its level is the number of creators bought (its
/// `dataKey` is "MetalCreatorCountData"), so its price rises with each creator and `maxLevel`
/// caps their number.
class MetalCreatorLevelHandler : public LevelHandler {
  SCRAPLINE_COMPONENT(MetalCreatorLevelHandler)

 public:
  engine::Ref<engine::Text> text;  ///< reads "MAX" at the maximum; editor-set

  void DeclareFields(engine::FieldList& f) override;

  /// Refused with a warning on the metal screen at the maximum or without the metal.
  void OnPurchase() override;
  /// The row's labels, and "MAX" with the price hidden at the maximum.
  void UpdateMetalCreateUI() override;
  /// The row stands on the metal screen.
  void ShowRow() override { UpdateMetalCreateUI(); }

 protected:
  /// The row refreshes for the metal screen, never through the main screen's update.
  void OnActivate() override { UpdateMetalCreateUI(); }
};

}  // namespace game
