#pragma once

#include "engine/ui/rect.h"

namespace engine {

/// The reference resolution every screen of the game is laid out for (portrait).
inline constexpr glm::vec2 UI_REFERENCE_RESOLUTION{1080.0f, 1920.0f};

/// The largest rectangle of the given aspect (width / height) centred in the screen: bars
/// left and right on a wider screen (pillarbox), above and below on a taller one (letterbox).
Rect FitAspect(glm::vec2 screenSize, float aspect);

/// How a screen canvas maps onto its area of the screen.
struct CanvasScale {
  Rect area;             ///< screen pixels covered by the canvas
  float scale = 1.0f;    ///< screen pixels per canvas unit
  glm::vec2 canvasSize;  ///< the canvas in its own units (at least the reference size)

  glm::vec2 ToScreen(glm::vec2 canvasPoint) const { return area.Min() + canvasPoint * scale; }
  glm::vec2 ToCanvas(glm::vec2 screenPoint) const { return (screenPoint - area.Min()) / scale; }
  Rect ToScreen(const Rect& r) const {
    const glm::vec2 min = ToScreen(r.Min());
    return {min.x, min.y, r.width * scale, r.height * scale};
  }
};

/// Scales a canvas laid out at `reference` onto `area` (usually the camera's picture). The
/// reference fits entirely; if the area's shape differs a little, the canvas grows in the
/// other direction, so anchored elements still reach the area's edges.
CanvasScale ScaleCanvas(const Rect& area, glm::vec2 reference = UI_REFERENCE_RESOLUTION);

}  // namespace engine
