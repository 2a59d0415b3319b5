/*
 * Measures the game's picture on the screen, in pixels. The other functions build on
 * PicturePixelRect, which asks the camera and the input anew on each call, so no size is cached
 * here.
 */
#include "game/core/picture_bounds.h"

#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "game/core/numbers.h"

namespace game {

glm::vec4 PicturePixelRect(engine::World& world) {
  const glm::vec2 screen(engine::GetInput(world).ScreenSize());
  if (const engine::Camera* main = engine::Camera::Primary(world)) {
    return main->GetViewport().PixelRect(screen);
  }
  return {0.0f, 0.0f, screen.x, screen.y};
}

int32_t PictureWidth(engine::World& world) {
  return TruncToInt(PicturePixelRect(world).z);
}

int32_t PictureHeight(engine::World& world) {
  return TruncToInt(PicturePixelRect(world).w);
}

int32_t PillarWidth(engine::World& world) {
  // A 1920-pixel screen with a 1080-pixel picture gives (1920 - 1080) / 2 + 60 = 480.
  return (engine::GetInput(world).ScreenWidth() - PictureWidth(world)) / 2 + PICTURE_PILLAR_MARGIN;
}

int32_t LetterHeight(engine::World& world) {
  return (engine::GetInput(world).ScreenHeight() - PictureHeight(world)) / 2 +
         PICTURE_LETTER_MARGIN;
}

glm::vec3 PointerInPicture(engine::World& world) {
  const glm::vec4 rect = PicturePixelRect(world);
  const glm::vec2 pointer = engine::GetInput(world).PointerPosition();
  // The corner is truncated first: pointer x 500.5 with a corner at 420.7 gives 80.5.
  return {pointer.x - static_cast<float>(TruncToInt(rect.x)),
          pointer.y - static_cast<float>(TruncToInt(rect.y)), 0.0f};
}

}  // namespace game
