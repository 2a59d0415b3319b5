/*
 * Writes the result text and both amounts before switching the popup on, so it does not appear
 * with an earlier battle's values; a label left unset is skipped and the others are still written.
 */
#include "game/ui/main_popups.h"

#include "game/core/format.h"
#include "game/ui/optional_ui.h"

namespace game {

void BossResultPopup::Show(const std::string& result, int32_t gem, int32_t coin) {
  SetLabel(p_.resultText, result);
  SetLabel(p_.gemText, FormatNumber(static_cast<int64_t>(gem)));
  SetLabel(p_.coinText, FormatNumber(static_cast<int64_t>(coin)));
  SetShown(p_.popup, true);
}

void BossResultPopup::ShowSucceeded(int32_t gem, int32_t coin) {
  Show(p_.succeededText, gem, coin);
}

void BossResultPopup::ShowFailed() {
  Show(p_.failedText, 0, 0);
}

void BossResultPopup::Hide() {
  SetShown(p_.popup, false);
}

}  // namespace game
