#pragma once

#include <cstdint>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/ui/control.h"

namespace game {

/// Keeps the bosses in order: each time the boss menu opens, the button of boss i > 0 is
/// usable only when boss i − 1 has been beaten (and its own cooldown, if any, is over). Boss
/// 0's button is left to the scene and its cooldown.
class BossButtonLimitHandler : public engine::Component {
  SCRAPLINE_COMPONENT(BossButtonLimitHandler)

 public:
  // Editor-set.
  int32_t bossIndex = 0;  ///< the boss this button starts
  /// Shown over the button while the order keeps it locked; may be none.
  engine::Ref<engine::Entity> lockMark;

  // Taken from its own object at creation.
  engine::Ref<engine::Button> btn;

  void DeclareFields(engine::FieldList& f) override;

  /// Whether the order lets boss `index` be fought: boss 0 always, any other once the boss
  /// before it is beaten.
  static bool IsUnlocked(int32_t index);

 protected:
  void OnCreate() override;
  void OnActivate() override;
};

}  // namespace game
