#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

/// Where scenes come from when no C++ builder is registered under a name (scene files).
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool HasScene(std::string_view name) const = 0;
  /// Makes the scene's objects in `world`; on failure fills `error` and returns false.
  virtual bool BuildScene(World& world, std::string_view name, std::string& error) = 0;
  /// Checks the scene without making anything, so a broken scene never replaces a sound one.
  virtual bool CheckScene(const World&, std::string_view, std::string&) { return true; }
};

/// Loads scenes by name, replacing every object that is not marked to survive loads.
class SceneManager {
 public:
  using Builder = std::function<bool(World&, std::string& error)>;
  using Listener = std::function<void(const std::string& sceneName)>;

  explicit SceneManager(World& world) : world_(world) {}

  void Register(std::string name, Builder builder);
  void SetSource(SceneSource* source) { source_ = source; }
  bool HasScene(std::string_view name) const;

  /// Requests a load at the end of this frame (the last request wins).
  void LoadScene(std::string name) { requested_ = std::move(name); }
  /// Loads at once. Returns false with a message when the scene is unknown or its file is
  /// broken; the current scene then stays in place (a file is checked before anything is
  /// cleared). A registered builder that fails leaves what it built. Asked for while the
  /// world is locked (from a hook during a frame or a load), the load is deferred to the end
  /// of the frame with a log line, as LoadScene would do, and true is returned.
  bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
  const std::string& ActiveSceneName() const { return active_; }

  /// Called after each load, once the new objects have been created and activated.
  int AddLoadedListener(Listener listener);
  void RemoveLoadedListener(int id);

  /// Runs a requested load; called by the world at the end of the frame.
  void RunRequestedLoad();

 private:
  World& world_;
  std::map<std::string, Builder, std::less<>> builders_;
  SceneSource* source_ = nullptr;
  std::string active_;
  std::optional<std::string> requested_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace engine
