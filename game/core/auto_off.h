#pragma once

#include "engine/core/object/component.h"

namespace game {

/// Deactivates its own object `timeToLive` game seconds after each activation. Every
/// activation lasts its full time: a deactivation still pending from an earlier activation is
/// cancelled when the object is deactivated.
class AutoOff : public engine::Component {
  SCRAPLINE_COMPONENT(AutoOff)

 public:
  float timeToLive = 0.0f;  ///< seconds, editor-set

  void DeclareFields(engine::FieldList& f) override;

  /// Deactivates the component's own object.
  void Disable();

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace game
