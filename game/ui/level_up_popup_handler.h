#pragma once

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/ui/text.h"

namespace game {

/// The popup shown when the stage wraps and the player level rises.
class LevelUpPopupHandler : public engine::Component {
  SCRAPLINE_COMPONENT(LevelUpPopupHandler)

 public:
  engine::Ref<engine::Text> levelText;  ///< editor-set

  void DeclareFields(engine::FieldList& f) override;

  /// Writes the stored player level into the popup (showing it is the main screen's part).
  void Show();
};

}  // namespace game
