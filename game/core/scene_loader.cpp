/*
 * Sends the two screen switches to the scenes of the component's own world, while the static scene
 * name query reads a separately registered world pointer, which must be cleared before that world
 * goes.
 */
#include "game/core/scene_loader.h"

#include "engine/core/scene/world.h"

namespace game {

namespace {
engine::World* gameWorld = nullptr;
}  // namespace

std::string SceneLoader::CurretScene() {
  return gameWorld ? gameWorld->Scenes().ActiveSceneName() : std::string();
}

void SceneLoader::LoadMainScene() {
  GetWorld().Scenes().LoadScene(std::string(MAIN_SCENE));
}

void SceneLoader::LoadMetalCreateScene() {
  GetWorld().Scenes().LoadScene(std::string(METAL_CREATE_SCENE));
}

void SceneLoader::SetGameWorld(engine::World* world) {
  gameWorld = world;
}
engine::World* SceneLoader::GameWorld() {
  return gameWorld;
}

}  // namespace game
