/*
 * Changes the line's text while it is switched off, then switches it on.
 */
#include "game/core/warning_line.h"

#include <cstddef>

#include "engine/core/object/entity.h"

namespace game {

void WarningLine::Show(Warning warning) {
  engine::Text* line = line_.Get();
  if (!line) {
    return;
  }
  if (line->GetEntity().IsSwitchedOn()) {
    line->GetEntity().SetActive(false);
  }
  // The index is checked against the list, so a value outside it never reads past texts_.
  const auto index = static_cast<std::size_t>(static_cast<int>(warning));
  line->SetText(static_cast<int>(warning) >= 0 && index < texts_.size() ? texts_[index]
                                                                        : std::string());
  line->GetEntity().SetActive(true);
}

}  // namespace game
