#pragma once

#include <string>

#include "engine/core/object/color.h"

namespace engine {
class Entity;
class Text;
class World;
}  // namespace engine

namespace app {

/// A developer's panel drawn over the game with the UI toolkit: a screen canvas above every
/// game canvas, a dark box at the given anchors and one text filling it. Not scene data: a
/// player never sees it.
struct DevPanel {
  engine::Entity* root = nullptr;
  engine::Entity* box = nullptr;
  engine::Text* text = nullptr;
};

/// Makes the panel (active) with the box between anchors (0..1, from the bottom left).
DevPanel MakeDevPanel(engine::World& world, const std::string& name, float minX, float minY,
                      float maxX, float maxY, engine::Color background, int fontSize);

}  // namespace app
