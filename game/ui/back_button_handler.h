#pragma once

#include <string>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"

namespace game {

/// The back key (Escape, or a phone's back button) closes the topmost popup or menu: the one
/// opened last of those still shown, each through its own close operation. With nothing
/// open during a battle it pauses the battle (the pause overlay is then the topmost and the
/// next press resumes it); outside a battle it runs the fallback action, if any.
class BackButtonHandler : public engine::Component {
  SCRAPLINE_COMPONENT(BackButtonHandler)

 public:
  // Editor-set, three lists of the same length.
  /// The popups and menus the key closes.
  std::vector<engine::Ref<engine::Entity>> popups;
  /// For each, the receiver of its close action and the action ("HideShopMenu"); with no
  /// receiver or action the popup is simply hidden.
  std::vector<engine::Ref<engine::Component>> closeTargets;
  std::vector<std::string> closeActions;
  /// What the key does when nothing is open and no battle runs (the metal screen goes back
  /// to the main screen); none when unset.
  engine::Ref<engine::Component> fallbackTarget;
  std::string fallbackAction;

  void DeclareFields(engine::FieldList& f) override;

  /// What a press of the back key does now; false when there was nothing to do.
  bool Back();
  /// The popups shown, in the order they were opened (the last one is the topmost).
  const std::vector<size_t>& OpenOrder() const { return openOrder_; }

 protected:
  /// Follows which popups opened and closed since the last frame, then acts on a press.
  void OnFrame() override;

 private:
  void Follow();

  std::vector<bool> shown_;
  std::vector<size_t> openOrder_;
};

}  // namespace game
