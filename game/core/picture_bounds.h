#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace game {

/// Where the game's picture lies on the screen: the main camera's viewport, which the
/// fixed-aspect camera shrinks to the game's shape with bars around it. All sizes are screen
/// pixels, the unit of the pointer position and the screen size the input reports.

/// Added to half a bar's size, as a margin inside the picture where a drag or a skill drop
/// stays away from the edge.
inline constexpr int32_t PICTURE_PILLAR_MARGIN = 60;
inline constexpr int32_t PICTURE_LETTER_MARGIN = 100;

/// The main camera's viewport in pixels (x, y, width, height), or the whole screen without a
/// camera.
glm::vec4 PicturePixelRect(engine::World& world);
/// The picture's width and height: trunc(viewport size × screen size).
int32_t PictureWidth(engine::World& world);
int32_t PictureHeight(engine::World& world);
/// Half the bar width (rounded toward zero) plus PICTURE_PILLAR_MARGIN.
int32_t PillarWidth(engine::World& world);
/// Half the bar height (rounded toward zero) plus PICTURE_LETTER_MARGIN.
int32_t LetterHeight(engine::World& world);
/// The pointer relative to the picture's lower left corner (z is 0).
glm::vec3 PointerInPicture(engine::World& world);

}  // namespace game
