#pragma once

#include <string>
#include <vector>

#include "engine/core/object/ref.h"
#include "engine/ui/text.h"
#include "game/core/warning.h"

namespace game {

/// A screen's warning line: the text of a refused purchase, from scene data (one text per
/// `Warning` value, in value order; a value without a text shows the empty text).
class WarningLine {
 public:
  WarningLine(const engine::Ref<engine::Text>& line, const std::vector<std::string>& texts)
      : line_(line), texts_(texts) {}

  /// Shows the text of `warning`. A line already shown is hidden first, which restarts
  /// whatever hides it after a while.
  void Show(Warning warning);

 private:
  const engine::Ref<engine::Text>& line_;
  const std::vector<std::string>& texts_;
};

}  // namespace game
