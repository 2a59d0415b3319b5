#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/object/entity.h"
#include "engine/core/object/ref.h"
#include "engine/ui/text.h"

namespace game {

/// Fills a popup through its handler's Show, then shows it; an unset popup is skipped.
template <class Handler, class... Args>
void FillAndShow(const engine::Ref<Handler>& popup, Args&&... args) {
  if (Handler* handler = popup.Get()) {
    handler->Show(std::forward<Args>(args)...);
    handler->GetEntity().SetActive(true);
  }
}

/// The boss result popup: whether the boss was beaten (texts from scene data) and the gems
/// and coins won.
class BossResultPopup {
 public:
  struct Parts {
    const engine::Ref<engine::Entity>& popup;
    const engine::Ref<engine::Text>& resultText;
    const engine::Ref<engine::Text>& gemText;
    const engine::Ref<engine::Text>& coinText;
    const std::string& succeededText;
    const std::string& failedText;
  };

  explicit BossResultPopup(const Parts& parts) : p_(parts) {}

  void ShowSucceeded(int32_t gem, int32_t coin);
  /// Nothing won: both amounts read 0.
  void ShowFailed();
  void Hide();

 private:
  void Show(const std::string& result, int32_t gem, int32_t coin);

  Parts p_;
};

}  // namespace game
