/*
 * Finds a world's input system, adding one when the lookup comes back null.
 */
#include "engine/input/input_system.h"

#include "engine/core/scene/world.h"

namespace engine {

InputSystem& GetInput(World& world) {
  if (InputSystem* input = world.GetSystem<InputSystem>()) {
    return *input;
  }
  return *world.AddSystem<InputSystem>();
}

}  // namespace engine
