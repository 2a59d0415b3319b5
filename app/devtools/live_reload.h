#pragma once

#include <string>

#include "app/devtools/data_watcher.h"
#include "engine/core/object/ref.h"

namespace engine {
class Entity;
class SceneFiles;
class World;
}  // namespace engine

namespace app {

/// `--watch`: when a scene, template or sound file changes, the data folder is checked as
/// `check-data` does. Clean data replaces every template and clip and reloads the current
/// scene from scratch, the store kept (a battle is first played to its end). Broken data is
/// logged and shown in a panel over the game, which goes on with the old data.
class LiveReload {
 public:
  /// `homeScene` is the scene that makes the objects surviving scene loads: a reload in
  /// another scene builds it first, so that they come back too.
  LiveReload(engine::SceneFiles& files, std::string dataDir, std::string homeScene);

  /// Call between frames, when the world is not locked.
  void BetweenFrames(engine::World& world, double nowSeconds);

 private:
  void ShowErrors(engine::World& world, const std::string& errors);
  void HideErrors(engine::World& world);
  void Reload(engine::World& world);

  DataWatcher watcher_;
  engine::SceneFiles& files_;
  std::string dataDir_;
  std::string homeScene_;
  bool pending_ = false;
  bool toldWaiting_ = false;
  engine::Ref<engine::Entity> errors_;
};

}  // namespace app
