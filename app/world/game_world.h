#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/scene/scene_files.h"

namespace engine {
class Store;
class World;
}  // namespace engine

namespace app {

/// The scene the game starts in.
inline constexpr const char* FIRST_SCENE = "MainScene";
/// The metal screen, which the main screen's 고철 button loads.
inline constexpr const char* METAL_SCENE = "MetalCreateScene";

/// Gives `world` the game's systems (input, physics, UI, audio, the store's commits), loads
/// the data folder into `files` and the clips, and loads the first scene. Headless, the sound
/// goes nowhere and no audio device is opened. `screen` is the window size the scene's camera
/// fits itself to, when there is a window. Returns false with the reason in `error`.
bool BuildGameWorld(engine::World& world, engine::SceneFiles& files, engine::Store& store,
                    const std::string& dataDir, bool headless, std::optional<glm::ivec2> screen,
                    std::string& error);

}  // namespace app
