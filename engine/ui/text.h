#pragma once

#include <string>

#include "engine/core/object/enum_names.h"
#include "engine/ui/vertical_layout.h"
#include "engine/ui/visual.h"

namespace engine {

SCRAPLINE_ENUM(HorizontalAlign, "Left", "Center", "Right")
SCRAPLINE_ENUM(VerticalAlign, "Top", "Middle", "Bottom")

/// A text label. Size is in canvas units; `<color=#RRGGBB>` markup colours parts of it
/// when `richText` is on. The label does not take the pointer unless asked to.
class Text : public Visual {
  SCRAPLINE_COMPONENT(Text)

 public:
  Text() { raycastTarget = false; }

  /// The sizes scene data may give, in canvas units.
  static constexpr int MAX_FONT_SIZE = 400;

  std::string text;
  std::int32_t fontSize = 40;
  HorizontalAlign horizontalAlignment = HorizontalAlign::Center;
  VerticalAlign verticalAlignment = VerticalAlign::Middle;
  bool wrap = true;
  float lineSpacing = 1.0f;
  bool richText = true;
  /// Set a text too large for the box smaller, down to `minFontSize`, instead of letting it
  /// run out of the box (balances, prices).
  bool shrinkToFit = false;
  std::int32_t minFontSize = 12;

  void DeclareFields(FieldList& f) override;

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
};

}  // namespace engine
