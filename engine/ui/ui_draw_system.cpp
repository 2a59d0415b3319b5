/*
 * Collects a world's UI into one triangle list per frame and draws it over the scene. DrawOverlay
 * makes the renderer on first use, has BuildFrame fill frame_, then draws that. World canvases are
 * added before screen elements, so the latter end up on top. AddUi connects the systems this
 * needs.
 */
#include "engine/ui/ui_draw_system.h"

#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/font_locator.h"
#include "engine/ui/glyph_source.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/world_canvas.h"

namespace engine {

// A source passed in counts as the finished lookup. Members are initialised in declaration order,
// so glyphs_ must be declared before fontLookedUp_.
UiDrawSystem::UiDrawSystem(std::unique_ptr<GlyphSource> glyphs)
    : glyphs_(std::move(glyphs)), fontLookedUp_(this->glyphs_ != nullptr) {}

UiDrawSystem::~UiDrawSystem() = default;

bool UiDrawSystem::HasFont() {
  if (!fontLookedUp_) {
    // Set before trying, so a failed search is neither repeated nor logged again.
    fontLookedUp_ = true;
    const FontLookup font = FindFont();
    std::string error = font.error;
    if (font.Found()) {
      glyphs_ = OpenTtfGlyphSource(font.path, error);
    }
    if (glyphs_) {
      LogInfo("ui: text drawn with " + font.family + " (" + font.path + ")");
    } else {
      LogError("ui: " + error + "; texts will not be drawn");
    }
  }
  return glyphs_ != nullptr;
}

UiPainter& UiDrawSystem::Painter() {
  if (!painter_) {
    // Called for its effect: it must fill glyphs_ before the painter is given the pointer, which
    // is null when no font was found.
    HasFont();
    painter_ = std::make_unique<UiPainter>(glyphs_.get());
  }
  return *painter_;
}

void UiDrawSystem::BuildFrame(World& world, glm::vec2 screenSize, UiDrawList& out) {
  out.Clear();
  UiPainter& p = Painter();
  if (const Camera* camera = Camera::Primary(world)) {
    const CameraView view = camera->View();
    AddWorldCanvases(world, p, view.pose, view.projection, screenSize, out);
  }
  const UiSystem* ui = world.GetSystem<UiSystem>();
  if (!ui) {
    if (!warnedNoUiSystem_) {
      LogWarning("ui: the world has no UiSystem; screen canvases are not drawn");
    }
    warnedNoUiSystem_ = true;
    return;
  }
  ui->CollectElements(world, elements_);
  p.AddElements(elements_, out);
}

void UiDrawSystem::DrawOverlay(World& world, glm::ivec2 framebufferSize) {
  drawCalls_ = 0;
  // After one failure, later frames stop here until ReleaseGpu clears the flag.
  if (rendererFailed_) {
    return;
  }
  if (!renderer_) {
    std::string error;
    renderer_ = UiRenderer::Create(error);
    if (!renderer_) {
      LogError("ui: the UI cannot be drawn: " + error);
      rendererFailed_ = true;
      return;
    }
  }
  // Must run before Draw, because it may create the painter whose atlas is passed on.
  BuildFrame(world, glm::vec2(framebufferSize), frame_);
  renderer_->Draw(frame_, painter_ ? painter_->Atlas() : nullptr, framebufferSize);
  drawCalls_ = renderer_->LastDrawCalls();
}

// The painter and font are kept; the next DrawOverlay creates a new renderer.
void UiDrawSystem::ReleaseGpu() {
  renderer_.reset();
  rendererFailed_ = false;
}

UiSystem* AddUi(World& world, std::unique_ptr<GlyphSource> glyphs) {
  InputSystem& input = GetInput(world);
  UiSystem* ui = world.GetSystem<UiSystem>();
  if (!ui) {
    ui = world.AddSystem<UiSystem>(&input.GetPointer());
  }
  RenderSystem* render = world.GetSystem<RenderSystem>();
  if (!render) {
    render = world.AddSystem<RenderSystem>();
  }
  UiDrawSystem* draw = world.GetSystem<UiDrawSystem>();
  if (!draw) {
    // The glyph source is used only when the draw system is created here; an existing one keeps
    // its own.
    draw = world.AddSystem<UiDrawSystem>(std::move(glyphs));
  }
  render->AddOverlay(draw);
  return ui;
}

}  // namespace engine
