#pragma once

#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace game {

/// Whether a screen point (pixels, origin bottom left) lies where a skill may be dropped: inside
/// the letterboxed picture of the main camera, less 60 pixels at the sides and 100 at the top
/// and bottom, so taps near the screen's controls and edges do not drop skills.
bool IsInsideSkillTapArea(engine::World& world, glm::vec2 point);

}  // namespace game
