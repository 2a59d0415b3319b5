// Fields and small behaviour of the UI components.
#include <algorithm>
#include <cmath>

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/column_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

void UiRect::DeclareFields(FieldList& f) {
  f.Field("anchorMin", anchorMin);
  f.Field("anchorMax", anchorMax);
  f.Field("pivot", pivot);
  f.Field("anchoredPosition", anchoredPosition);
  f.Field("sizeDelta", sizeDelta);
}

RectLayout UiRect::Layout() const {
  return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
}

void UiRect::SetLayout(const RectLayout& l) {
  anchorMin = l.anchorMin;
  anchorMax = l.anchorMax;
  pivot = l.pivot;
  anchoredPosition = l.anchoredPosition;
  sizeDelta = l.sizeDelta;
}

// Looks at the direct parent only: null for a root entity, and also when the parent carries no
// UiRect.
UiRect* UiRect::ParentRect() const {
  Entity* parent = GetEntity().GetTransform().Parent();
  return parent ? parent->GetComponent<UiRect>() : nullptr;
}

Canvas* UiRect::GetCanvas() const {
  return GetEntity().GetComponentInAncestors<Canvas>();
}

// Resolves recursively up to an entity with a Canvas, or to one without a parent rectangle.
// Nothing is cached, so each call walks the chain again and sees current field values.
Rect UiRect::CanvasRect() const {
  if (Canvas* own = GetEntity().GetComponent<Canvas>()) {
    return own->CanvasRect();
  }
  UiRect* parent = ParentRect();
  if (!parent) {
    return Layout().Resolve({0, 0, 0, 0});
  }
  const Rect parentRect = parent->CanvasRect();
  const Entity& parentEntity = parent->GetEntity();
  // An enabled column on the parent decides the place of this element, ahead of its own anchors.
  if (auto* group = parentEntity.GetComponent<ColumnLayout>(); group && group->IsEnabled()) {
    return ApplyTransformOffset(group->ChildRect(*this, parentRect));
  }
  RectLayout layout = Layout();
  if (auto* group = GetEntity().GetComponent<ColumnLayout>();
      group && group->IsEnabled() && group->fitContentHeight) {
    // The part spanned by the anchors is subtracted because the size delta comes on top of it.
    // With content 300, parent height 200 and anchors 0 to 1, the delta is 100. Only the local
    // copy changes, not the stored sizeDelta.
    layout.sizeDelta.y = group->ContentHeight() - parentRect.height * (anchorMax.y - anchorMin.y);
  }
  return ApplyTransformOffset(layout.Resolve(parentRect));
}

Rect UiRect::ApplyTransformOffset(const Rect& rect) const {
  // Layout places the element; its transform may still move and scale it about its pivot,
  // which is how animation clips pop or nudge an element without touching its layout.
  const Transform& t = GetEntity().GetTransform();
  const glm::vec3& offset = t.LocalPosition();
  const glm::vec3& scale = t.LocalScale();
  if (offset.x == 0 && offset.y == 0 && scale.x == 1 && scale.y == 1) {
    return rect;
  }
  // The pivot point stays fixed while the size scales. For x 0, width 100, pivot 0.5 and scale 2,
  // the anchor is 50, the width 200 and the new x -50; the offset is added afterwards, unscaled.
  const glm::vec2 anchor{rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y};
  Rect out;
  out.width = rect.width * scale.x;
  out.height = rect.height * scale.y;
  out.x = anchor.x - out.width * pivot.x + offset.x;
  out.y = anchor.y - out.height * pivot.y + offset.y;
  return out;
}

Rect UiRect::ScreenRect() const {
  Canvas* canvas = GetCanvas();
  const Rect r = CanvasRect();
  // Without a canvas above it there is no scale to apply, so the rectangle comes back in canvas
  // units.
  return canvas ? canvas->Scale().ToScreen(r) : r;
}

void Canvas::DeclareFields(FieldList& f) {
  f.Field("mode", mode);
  f.Field("referenceResolution", referenceResolution);
  f.Field("sortingOrder", sortingOrder);
  f.Field("worldUnitsPerUnit", worldUnitsPerUnit);
  f.Field("faceCamera", faceCamera);
}

// Scale and CanvasRect call each other, in opposite modes: in world space the size comes from
// CanvasRect, otherwise CanvasRect takes it from here. Both mode checks must agree or the calls
// would never end.
CanvasScale Canvas::Scale() const {
  if (mode == CanvasMode::WorldSpace) {
    CanvasScale s;
    s.canvasSize = CanvasRect().Size();
    return s;
  }
  const UiSystem* ui = GetWorld().GetSystem<UiSystem>();
  // With no UiSystem in the world, the reference resolution itself serves as the screen area.
  const Rect area = ui ? ui->GameArea() : Rect{0, 0, referenceResolution.x, referenceResolution.y};
  return ScaleCanvas(area, referenceResolution);
}

Rect Canvas::CanvasRect() const {
  if (mode == CanvasMode::WorldSpace) {
    const UiRect* rect = GetEntity().GetComponent<UiRect>();
    // Reads sizeDelta directly, since UiRect::CanvasRect on this entity would call straight back
    // here. Without a UiRect the canvas is 100 by 100.
    const glm::vec2 size = rect ? rect->sizeDelta : glm::vec2(100, 100);
    return {0, 0, size.x, size.y};
  }
  const glm::vec2 size = Scale().canvasSize;
  return {0, 0, size.x, size.y};
}

void Visual::DeclareFields(FieldList& f) {
  f.Field("color", color);
  f.Field("raycastTarget", raycastTarget);
}

UiRect* Visual::Rect() const {
  return GetEntity().GetComponent<UiRect>();
}

