#pragma once

#include "engine/core/object/color.h"
#include "engine/core/object/component.h"

namespace engine {

class UiRect;

/// Something drawn on a canvas: an image or a text. With `raycastTarget` it takes the
/// pointer (and hides what lies under it from the pointer).
class Visual : public Component {
 public:
  Color color;
  bool raycastTarget = true;

  void DeclareFields(FieldList& f) override;

  /// The element's UiRect (on the same entity), or nullptr.
  UiRect* Rect() const;
  /// Colour to draw with: `color` times the tint a control puts on it (grey, pressed).
  Color DrawColor() const;
  void SetControlTint(const Color& tint) { controlTint_ = tint; }

 private:
  Color controlTint_{1, 1, 1, 1};
};

}  // namespace engine
