#pragma once

namespace engine {
class Entity;
}

namespace game {

/// How the game manager's timed metal speed-up reaches the metal floor: the game manager keeps
/// the timer and finds the creators, the metal floor fills these at start-up with what speeds
/// a creator or the background producer up and down. An unfilled entry does nothing.
struct MetalSpeedHooks {
  void (*speedUpCreator)(engine::Entity& creator) = nullptr;
  void (*speedDownCreator)(engine::Entity& creator) = nullptr;
  /// Ends the speed-up of the producer that runs while the main screen is shown.
  void (*speedDownProducer)() = nullptr;
};

/// The one set of hooks of the program.
MetalSpeedHooks& MetalSpeed();

}  // namespace game
