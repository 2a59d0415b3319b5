#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/glyph_atlas.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class UiSystem;
class World;
struct UiElement;

/// Turns the screen canvases of a world into one UiDrawList each frame: images as
/// triangles, texts through the shared glyph atlas (rasterised at their on-screen size).
class UiPainter {
 public:
  /// `glyphs` may be null: texts are then skipped (no font installed); it must outlive this.
  explicit UiPainter(GlyphSource* glyphs);

  /// Clears `out` and adds every screen canvas.
  void Build(World& world, const UiSystem& ui, UiDrawList& out);
  /// Appends elements (in drawing order) to `out`.
  void AddElements(const std::vector<UiElement>& elements, UiDrawList& out);

  /// nullptr without a glyph source.
  GlyphAtlas* Atlas() { return atlas_.get(); }

 private:
  std::unique_ptr<GlyphAtlas> atlas_;
};

/// Draws a UiDrawList with OpenGL 3.3 over what is already in the framebuffer (the UI pass
/// after the 3D cameras). Needs the window's GL context current for its whole life.
class UiRenderer {
 public:
  /// nullptr with `error` filled when the shaders do not build.
  static std::unique_ptr<UiRenderer> Create(std::string& error);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws the list on a framebuffer of `framebufferSize` pixels; uploads the atlas when its
  /// version changed. `atlas` may be null when the list has no text.
  void Draw(const UiDrawList& list, const GlyphAtlas* atlas, glm::ivec2 framebufferSize);
  int LastDrawCalls() const { return drawCalls_; }

 private:
  struct Impl;
  explicit UiRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  int drawCalls_ = 0;
};

}  // namespace engine
