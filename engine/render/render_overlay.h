#pragma once

#include <glm/vec2.hpp>

namespace engine {

class World;

/// A pass drawn over the finished 3D picture of a frame (the UI), after every camera and
/// before the frame is shown or captured. Registered with the RenderSystem, which calls it
/// only while it has a renderer, with the renderer's GL context current.
class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  /// Draws on the whole framebuffer of `framebufferSize` pixels. GL state is the pass's own
  /// to set: the viewport, depth test, blending and scissor are left as the cameras left them.
  virtual void DrawOverlay(World& world, glm::ivec2 framebufferSize) = 0;
  /// The renderer is about to change or go away (and with it the GL context): free every GL
  /// object now; DrawOverlay makes them again if it is called later.
  virtual void ReleaseGpu() {}
  /// Draw calls the last DrawOverlay made, for the frame statistics.
  virtual int LastDrawCalls() const { return 0; }
};

}  // namespace engine
