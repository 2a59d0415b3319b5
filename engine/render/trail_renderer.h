#pragma once

#include <vector>

#include "engine/core/object/component.h"
#include "engine/render/draw_list.h"

namespace engine {

/// A ribbon left behind a moving object: it narrows and fades out over `time` seconds.
/// Disabling it (or deactivating its entity) wipes the trail, so a pooled bullet that comes
/// back elsewhere does not draw a streak from where it was.
class TrailRenderer : public Component {
  SCRAPLINE_COMPONENT(TrailRenderer)
 public:
  /// What scene data may ask: a trail lasts at most MAX_SECONDS and keeps at most
  /// MAX_POINTS points (one a frame at most); widths up to MAX_WIDTH.
  static constexpr float MAX_SECONDS = 60.0f;
  static constexpr std::size_t MAX_POINTS = 4096;
  static constexpr float MAX_WIDTH = 100.0f;

  float time = 0.3f;             ///< Seconds a point of the trail lives.
  float width = 0.15f;           ///< World units at the head.
  float widthMultiplier = 1.0f;  ///< Scales the width (bullets of bigger turrets).
  Color color{1.0f, 1.0f, 1.0f, 0.8f};
  float minVertexDistance = 0.05f;  ///< A new point only after moving this far.
  /// False keeps the trail drawn but adds no points.
  bool emitting = true;

  void DeclareFields(FieldList& f) override;

  void Clear() { points_.clear(); }
  int PointCount() const { return static_cast<int>(points_.size()); }
  /// Head first; empty with fewer than two points.
  Ribbon BuildRibbon() const;

 protected:
  void OnActivate() override;
  void OnFrame() override;
  void OnDeactivate() override { Clear(); }

 private:
  struct Point {
    glm::vec3 position;
    float born;
  };
  // Oldest first. A short list that keeps its room (a trail lives a fraction of a second), so
  // trails of pooled bullets allocate nothing once they have run.
  std::vector<Point> points_;
  float now_ = 0.0f;
};

}  // namespace engine
