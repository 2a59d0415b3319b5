#pragma once

#include <cstdint>

#include "engine/core/object/component.h"
#include "engine/ui/ui_actions.h"

namespace game {

/// A fixed amount written on a label of the scene (a pack's price in the shop, a boss's
/// reward), in the number style the player chose, like the balances and the rows' prices.
/// It writes the Text on its own object.
class AmountLabel : public engine::Component, public engine::UiActionReceiver {
  SCRAPLINE_COMPONENT(AmountLabel)

 public:
  // Editor-set.
  int32_t amount = 0;

  void DeclareFields(engine::FieldList& f) override;

  /// Rewrites the label (the number style switch sends it to every label owner).
  void RefreshAmounts();
  SCRAPLINE_UI_ACTIONS(AmountLabel, RefreshAmounts)

 protected:
  void OnActivate() override { RefreshAmounts(); }
};

}  // namespace game
