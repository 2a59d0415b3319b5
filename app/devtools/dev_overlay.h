#pragma once

#include <array>
#include <vector>

#include "engine/core/object/ref.h"

namespace engine {
class Entity;
class Image;
class Text;
class World;
}  // namespace engine

namespace app {

/// The developer overlay, toggled with F3 in a windowed run: a frame time graph, the draw
/// calls, the active objects per kind, the pools' use and the stored values of the save.
/// Drawn with the game's UI toolkit over every game canvas. Hidden, it only notes the frame
/// time; it is made at its first showing and survives scene loads.
class DevOverlay {
 public:
  static constexpr int GRAPH_FRAMES = 120;
  static constexpr float GRAPH_TOP_MS = 50.0f;
  static constexpr double TEXT_REFRESH_SECONDS = 0.25;

  void Toggle(engine::World& world);
  bool Visible() const;

  /// Call between frames.
  void BetweenFrames(engine::World& world, double nowSeconds);

 private:
  void Make(engine::World& world);
  void UpdateGraph();
  void UpdateTexts(engine::World& world);

  std::array<float, GRAPH_FRAMES> frameMs_{};
  int next_ = 0;
  int recorded_ = 0;
  double lastText_ = -1e9;
  engine::Ref<engine::Entity> root_;
  engine::Ref<engine::Text> stats_;
  engine::Ref<engine::Text> keysLeft_;
  engine::Ref<engine::Text> keysRight_;
  std::vector<engine::Ref<engine::Image>> bars_;
};

}  // namespace app