Color Visual::DrawColor() const {
  return {color.r * controlTint_.r, color.g * controlTint_.g, color.b * controlTint_.b,
          color.a * controlTint_.a};
}

void Image::DeclareFields(FieldList& f) {
  // The override replaces the base version, so without this call color and raycastTarget would not
  // be declared for images.
  Visual::DeclareFields(f);
  f.Field("shape", shape);
  f.Field("cornerRadius", cornerRadius);
  f.Field("fillMethod", fillMethod);
  f.Field("fillAmount", fillAmount);
  f.Field("fillReversed", fillReversed);
}

void Image::SetFillAmount(float amount) {
  // std::clamp lets NaN through, hence the test first. Infinity also becomes 0, not 1.
  fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Text::DeclareFields(FieldList& f) {
  Visual::DeclareFields(f);
  f.Field("text", text);
  f.Field("fontSize", fontSize).Range(1, MAX_FONT_SIZE);
  f.Field("horizontalAlignment", horizontalAlignment);
  f.Field("verticalAlignment", verticalAlignment);
  f.Field("wrap", wrap);
  f.Field("lineSpacing", lineSpacing).Range(0, 10);
  f.Field("richText", richText);
  f.Field("shrinkToFit", shrinkToFit);
  f.Field("minFontSize", minFontSize);
}

void ColumnLayout::DeclareFields(FieldList& f) {
  f.Field("paddingLeft", paddingLeft);
  f.Field("paddingRight", paddingRight);
  f.Field("paddingTop", paddingTop);
  f.Field("paddingBottom", paddingBottom);
  f.Field("spacing", spacing);
  f.Field("controlChildWidth", controlChildWidth);
  f.Field("childAlignment", childAlignment);
  f.Field("fitContentHeight", fitContentHeight);
}

VerticalLayoutSettings ColumnLayout::Settings() const {
  VerticalLayoutSettings s;
  s.padding = {paddingLeft, paddingRight, paddingTop, paddingBottom};
  s.spacing = spacing;
  s.controlChildWidth = controlChildWidth;
  s.childAlignment = childAlignment;
  return s;
}

// Keeps the order of the transform's children. Switched-off children and those without a UiRect
// take up no slot, and since ChildRect and ContentHeight both use this list, positions and total
// height agree.
std::vector<const UiRect*> ColumnLayout::LaidOutChildren() const {
  std::vector<const UiRect*> children;
  for (Entity* child : GetEntity().GetTransform().Children()) {
    if (!child->IsSwitchedOn()) {
      continue;
    }
    if (const auto* rect = child->GetComponent<UiRect>()) {
      children.push_back(rect);
    }
  }
  return children;
}

// Lays out the whole column and picks the entry for this child, so sizes must stay parallel to
// children.
Rect ColumnLayout::ChildRect(const UiRect& child, const Rect& ownRect) const {
  const auto children = LaidOutChildren();
  std::vector<glm::vec2> sizes;
  // One past the end means the child was not found.
  std::size_t index = children.size();
  for (std::size_t i = 0; i < children.size(); ++i) {
    sizes.push_back(children[i]->sizeDelta);
    if (children[i] == &child) {
      index = i;
    }
  }
  if (index == children.size()) {
    return child.Layout().Resolve(ownRect);  // an inactive child
  }
  return LayoutVertical(ownRect, Settings(), sizes)[index];
}

// Adds up the stored sizeDelta of the children rather than their resolved rectangles, so calling
// it from UiRect::CanvasRect does not recurse.
float ColumnLayout::ContentHeight() const {
  std::vector<glm::vec2> sizes;
  for (const UiRect* c : LaidOutChildren()) {
    sizes.push_back(c->sizeDelta);
  }
  return VerticalLayoutHeight(Settings(), sizes);
}

void ScrollView::DeclareFields(FieldList& f) {
  f.Field("content", content);
}

// The scroll position has no field of its own: it is the content's anchored y, so moving the
// content by other means also scrolls the view.
float ScrollView::ScrollOffset() const {
  const UiRect* c = content.Get();
  return c ? c->anchoredPosition.y : 0.0f;
}

float ScrollView::MaxScrollOffset() const {
  const UiRect* c = content.Get();
  const UiRect* viewport = GetEntity().GetComponent<UiRect>();
  if (!c || !viewport) {
    return 0.0f;
  }
  const float contentHeight = c->CanvasRect().height;
  // Content 500 high in a viewport of 300 can scroll by 200; content that fits gives 0 instead of
  // a negative limit.
  return std::max(0.0f, contentHeight - viewport->CanvasRect().height);
}

void ScrollView::SetScrollOffset(float offset) {
  UiRect* c = content.Get();
  if (!c) {
    return;
  }
  // NaN would pass through the clamp and end up in the layout, so a non-finite offset goes back to
  // 0.
  if (!std::isfinite(offset)) {
    offset = 0.0f;
  }
  c->anchoredPosition.y = std::clamp(offset, 0.0f, MaxScrollOffset());
}

void ScrollView::ScrollBy(float canvasUnits) {
  // The setter stops at both ends: from 190 with a limit of 200, scrolling by 30 lands on 200.
  SetScrollOffset(ScrollOffset() + canvasUnits);
}

float ScrollView::VerticalNormalizedPosition() const {
  const float max = MaxScrollOffset();
  // Runs from 1 at offset 0 down to 0 at the limit, so 50 of 200 gives 0.75. When nothing can
  // scroll it is 1, which also avoids dividing by zero.
  return max <= 0.0f ? 1.0f : 1.0f - ScrollOffset() / max;
}

}  // namespace engine
