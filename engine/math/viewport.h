#pragma once

#include <glm/glm.hpp>

namespace engine {

/// A rectangle on the screen in fractions of the screen size, origin at the bottom left:
/// (0, 0, 1, 1) is the whole screen.
struct Viewport {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;

  /// The rectangle in pixels (x, y, width, height) on a screen of `screenSize` pixels.
  glm::vec4 PixelRect(glm::vec2 screenSize) const {
    return {x * screenSize.x, y * screenSize.y, width * screenSize.x, height * screenSize.y};
  }
};

}  // namespace engine
