#include "engine/ui/world_canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// World points to screen pixels for one camera, with the matrices worked out once.
class Projector {
 public:
  Projector(const CameraPose& pose, const CameraProjection& projection, glm::vec2 screen)
      : rect_(projection.viewport.PixelRect(screen)),
        view_(ViewMatrix(pose)),
        proj_(ProjectionMatrix(projection, ViewportAspect(projection, screen))) {}

  /// Screen pixels in x and y, distance in front of the camera in z.
  glm::vec3 operator()(const glm::vec3& world) const {
    const glm::vec4 v = view_ * glm::vec4(world, 1.0f);
    const glm::vec4 clip = proj_ * v;
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    return {rect_.x + (clip.x / w + 1.0f) * 0.5f * rect_.z,
            rect_.y + (clip.y / w + 1.0f) * 0.5f * rect_.w, v.z};
  }

 private:
  glm::vec4 rect_;
  glm::mat4 view_, proj_;
};

// Text is rasterised at (font size × scale) pixels. A canvas moving in depth changes its
// scale every frame; rounding it to quarter octaves keeps the glyph atlas from filling with
// a new size per frame, and the quads are then stretched to the exact size.
float QuantiseScale(float scale) {
  const float steps = std::round(std::log2(scale) * 4.0f) / 4.0f;
  return std::clamp(std::exp2(steps), 1.0f / 64.0f, 16.0f);
}

struct Seen {
  Canvas* canvas;
  WorldCanvasPlacement placement;
  float depth;
  float scale;  // screen pixels per canvas unit, quantised
};

}  // namespace

WorldCanvasPlacement PlaceWorldCanvas(const Canvas& canvas, const CameraPose& camera) {
  const Transform& t = canvas.GetEntity().GetTransform();
  const glm::quat rotation = canvas.faceCamera ? camera.rotation : t.Rotation();
  const glm::vec3 lossy = t.WorldScale();
  WorldCanvasPlacement p;
  p.size = canvas.CanvasRect().Size();
  p.axisX = rotation * glm::vec3(1, 0, 0) * (canvas.worldUnitsPerUnit * lossy.x);
  p.axisY = rotation * glm::vec3(0, 1, 0) * (canvas.worldUnitsPerUnit * lossy.y);
  const UiRect* rect = canvas.GetEntity().GetComponent<UiRect>();
  const glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f);
  p.origin = t.Position() - p.axisX * (p.size.x * pivot.x) - p.axisY * (p.size.y * pivot.y);
  return p;
}

// Kept whole: one pass over the world's canvases with their culling tests.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void AddWorldCanvases(World& world, UiPainter& painter, const CameraPose& pose,
                      const CameraProjection& projection, glm::vec2 screenSize, UiDrawList& out) {
  const Projector project(pose, projection, screenSize);
  // The camera's picture: labels near its edge must not spill onto the bars around it.
  const glm::vec4 view = projection.viewport.PixelRect(screenSize);
  const Rect picture{view.x, view.y, view.z, view.w};
  std::vector<Seen> seen;
  for (Canvas* canvas : world.FindComponents<Canvas>()) {
    if (!IsRootCanvas(*canvas, CanvasMode::WorldSpace)) {
      continue;
    }
    const WorldCanvasPlacement p = PlaceWorldCanvas(*canvas, pose);
    if (!(p.size.x > 0.0f) || !(p.size.y > 0.0f)) {
      continue;
    }
    glm::vec2 lo(1e30f), hi(-1e30f);
    bool behind = false;
    glm::vec3 corners[4];
    int i = 0;
    for (glm::vec2 c : {glm::vec2(0, 0), glm::vec2(p.size.x, 0), glm::vec2(0, p.size.y), p.size}) {
      corners[i] = project(p.WorldPoint(c));
      behind = behind || corners[i].z < projection.nearClip;
      lo = glm::min(lo, glm::vec2(corners[i]));
      hi = glm::max(hi, glm::vec2(corners[i]));
      ++i;
    }
    if (behind || hi.x < picture.x || hi.y < picture.y || lo.x > picture.Max().x ||
        lo.y > picture.Max().y) {
      continue;
    }
    const float across = glm::length(glm::vec2(corners[1] - corners[0])) / p.size.x;
    const float up = glm::length(glm::vec2(corners[2] - corners[0])) / p.size.y;
    const float scale = std::max(across, up);
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
      continue;
    }
    const float depth = project(canvas->GetTransform().Position()).z;
    seen.push_back({canvas, p, depth, QuantiseScale(scale)});
  }
  std::stable_sort(seen.begin(), seen.end(),
                   [](const Seen& a, const Seen& b) { return a.depth > b.depth; });

  UiDrawList flat;
  std::vector<UiElement> elements;
  for (const Seen& s : seen) {
    // Painted flat, in pixels of the quantised scale from the canvas's lower left corner,
    // then every vertex is carried into the scene and onto the screen.
    CanvasScale cs;
    cs.area = {0, 0, s.placement.size.x * s.scale, s.placement.size.y * s.scale};
    cs.scale = s.scale;
    cs.canvasSize = s.placement.size;
    elements.clear();
    CollectCanvasElements(*s.canvas, cs, elements);
    flat.Clear();
    painter.AddElements(elements, flat);
    auto toScreen = [&](glm::vec2 flatPoint) {
      return glm::vec2(project(s.placement.WorldPoint(flatPoint / s.scale)));
    };
    for (const UiBatch& b : flat.batches) {
      if (b.vertexCount == 0) {
        continue;
      }
      Rect clip = picture;
      if (b.clipped) {
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (glm::vec2 c : {b.clip.Min(), b.clip.Max(), glm::vec2(b.clip.x, b.clip.Max().y),
                            glm::vec2(b.clip.Max().x, b.clip.y)}) {
          lo = glm::min(lo, toScreen(c));
          hi = glm::max(hi, toScreen(c));
        }
        lo = glm::max(lo, picture.Min());
        hi = glm::max(lo, glm::min(hi, picture.Max()));
        clip = Rect::FromMinMax(lo, hi);
      }
      out.SetClip(true, clip);
      for (std::size_t v = b.firstVertex; v < b.firstVertex + b.vertexCount; ++v) {
        UiVertex vertex = flat.vertices[v];
        vertex.position = toScreen(vertex.position);
        out.vertices.push_back(vertex);
      }
      out.batches.back().vertexCount += b.vertexCount;
    }
  }
}

}  // namespace engine
