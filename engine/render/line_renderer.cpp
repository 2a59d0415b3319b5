/*
 * Turns a list of positions into a world-space Ribbon with one width and colour repeated for each
 * point, and publishes the settings as named fields.
 */
#include "engine/render/line_renderer.h"

#include <string>

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/platform/log.h"

namespace engine {

void LineRenderer::DeclareFields(FieldList& f) {
  f.Field("positions", positions);
  f.Field("width", width);
  f.Field("color", color);
  f.Field("useWorldSpace", useWorldSpace);
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
  if (index < 0 || index >= PositionCount()) {
    LogWarning("LineRenderer::SetPosition: index " + std::to_string(index) + " outside 0.." +
               std::to_string(PositionCount() - 1) + " on " + GetEntity().Name());
    return;
  }
  positions[static_cast<std::size_t>(index)] = p;
}

Ribbon LineRenderer::BuildRibbon() const {
  Ribbon r;
  // A single point has no direction to draw along, so the ribbon stays empty.
  if (positions.size() < 2) {
    return r;
  }
  // The shift needs a layer from 0 to 31.
  r.layerBit = 1u << GetEntity().Layer();
  const glm::mat4& m = GetTransform().LocalToWorld();
  for (const glm::vec3& p : positions) {
    // The w of 1 makes the entity's translation apply too.
    r.points.push_back(useWorldSpace ? p : glm::vec3(m * glm::vec4(p, 1.0f)));
    r.widths.push_back(width);
    r.colors.push_back(color);
  }
  return r;
}

}  // namespace engine
