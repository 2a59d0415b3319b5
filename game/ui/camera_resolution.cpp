/*
 * Keeps the picture at the wanted aspect ratio by shrinking the camera's viewport, and lets a
 * second camera paint the uncovered edges black. OnCreate picks the camera and the ratio, then
 * SetCamera applies FitViewport; OnFrame repeats SetCamera when the screen size differs from the
 * one last fitted. The bar camera exists only while the viewport is not full, and this component
 * owns it.
 */
#include "game/ui/camera_resolution.h"

#include <limits>

#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "game/core/numbers.h"
#include "game/core/picture_bounds.h"

namespace game {

namespace {

// A ratio cut to two decimals, as the comparison of screen and wanted ratio needs.
float TwoDecimals(float ratio) {
  // For example 1.7777 becomes 177 and then 1.77, so screens that differ from the wanted ratio
  // only past the second decimal get no bars.
  return static_cast<float>(TruncToInt(ratio * 100.0f)) / 100.0f;
}

}  // namespace

void CameraResolution::DeclareFields(engine::FieldList& f) {
  f.Field("x", x);
  f.Field("y", y);
}

void CameraResolution::OnCreate() {
  engine::Camera* main = engine::Camera::Primary(GetWorld());
  cam = main ? main : GetEntity().GetComponent<engine::Camera>();
  // A y of 0 gives ratio 0, which FitViewport takes as no wanted ratio and answers with the full
  // screen.
  wantedAspectRatio = y != 0 ? static_cast<float>(x) / static_cast<float>(y) : 0.0f;
  SetCamera();
}

void CameraResolution::OnFrame() {
  if (engine::GetInput(GetWorld()).ScreenSize() != fittedScreen_) {
    SetCamera();
  }
}

void CameraResolution::OnDestroy() {
  engine::Camera* bars = backgroundCam.Get();
  // The bar camera may already be on its way out, so it is destroyed only if that has not happened
  // yet.
  if (bars && !bars->GetEntity().IsDestroyed()) {
    GetWorld().Destroy(&bars->GetEntity());
  }
}

engine::Viewport CameraResolution::FitViewport(glm::ivec2 screen, float wanted) {
  const float a = static_cast<float>(screen.x) / static_cast<float>(screen.y);
  // Written as a negated comparison so that a NaN ratio also ends in the full viewport.
  if (!(wanted > 0.0f) || screen.x <= 0 || screen.y <= 0 || TwoDecimals(a) == TwoDecimals(wanted)) {
    return {0.0f, 0.0f, 1.0f, 1.0f};
  }
  if (a > wanted) {
    // Screen wider than wanted, bars left and right: at 2000 × 1000 with a wanted 1.6, r is 0.8,
    // so x is 0.1 and the width 0.8.
    const float r = wanted / a;
    return {(1.0f - r) * 0.5f, 0.0f, 1.0f - (1.0f - r), 1.0f};
  }
  // Screen taller than wanted, bars above and below: at 1000 × 1000 with a wanted 1.6, r is 0.625,
  // so y is 0.1875 and the height 0.625.
  const float r = a / wanted;
  return {0.0f, (1.0f - r) * 0.5f, 1.0f, 1.0f - (1.0f - r)};
}

void CameraResolution::SetCamera() {
  // Recorded before the camera check, so a missing camera does not make OnFrame call this again
  // every frame.
  fittedScreen_ = engine::GetInput(GetWorld()).ScreenSize();
  engine::Camera* camera = cam.Get();
  if (!camera) {
    return;
  }
  const engine::Viewport viewport = FitViewport(fittedScreen_, wantedAspectRatio);
  camera->SetViewport(viewport);
  const bool full =
      viewport.x == 0.0f && viewport.y == 0.0f && viewport.width == 1.0f && viewport.height == 1.0f;
  if (!full) {
    // A bar camera from an earlier fit is reused, so resizing does not pile up cameras.
    if (!backgroundCam) {
      engine::Entity* holder = GetWorld().CreateEntity("BackgroundCam");
      auto* bars = holder->AddComponent<engine::Camera>();
      // The lowest depth puts it behind the picture's camera, and the empty culling mask leaves it
      // only the black clear.
      bars->depth = static_cast<float>(std::numeric_limits<int32_t>::min());
      bars->clearSolid = true;
      bars->backgroundColor = engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
      bars->cullingMask = 0;
      backgroundCam = bars;
    }
  } else if (engine::Camera* bars = backgroundCam.Get()) {
    GetWorld().Destroy(&bars->GetEntity());
    backgroundCam.Reset();
  }
}

int32_t CameraResolution::ScreenWidth(engine::World& world) {
  return PictureWidth(world);
}

int32_t CameraResolution::ScreenHeight(engine::World& world) {
  return PictureHeight(world);
}

int32_t CameraResolution::PillarWidth(engine::World& world) {
  // The game:: qualifier is needed: the bare name would find this member and recurse. LetterHeight
  // does the same.
  return game::PillarWidth(world);
}

int32_t CameraResolution::LetterHeight(engine::World& world) {
  return game::LetterHeight(world);
}

glm::vec3 CameraResolution::mousePosition(engine::World& world) {
  return PointerInPicture(world);
}

int32_t CameraResolution::xOffset() const {
  return TruncToInt(screenRect().x);
}

int32_t CameraResolution::yOffset() const {
  return TruncToInt(screenRect().y);
}

glm::vec4 CameraResolution::screenRect() const {
  const glm::vec2 screen(engine::GetInput(GetWorld()).ScreenSize());
  const engine::Camera* camera = cam.Get();
  // Without a camera the picture counts as the whole screen, so both offsets are 0.
  return camera ? camera->GetViewport().PixelRect(screen) : glm::vec4(0.0f, 0.0f, screen);
}

}  // namespace game
