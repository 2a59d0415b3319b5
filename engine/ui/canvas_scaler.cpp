/*
 * Does the arithmetic that fits a rectangle of fixed aspect into the screen and a canvas laid out
 * at a reference size onto such an area.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>

namespace engine {

Rect FitAspect(glm::vec2 screenSize, float aspect) {
  // The negated comparisons turn NaN away as well, which a plain "<= 0" test would let through.
  if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f) || !(aspect > 0.0f)) {
    return {};
  }
  const float screenAspect = screenSize.x / screenSize.y;
  if (screenAspect > aspect) {
    const float width = screenSize.y * aspect;
    return {(screenSize.x - width) * 0.5f, 0.0f, width, screenSize.y};
  }
  const float height = screenSize.x / aspect;
  return {0.0f, (screenSize.y - height) * 0.5f, screenSize.x, height};
}

CanvasScale ScaleCanvas(const Rect& area, glm::vec2 reference) {
  CanvasScale result;
  result.area = area;
  if (!(area.width > 0.0f) || !(area.height > 0.0f) || !(reference.x > 0.0f) ||
      !(reference.y > 0.0f)) {
    result.canvasSize = reference;
    return result;
  }
  // The smaller ratio wins: a 1080 x 1920 reference on a 1080 x 2400 area gives min(1, 1.25) = 1,
  // and the canvas becomes 1080 x 2400 units.
  result.scale = std::min(area.width / reference.x, area.height / reference.y);
  result.canvasSize = area.Size() / result.scale;
  return result;
}

}  // namespace engine
