#pragma once

#include <string>

#include "engine/render/draw_list.h"
#include "engine/scene/system.h"

namespace engine {

class GlRenderer;

/// Draws the world each frame: gathers mesh renderers, lines, trails and particles, then
/// draws every enabled camera in depth order. Without a renderer (headless) it draws
/// nothing and makes no GL call; every component still works.
class RenderSystem : public System {
 public:
  /// The renderer must outlive its use here; pass null before destroying it.
  void SetRenderer(GlRenderer* renderer) { renderer_ = renderer; }
  GlRenderer* Renderer() const { return renderer_; }
  /// Framebuffer size in pixels for the next frames.
  void SetFramebufferSize(glm::ivec2 size) { framebufferSize_ = size; }

  void OnDraw(World& world) override;

  /// Fills `list` with everything visible this frame (no GL; used by OnDraw and tests).
  static void Gather(World& world, DrawList& list);
  /// Enabled cameras of active entities, lowest depth first (creation order between equals).
  static std::vector<class Camera*> CamerasInDrawOrder(World& world);

  /// What the last drawn frame cost.
  const DrawStats& LastStats() const { return stats_; }

 private:
  GlRenderer* renderer_ = nullptr;
  glm::ivec2 framebufferSize_{540, 960};
  DrawList list_;
  DrawStats stats_;
};

}  // namespace engine
