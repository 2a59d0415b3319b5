#pragma once

#include "engine/core/object/component.h"
#include "engine/ui/rect.h"
#include "engine/ui/vertical_layout.h"

namespace engine {

class UiRect;

/// Places the active children (with a UiRect) of its entity in a column from the
/// top, each as high as its sizeDelta.y. With `fitContentHeight` the entity's own height
/// becomes what the column needs (scroll view content).
class ColumnLayout : public Component {
  SCRAPLINE_COMPONENT(ColumnLayout)

 public:
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  float spacing = 0;
  bool controlChildWidth = true;
  HorizontalAlign childAlignment = HorizontalAlign::Left;
  bool fitContentHeight = false;

  void DeclareFields(FieldList& f) override;

  VerticalLayoutSettings Settings() const;
  /// The rectangle of `child` (one of its children) inside `ownRect`, in canvas units.
  Rect ChildRect(const UiRect& child, const Rect& ownRect) const;
  /// Height the column needs.
  float ContentHeight() const;

 private:
  std::vector<const UiRect*> LaidOutChildren() const;
};

}  // namespace engine
