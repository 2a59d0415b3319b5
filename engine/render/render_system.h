#pragma once

#include <string>
#include <vector>

#include "engine/core/scene/system.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_overlay.h"

namespace engine {

class GlRenderer;

/// Draws the world each frame: gathers mesh renderers, lines, trails and particles, draws
/// every enabled camera in depth order, then the registered overlays (the UI) in the order
/// they were added. Without a renderer (headless) it draws nothing and makes no GL call;
/// every component still works.
class RenderSystem : public System {
 public:
  /// The renderer must outlive its use here; pass null before destroying it. Overlays are
  /// told to free their GL objects whenever the renderer changes.
  void SetRenderer(GlRenderer* renderer);
  GlRenderer* Renderer() const { return renderer_; }
  /// Framebuffer size in pixels for the next frames.
  void SetFramebufferSize(glm::ivec2 size) { framebufferSize_ = size; }
  glm::ivec2 FramebufferSize() const { return framebufferSize_; }

  /// Draws `overlay` after the cameras each frame; it must stay alive until removed (or until
  /// this system is gone). Adding it twice has no effect.
  void AddOverlay(RenderOverlay* overlay);
  void RemoveOverlay(RenderOverlay* overlay);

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
  std::vector<RenderOverlay*> overlays_;
};

}  // namespace engine
