#pragma once

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/ui/ui_rect.h"

namespace engine {

/// A vertical scroll view: its own rectangle is the viewport (it clips its children), and
/// `content` (anchored to the viewport's top) moves up as the list is dragged.
class ScrollView : public Component {
  SCRAPLINE_COMPONENT(ScrollView)

 public:
  Ref<UiRect> content;

  void DeclareFields(FieldList& f) override;

  /// How far the content is scrolled up, in canvas units: 0 at the top.
  float ScrollOffset() const;
  float MaxScrollOffset() const;
  /// Moves the content up by `canvasUnits` (down when negative), kept inside the list.
  void ScrollBy(float canvasUnits);
  void SetScrollOffset(float offset);
  void ScrollToTop() { SetScrollOffset(0.0f); }
  /// 1 at the top, 0 at the bottom (1 when everything fits).
  float VerticalNormalizedPosition() const;
};

}  // namespace engine
