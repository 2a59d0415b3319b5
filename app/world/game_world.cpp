#include "app/world/game_world.h"

#include "app/world/store_tick_system.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_files.h"
#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/store/store.h"
#include "engine/ui/ui_draw_system.h"

namespace app {

bool BuildGameWorld(engine::World& world, engine::SceneFiles& files, engine::Store& store,
                    const std::string& dataDir, bool headless, std::optional<glm::ivec2> screen,
                    std::string& error) {
  // Input comes first in the frame, so the UI reads this frame's pointer.
  engine::GetInput(world);
  auto* physics = world.AddSystem<engine::PhysicsSystem>();
  // The UI event system, the render system and the UI pass drawn after the 3D cameras.
  engine::AddUi(world);
  auto* audio = world.AddSystem<engine::AudioSystem>(engine::CreateAudioBackend({headless}));
  world.AddSystem<StoreTickSystem>(store);

  const engine::DataReport report = files.Open(world, dataDir);
  if (!report.Ok()) {
    error = "the game data cannot be loaded:\n" + report.Message();
    return false;
  }
  const engine::DataReport clips = engine::LoadClips(*audio, dataDir);
  if (!clips.Ok()) {
    error = "the game data cannot be loaded:\n" + clips.Message();
    return false;
  }
  files.Project().ApplyCollisions(*physics);

  // The scene's camera fits its picture to the screen when it is made: tell it the window.
  if (screen) {
    engine::GetInput(world).SetScreenSize(*screen);
  }
  std::string sceneError;
  if (!world.Scenes().LoadSceneNow(FIRST_SCENE, &sceneError)) {
    error = "scene " + std::string(FIRST_SCENE) + " cannot be loaded: " + sceneError;
    return false;
  }
  return true;
}

}  // namespace app
