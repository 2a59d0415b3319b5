#include "engine/ui/screen_anchor.h"

#include <glm/common.hpp>

#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void ScreenAnchor::DeclareFields(FieldList& f) {
  f.Field("target", target);
  f.Field("targetTag", targetTag);
  f.Field("worldOffset", worldOffset);
  f.Field("bounds", bounds);
}

Entity* ScreenAnchor::Followed() {
  if (Entity* followed = target.Get()) {
    return followed;
  }
  if (targetTag.empty()) {
    return nullptr;
  }
  // Kept while it stays active and tagged, so the marker does not search every frame (nor
  // jump to an older object that comes back).
  Entity* found = found_.Get();
  if (!found || !found->IsActive() || found->IsDestroyed() || !found->HasTag(targetTag)) {
    found = GetWorld().FindFirstWithTag(targetTag);
    found_ = found;
  }
  return found;
}

void ScreenAnchor::Follow() {
  Entity* followed = Followed();
  auto* rect = GetEntity().GetComponent<UiRect>();
  Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  Camera* camera = Camera::Primary(GetWorld());
  if (!followed || !canvas || canvas->mode != CanvasMode::ScreenSpace || !camera) {
    return;
  }
  const glm::vec3 screen =
      camera->WorldToScreenPoint(followed->GetTransform().Position() + worldOffset);
  if (screen.z <= 0.0f) {
    return;
  }
  // Screen pixels and canvas units both count from the bottom left, so the canvas point
  // under the followed object is a plain rescale; the element moves by the pivot's miss.
  const glm::vec2 seen = canvas->Scale().ToCanvas({screen.x, screen.y});
  // Where it was put for this very point (within the same bounds) last frame, and not moved
  // since: nothing to do.
  const Entity* limit = bounds.Get();
  if (placed_ && seen == placedFor_ && limit == placedWithin_ &&
      rect->anchoredPosition == placedAt_) {
    return;
  }
  glm::vec2 goal = seen;
  if (const auto* limitRect = limit ? limit->GetComponent<UiRect>() : nullptr) {
    const Rect area = limitRect->CanvasRect();
    goal = glm::clamp(goal, area.Min(), area.Max());
  }
  const Rect area = rect->CanvasRect();
  const glm::vec2 pivotNow = area.Min() + rect->pivot * area.Size();
  rect->anchoredPosition += goal - pivotNow;
  placed_ = true;
  placedFor_ = seen;
  placedWithin_ = limit;
  placedAt_ = rect->anchoredPosition;
}

}  // namespace engine
