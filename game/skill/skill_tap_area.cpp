#include "game/skill/skill_tap_area.h"

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "game/core/numbers.h"

namespace game {

namespace {
constexpr int SIDE_MARGIN = 60;
constexpr int TOP_BOTTOM_MARGIN = 100;
}  // namespace

// TEMPORARY: the fixed-aspect camera component will offer these bar sizes; until it lands the
// same sums are made here from the main camera's viewport.
bool IsInsideSkillTapArea(engine::World& world, glm::vec2 point) {
  const glm::ivec2 screen = engine::GetInput(world).ScreenSize();
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
  if (const engine::Camera* camera = engine::Camera::Main(world)) {
    viewport = camera->viewport;
  }
  const int pictureWidth = TruncToInt(viewport.z * static_cast<float>(screen.x));
  const int pictureHeight = TruncToInt(viewport.w * static_cast<float>(screen.y));
  const int pillarWidth = (screen.x - pictureWidth) / 2 + SIDE_MARGIN;
  const int letterHeight = (screen.y - pictureHeight) / 2 + TOP_BOTTOM_MARGIN;
  return static_cast<float>(pillarWidth) <= point.x &&
         point.x <= static_cast<float>(screen.x - pillarWidth) &&
         static_cast<float>(letterHeight) <= point.y &&
         point.y <= static_cast<float>(screen.y - letterHeight);
}

}  // namespace game
