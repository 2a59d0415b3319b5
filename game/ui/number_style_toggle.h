#pragma once

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/ui/toggle.h"

namespace game {

/// The settings switch "큰 숫자 줄여 쓰기": large balances and prices written with Korean
/// units. It shows the stored setting, stores a change and has every amount rewritten at once.
class NumberStyleToggle : public engine::Component {
  SCRAPLINE_COMPONENT(NumberStyleToggle)

 public:
  // Editor-set.
  engine::Ref<engine::Toggle> toggle;

  void DeclareFields(engine::FieldList& f) override;

  /// Stores the setting and sends the amount refresh to every receiver in the world.
  void Changed(bool on);

 protected:
  /// Sets the switch from the store without storing anything, then listens to it.
  void OnFirstRun() override;
};

}  // namespace game
