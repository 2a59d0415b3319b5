#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object/color.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_layout.h"

namespace engine {

/// A vertex of the UI pass, in screen pixels (origin bottom left). `textured` 1 samples the
/// glyph atlas's coverage at `uv`; 0 draws the plain colour.
struct UiVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
  float textured;
};

/// A run of triangles sharing one clipping rectangle.
struct UiBatch {
  std::size_t firstVertex = 0;
  std::size_t vertexCount = 0;
  bool clipped = false;
  Rect clip;
};

/// Every triangle of one frame's UI, in drawing order.
struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<UiBatch> batches;

  void Clear() {
    vertices.clear();
    batches.clear();
  }
  /// Starts a batch for the following triangles when the clipping changes.
  void SetClip(bool clipped, const Rect& clip);
  void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const Color& color);
  void Quad(const Rect& r, const Color& color);
};

/// Adds an image: its shape (rounded corners of `cornerRadius` pixels) tinted with
/// `color`, cut by the fill method and amount.
void AddImage(UiDrawList& list, const Rect& rect, ImageShape shape, const Color& color,
              float cornerRadius, FillMethod fill, float fillAmount, bool reversed);

/// Adds laid-out text, sampling an atlas of `atlasSize` pixels.
void AddText(UiDrawList& list, const TextLayout& layout, glm::vec2 atlasSize);

}  // namespace engine
