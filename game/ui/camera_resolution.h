#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/object/component.h"
#include "engine/core/object/ref.h"
#include "engine/math/viewport.h"
#include "engine/render/camera.h"
#include "game/core/picture_bounds.h"

namespace engine {
class World;
}

namespace game {

/// Keeps the main camera's picture at one aspect ratio (`x` : `y`) on any screen: the
/// viewport shrinks to the largest centred rectangle of that shape, and a camera behind it
/// paints the bars black (left and right on wider screens, above and below on taller ones).
/// Screen canvases follow the main camera's viewport, so the controls stay inside the picture.
///
/// The static sizes read the main camera of `world`, so they need no reference to the
/// component; all are screen pixels.
class CameraResolution : public engine::Component {
  SCRAPLINE_COMPONENT(CameraResolution)

 public:
  // Editor-set: the wanted aspect ratio, width part and height part.
  int32_t x = 9;
  int32_t y = 16;

  // Set at creation.
  float wantedAspectRatio = 0.0f;
  engine::Ref<engine::Camera> cam;
  /// The camera painting the bars; none while the screen matches the ratio.
  engine::Ref<engine::Camera> backgroundCam;

  /// Added to the bar sizes in PillarWidth and LetterHeight, as a margin inside the picture.
  static constexpr int32_t PILLAR_MARGIN = PICTURE_PILLAR_MARGIN;
  static constexpr int32_t LETTER_MARGIN = PICTURE_LETTER_MARGIN;

  void DeclareFields(engine::FieldList& f) override;

  /// Sets `cam`'s viewport for the current screen and makes or removes the bar camera.
  void SetCamera();

  /// The viewport for a screen of `screen` pixels and a wanted width / height ratio: the
  /// full screen when the two ratios agree to two decimals.
  static engine::Viewport FitViewport(glm::ivec2 screen, float wantedAspectRatio);

  /// The picture's width and height: trunc(viewport size × screen size).
  static int32_t ScreenWidth(engine::World& world);
  static int32_t ScreenHeight(engine::World& world);
  /// Half the bar width (rounded toward zero) plus PILLAR_MARGIN.
  static int32_t PillarWidth(engine::World& world);
  /// Half the bar height (rounded toward zero) plus LETTER_MARGIN.
  static int32_t LetterHeight(engine::World& world);
  /// The pointer relative to the picture's lower left corner (z is 0).
  static glm::vec3 mousePosition(engine::World& world);

  int32_t xOffset() const;
  int32_t yOffset() const;
  /// `cam`'s viewport in pixels: x, y, width, height.
  glm::vec4 screenRect() const;

 protected:
  void OnCreate() override;
  /// The window may be resized on a desktop: the viewport follows a changed screen size.
  void OnFrame() override;
  void OnDestroy() override;

 private:
  glm::ivec2 fittedScreen_{0, 0};
};

}  // namespace game
