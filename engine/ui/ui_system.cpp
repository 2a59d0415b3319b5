/*
 * Lists the visible UI elements in drawing order and routes pointer input to them by walking that
 * same list backwards, so what is drawn on top is hit first. Each frame OnInput updates the screen
 * size and game area, then hands one pointer sample to ProcessPointer. The pressed control, the
 * scroll view under the finger and the drag state persist between samples, so a press, drag and
 * release must arrive in order. AimAt and ClickAtCentre serve simulated clicks and use the same
 * hit testing and routing.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/control.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/visual.h"

namespace engine {
namespace {

// Rectangles that don't meet give an empty one, never a negative size: for x ranges 0..10 and
// 20..30, lo is 20 and hi is raised from 10 to 20, so the width is 0.
Rect Intersect(const Rect& a, const Rect& b) {
  const glm::vec2 lo = glm::max(a.Min(), b.Min());
  const glm::vec2 hi = glm::max(lo, glm::min(a.Max(), b.Max()));
  return Rect::FromMinMax(lo, hi);
}

// Parents are added before their children, so children draw on top. An inactive entity hides its
// whole subtree. `clip` and `clipped` are passed by value, so a scroll view's clipping reaches its
// descendants but not its siblings.
void Collect(Entity& entity, const CanvasScale& scale, Rect clip, bool clipped,
             std::vector<UiElement>& out) {
  if (!entity.IsActive()) {
    return;
  }
  if (const UiRect* rect = entity.GetComponent<UiRect>()) {
    const Rect screen = scale.ToScreen(rect->CanvasRect());
    // Walked in place: this runs for every UI element every frame.
    for (const auto& c : entity.Components()) {
      auto* g = dynamic_cast<Visual*>(c.get());
      if (g && !g->IsDestroyed() && g->IsEnabled()) {
        out.push_back({g, screen, clip, clipped, scale.scale});
      }
    }
    // Done after the entity's own visuals are added, so a scroll view clips its children and not
    // its own background. Nested views clip to the overlap of both.
    if (const auto* view = entity.GetComponent<ScrollView>(); view && view->IsEnabled()) {
      clip = clipped ? Intersect(clip, screen) : screen;
      clipped = true;
    }
  }
  for (Entity* child : entity.GetTransform().Children()) {
    Collect(*child, scale, clip, clipped, out);
  }
}

// The first component of type T on `entity` or its parents that is active and enabled.
template <class T>
T* FirstUp(Entity* entity) {
  // The search starts at the entity itself, so the nearest match wins. The cast also matches base
  // classes of a component.
  for (Entity* e = entity; e; e = e->GetTransform().Parent()) {
    for (const auto& c : e->Components()) {
      if (c->IsDestroyed() || !c->IsActiveAndEnabled()) {
        continue;
      }
      if (T* typed = dynamic_cast<T*>(c.get())) {
        return typed;
      }
    }
  }
  return nullptr;
}

}  // namespace

// A canvas below another canvas is not a root, whatever its mode: its elements are collected in
// the walk from the outer canvas, and counting it again would add them twice.
bool IsRootCanvas(const Canvas& canvas, CanvasMode mode) {
  if (!canvas.IsEnabled() || canvas.mode != mode) {
    return false;
  }
  const Entity* parent = canvas.GetEntity().GetTransform().Parent();
  return !(parent && parent->GetComponentInAncestors<Canvas>());
}

void CollectCanvasElements(Canvas& canvas, const CanvasScale& scale, std::vector<UiElement>& out) {
  Collect(canvas.GetEntity(), scale, {}, false, out);
}

UiSystem::UiSystem(const Pointer* pointer) : pointer_(pointer) {}

// Fixes the screen by hand: from here on RefreshScreen returns early and leaves these values
// alone.
void UiSystem::SetScreen(glm::vec2 size, const Rect& area) {
  followsScreen_ = false;
  screenSize_ = size;
  gameArea_ = area;
}

void UiSystem::SetScreen(glm::vec2 size) {
  SetScreen(size, FitAspect(size, UI_REFERENCE_RESOLUTION.x / UI_REFERENCE_RESOLUTION.y));
}

void UiSystem::RefreshScreen(World& world) {
  if (!followsScreen_) {
    return;
  }
  // Looked up, never added: systems must not be added while the frame walks them.
  if (const InputSystem* input = world.GetSystem<InputSystem>()) {
    screenSize_ = glm::vec2(input->ScreenSize());
  }
  if (const Camera* camera = Camera::Primary(world)) {
    const glm::vec4 r = camera->GetViewport().PixelRect(screenSize_);
    gameArea_ = {r.x, r.y, r.z, r.w};
  } else {
    gameArea_ = FitAspect(screenSize_, UI_REFERENCE_RESOLUTION.x / UI_REFERENCE_RESOLUTION.y);
  }
}

std::vector<UiElement> UiSystem::CollectElements(World& world) const {
  std::vector<UiElement> out;
  CollectElements(world, out);
  return out;
}

void UiSystem::CollectElements(World& world, std::vector<UiElement>& out) const {
  out.clear();
  std::vector<Canvas*> canvases;
  for (Canvas* c : world.FindComponents<Canvas>()) {
    if (IsRootCanvas(*c, CanvasMode::ScreenSpace)) {
      canvases.push_back(c);
    }
  }
  // Higher sortingOrder comes later and so draws on top. The stable sort keeps canvases of equal
  // order in the order the world returned them, so they don't swap between frames.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  for (Canvas* c : canvases) {
    Collect(c->GetEntity(), c->Scale(), {}, false, out);
  }
}

// Returns the hits topmost first: elements drawn as A, B, C are tested as C, B, A. Callers rely on
// front() being the one that takes the pointer.
std::vector<Visual*> UiSystem::VisualsAt(World& world, glm::vec2 point) const {
  std::vector<Visual*> hits;
  const std::vector<UiElement> elements = CollectElements(world);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->visual->raycastTarget) {
      continue;
    }
    // Content scrolled out of its view still has a screen rectangle, but must not take presses
    // outside the visible part.
    if (it->clipped && !it->clip.Contains(point)) {
      continue;
    }
    if (it->screenRect.Contains(point)) {
      hits.push_back(it->visual);
    }
  }
  return hits;
}

bool UiSystem::IsPointerOverUI(World& world) const {
  return IsPointOverUI(world, lastPosition_);
}

void UiSystem::OnInput(World& world) {
  RefreshScreen(world);
  if (!pointer_) {
    return;
  }
  ProcessPointer(world,
                 {pointer_->Position(), pointer_->IsDown(), pointer_->IsHeld(), pointer_->IsUp()});
}

// Kept whole: press, hold, drag and release of one pointer sample, in order.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void UiSystem::ProcessPointer(World& world, const PointerSample& p) {
  lastPosition_ = p.position;
  const PointerEventData event{p.position};

  if (p.down) {
    pressed_.Reset();
    scrolling_.Reset();
    dragging_ = false;
    pressStart_ = previousPosition_ = p.position;
    const std::vector<Visual*> hits = VisualsAt(world, p.position);
    // Only the topmost visual and its parents can react; anything covered by it gets nothing.
    if (!hits.empty()) {
      Entity* top = &hits.front()->GetEntity();
      Control* control = FirstUp<Control>(top);
      // A control that is not interactable takes the press and does nothing with it: neither
      // it nor anything around it reacts.
      if (!control || control->IsInteractable()) {
        if (auto* handler = FirstUp<PointerDownHandler>(top)) {
          handler->OnPointerDown(event);
        }
      }
      if (control && control->IsInteractable()) {
        pressed_.Reset(control);
        control->OnPress(event);
      } else if (control && control->IsActiveAndEnabled()) {
        control->refusedPress.Invoke();
      }
      // A control that allows it can be pressed while the list around it is also armed; the drag
      // threshold below decides which of them gets the gesture.
      if (!control || control->LetsScrollTakeOver()) {
        scrolling_.Reset(FirstUp<ScrollView>(top));
      }
    }
  }

  Control* control = pressed_.Get();
  // The control is dropped without an OnRelease call, so the hold cannot end in a click.
  if (control && !control->IsInteractable()) {  // hidden or disabled while held
    pressed_.Reset();
    control = nullptr;
  }
  // The sample that starts a press never drags, even when it also carries the release.
  if ((p.held || p.up) && !p.down) {
    if (ScrollView* view = scrolling_.Get(); view && view->IsActiveAndEnabled()) {
      if (!dragging_ && glm::length(p.position - pressStart_) > DRAG_THRESHOLD) {
        dragging_ = true;
        previousPosition_ = pressStart_;  // the list follows the finger from where it went down
        if (control) {                    // the drag belongs to the list now: no click
          control->OnRelease(event, false);
          pressed_.Reset();
          control = nullptr;
        }
      }
      if (dragging_) {
        const Canvas* canvas = view->GetEntity().GetComponentInAncestors<Canvas>();
        const float scale = canvas ? canvas->Scale().scale : 1.0f;
        // Pointer movement is in pixels and scrolling in canvas units: 12 pixels up at scale 2
        // scrolls by 6. On the sample that crosses the threshold this covers the whole distance
        // from the press.
        view->ScrollBy((p.position.y - previousPosition_.y) / scale);
      }
    }
    if (control) {
      control->OnDragWhilePressed(event);
    }
  }
  previousPosition_ = p.position;

  if (p.up) {
    if (control) {
      const std::vector<Visual*> hits = VisualsAt(world, p.position);
      // Compares the controls, not the visuals, so releasing over a label inside a button still
      // counts as inside. A release over something covering the control does not.
      const bool inside = !hits.empty() && FirstUp<Control>(&hits.front()->GetEntity()) == control;
      // Cleared before the callback runs, so code started by the click sees no control as pressed.
      pressed_.Reset();
      control->OnRelease(event, inside);
    }
    pressed_.Reset();
    scrolling_.Reset();
    dragging_ = false;
  }
}

// Uses the stored screen size, so RefreshScreen should run first. On failure `error` holds a
// phrase such as "is hidden", which the caller puts after the element's name. An element with no
// control on it or above it is accepted.
bool UiSystem::AimAt(Entity& entity, glm::vec2& centre, std::string& error) const {
  const UiRect* rect = entity.GetComponent<UiRect>();
  const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  if (!rect || !canvas) {
    error = "is not a UI element";
    return false;
  }
  if (canvas->mode == CanvasMode::WorldSpace) {
    error = "is on a world-space canvas, which takes no pointer";
    return false;
  }
  if (!entity.IsActive() || !canvas->IsEnabled()) {
    error = "is hidden";
    return false;
  }
  // A control on the element itself counts even when switched off; above it, the one the
  // routing would find.
  const Control* own = entity.GetComponent<Control>();
  const Control* control = own ? own : FirstUp<Control>(&entity);
  if (control && !control->IsInteractable()) {
    error = "is not interactable";
    return false;
  }
  centre = rect->ScreenRect().Center();
  if (!Rect{0, 0, screenSize_.x, screenSize_.y}.Contains(centre)) {
    error = "is off the screen";
    return false;
  }
  return true;
}

Entity* UiSystem::TopmostAt(World& world, glm::vec2 point) const {
  const std::vector<Visual*> hits = VisualsAt(world, point);
  return hits.empty() ? nullptr : &hits.front()->GetEntity();
}

bool UiSystem::ClickAtCentre(World& world, Entity& entity, std::string& error) {
  RefreshScreen(world);
  glm::vec2 centre;
  if (!AimAt(entity, centre, error)) {
    error = "\"" + entity.Name() + "\" " + error;
    return false;
  }
  Entity* top = TopmostAt(world, centre);
  bool reaches = false;
  // The topmost hit may be a child of the entity, such as a button's label, so the parents are
  // searched too.
  for (Entity* e = top; e; e = e->GetTransform().Parent()) {
    if (e == &entity) {
      reaches = true;
    }
  }
  if (!reaches) {
    error = "\"" + entity.Name() + "\" cannot be reached: " +
            (top ? "\"" + top->Name() + "\" covers it"
                 : std::string("nothing under its centre takes the pointer"));
    return false;
  }
  // Press and release go in one sample: the down part stores the control, the drag part is
  // skipped, and the up part releases it at the same point.
  ProcessPointer(world, {centre, true, false, true});
  return true;
}

}  // namespace engine
