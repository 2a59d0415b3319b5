#pragma once

#include <vector>

#include "engine/core/object/component.h"
#include "engine/render/draw_list.h"

namespace engine {

/// A polyline of two or more points drawn as a flat band that faces the camera.
class LineRenderer : public Component {
  SCRAPLINE_COMPONENT(LineRenderer)
 public:
  std::vector<glm::vec3> positions;
  float width = 0.1f;  ///< World units.
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  /// True: positions are world points. False: they move with the entity's transform.
  bool useWorldSpace = true;

  void DeclareFields(FieldList& f) override;

  int PositionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count) {
    positions.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
  }
  /// Ignores an index outside 0..PositionCount()-1 (with a log line).
  void SetPosition(int index, const glm::vec3& p);
  /// The band to draw, in world space; empty when fewer than two points.
  Ribbon BuildRibbon() const;
};

}  // namespace engine
