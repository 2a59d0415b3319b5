#pragma once

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "game/core/warning.h"

namespace game {

/// The metal screen. So far only the operations that the upgrade rows call; their bodies are
/// filled in with the screen itself.
class MetalCreateUIManager : public engine::Component {
  SCRAPLINE_COMPONENT(MetalCreateUIManager)

 public:
  /// The metal screen of the loaded metal scene; none on the main screen.
  static inline engine::Ref<MetalCreateUIManager> instance;

  void ShowWarning(Warning) {}
  void UpdateCoinText() {}
  void UpdateGemText() {}
  void UpdateMetalText() {}

 protected:
  void OnCreate() override { instance = this; }
};

}  // namespace game
