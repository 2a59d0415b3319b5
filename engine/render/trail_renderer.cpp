#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/core/scene/world.h"

namespace engine {

void TrailRenderer::DeclareFields(FieldList& f) {
  f.Field("time", time).Range(0, MAX_SECONDS);
  f.Field("width", width).Range(0, MAX_WIDTH);
  f.Field("widthMultiplier", widthMultiplier);
  f.Field("color", color);
  f.Field("minVertexDistance", minVertexDistance);
  f.Field("emitting", emitting);
}

void TrailRenderer::OnActivate() {
  Clear();
  now_ = GetWorld().Time().Now();
  if (emitting) {
    points_.push_back({GetTransform().Position(), now_});
  }
}

void TrailRenderer::OnFrame() {
  now_ = GetWorld().Time().Now();
  // Oldest first: the points that lived their time are a run at the front.
  const auto firstKept = std::find_if(points_.begin(), points_.end(),
                                      [&](const Point& p) { return now_ - p.born <= time; });
  points_.erase(points_.begin(), firstKept);
  if (!emitting) {
    return;
  }
  glm::vec3 p = GetTransform().Position();
  if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance) {
    points_.push_back({p, now_});
    // Also data that was never checked cannot grow a trail without end.
    if (points_.size() > MAX_POINTS) {
      points_.erase(points_.begin());
    }
  }
}

Ribbon TrailRenderer::BuildRibbon() const {
  Ribbon r;
  // The head follows the object between samples so the trail never lags behind it.
  std::vector<Point> pts(points_.rbegin(), points_.rend());
  glm::vec3 head = GetTransform().Position();
  if (emitting && (pts.empty() || pts.front().position != head)) {
    pts.insert(pts.begin(), {head, now_});
  }
  if (pts.size() < 2) {
    return r;
  }
  r.layerBit = 1u << GetEntity().Layer();
  for (const Point& p : pts) {
    // With time 0.3 a point 0.15 s old has age 0.5: half the width, and alpha 0.8 becomes 0.4. A
    // zero time counts as fully aged instead of dividing by zero.
    float age = time > 0.0f ? std::clamp((now_ - p.born) / time, 0.0f, 1.0f) : 1.0f;
    r.points.push_back(p.position);
    r.widths.push_back(width * widthMultiplier * (1.0f - age));
    Color c = color;
    c.a *= 1.0f - age;
    r.colors.push_back(c);
  }
  return r;
}

}  // namespace engine
