#pragma once

#include <string>

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/ui/text.h"

namespace game {

/// A label on the speed-up button, beside its own cooldown: while the metal speed-up runs it
/// shows the speed-up's time left ("{0:D2}:{1:D2}", minutes and seconds); otherwise it is
/// hidden.
class BoostTimeLabel : public engine::Component {
  SCRAPLINE_COMPONENT(BoostTimeLabel)

 public:
  // Editor-set.
  engine::Ref<engine::Text> label;
  std::string format;  ///< {0} minutes, {1} seconds left

  void DeclareFields(engine::FieldList& f) override;

 protected:
  void OnFrame() override;
};

}  // namespace game
