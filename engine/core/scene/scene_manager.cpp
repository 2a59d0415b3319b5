/*
 * Loads scenes by name, from builders registered in code or from a scene source, with a builder
 * taking precedence when both know the name. A load checks the name, clears the world, builds
 * under a lock and then tells the listeners. While the world is locked, the request is only
 * stored, and RunRequestedLoad carries it out later.
 */
#include "engine/core/scene/scene_manager.h"

#include "engine/core/scene/world.h"
#include "engine/platform/log.h"

namespace engine {

void SceneManager::Register(std::string name, Builder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const {
  return builders_.count(name) != 0 || (source_ && source_->HasScene(name));
}

bool SceneManager::LoadSceneNow(const std::string& name, std::string* error) {
  // A new call replaces any load still waiting, even if the new one fails.
  requested_.reset();
  if (!HasScene(name)) {
    const std::string message = "no scene named '" + name + "'";
    LogError(message);
    if (error) {
      *error = message;
    }
    return false;
  }
  if (world_.IsLocked()) {
    // Clearing now would free the objects the frame is walking.
    LogWarning("LoadSceneNow('" + name +
               "') asked for while the world is locked; deferred to the end of the frame");
    requested_ = name;
    // True means accepted here, not loaded; a later failure shows up only in the log.
    return true;
  }
  std::string message;
  auto it = builders_.find(name);
  // Checked before ClearScene, so a faulty file leaves the current scene in place. Builders have
  // no such check and can fail after the clearing. With no builder, HasScene has shown that
  // source_ is set.
  if (it == builders_.end() && !source_->CheckScene(world_, name, message)) {
    LogError("scene '" + name + "' cannot be loaded: " + message);
    if (error) {
      *error = message;
    }
    return false;
  }
  world_.ClearScene();
  // Hooks and listeners that run while the scene is built see a locked world.
  World::LockScope lock(world_);
  world_.BeginDeferHooks();
  const bool ok = it != builders_.end() ? it->second(world_, message)
                                        : source_->BuildScene(world_, name, message);
  // Set before the hooks are released, so they already see the new name, and set on failure too,
  // since the old scene is gone.
  active_ = name;
  world_.EndDeferHooks();
  if (!ok) {
    LogError("scene '" + name + "' failed to load: " + message);
    if (error) {
      *error = message;
    }
    return false;
  }
  // Iterates over a copy, because a listener may add or remove listeners.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) {
    listener(active_);
  }
  return true;
}

int SceneManager::AddLoadedListener(Listener listener) {
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void SceneManager::RemoveLoadedListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void SceneManager::RunRequestedLoad() {
  if (!requested_) {
    return;
  }
  const std::string name = *requested_;
  requested_.reset();
  LoadSceneNow(name);
}

}  // namespace engine
