#pragma once

#include <memory>
#include <vector>

#include "engine/core/scene/system.h"
#include "engine/render/render_overlay.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class GlyphSource;
class UiPainter;
class UiRenderer;
class UiSystem;
struct UiElement;

/// The UI pass: after the render system has drawn the 3D cameras, it draws the world-space
/// canvases the main camera sees (farthest first), then the screen canvases (by sorting
/// order) over the whole framebuffer. It registers itself with the render system (see
/// AddUi); headless, nothing calls it and it makes no GL call and opens no font.
class UiDrawSystem : public System, public RenderOverlay {
 public:
  /// `glyphs` draws the texts; when null, a Nanum font is looked up with fontconfig on the
  /// first frame drawn (a clear error is logged if there is none, and texts are skipped).
  explicit UiDrawSystem(std::unique_ptr<GlyphSource> glyphs = nullptr);
  ~UiDrawSystem() override;

  /// Fills `out` with the frame's UI for a screen of `screenSize` pixels (no GL): world
  /// canvases through the main camera, then the screen canvases of the world's UiSystem.
  void BuildFrame(World& world, glm::vec2 screenSize, UiDrawList& out);

  void DrawOverlay(World& world, glm::ivec2 framebufferSize) override;
  void ReleaseGpu() override;

  /// Draw calls of the last UI pass.
  int LastDrawCalls() const override { return drawCalls_; }
  /// Whether texts can be drawn (a font was given or found).
  bool HasFont();

 private:
  UiPainter& Painter();

  std::unique_ptr<GlyphSource> glyphs_;
  bool fontLookedUp_ = false;
  std::unique_ptr<UiPainter> painter_;
  std::unique_ptr<UiRenderer> renderer_;
  bool rendererFailed_ = false;
  bool warnedNoUiSystem_ = false;
  UiDrawList frame_;
  std::vector<UiElement> elements_;  // kept between frames so its storage is reused
  int drawCalls_ = 0;
};

/// Adds the UI to a world, each part once: the input system (first, so the UI reads this
/// frame's pointer), the UI event system reading its pointer, the render system, and the
/// UI pass drawn after the 3D cameras (with `glyphs` for its texts; null finds a font when
/// first drawn). Add physics or other input-phase systems before or after as they need;
/// returns the UI event system.
UiSystem* AddUi(World& world, std::unique_ptr<GlyphSource> glyphs = nullptr);

}  // namespace engine
