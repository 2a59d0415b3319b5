#pragma once

#include <string>
#include <string_view>

#include "engine/core/object/component.h"
#include "engine/ui/ui_actions.h"

namespace engine {
class World;
}

namespace game {

/// Switches between the two screens; bound to their buttons in scene data.
class SceneLoader : public engine::Component, public engine::UiActionReceiver {
  SCRAPLINE_COMPONENT(SceneLoader)

 public:
  static constexpr std::string_view MAIN_SCENE = "MainScene";
  static constexpr std::string_view METAL_CREATE_SCENE = "MetalCreateScene";

  /// The name of the active scene of the game's world; empty before any game manager exists.
  static std::string CurretScene();

  /// Replaces the active scene by "MainScene" at the end of this frame.
  void LoadMainScene();
  /// Replaces the active scene by "MetalCreateScene" at the end of this frame.
  void LoadMetalCreateScene();

  SCRAPLINE_UI_ACTIONS(SceneLoader, LoadMainScene, LoadMetalCreateScene)

  /// The world whose scene `CurretScene` names. The surviving game manager sets it when it
  /// is created and clears it when it is destroyed.
  static void SetGameWorld(engine::World* world);
  static engine::World* GameWorld();
};

}  // namespace game
