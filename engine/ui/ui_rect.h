#pragma once

#include "engine/core/object/component.h"
#include "engine/ui/rect_layout.h"

namespace engine {

class Canvas;

/// Places a UI element inside its parent's rectangle (see RectLayout). The rectangle is in
/// the units of its canvas; a canvas root covers the whole canvas. A parent with a
/// ColumnLayout places its children itself.
class UiRect : public Component {
  SCRAPLINE_COMPONENT(UiRect)

 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  void DeclareFields(FieldList& f) override;

  RectLayout Layout() const;
  void SetLayout(const RectLayout& layout);

  /// The rectangle in canvas units, worked out from the parents each time it is asked.
  Rect CanvasRect() const;
  /// The rectangle in screen pixels (screen-space canvases).
  Rect ScreenRect() const;
  /// The canvas this element belongs to: the nearest one up the hierarchy, or nullptr.
  Canvas* GetCanvas() const;
  /// The UiRect of the parent entity, or nullptr at a root.
  UiRect* ParentRect() const;

 private:
  /// The laid-out rectangle moved by the entity's local position (canvas units) and scaled
  /// about the pivot by its local scale, so animation clips can move UI elements.
  Rect ApplyTransformOffset(const Rect& rect) const;
};

}  // namespace engine
