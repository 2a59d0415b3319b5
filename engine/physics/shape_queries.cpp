/*
 * Answers sphere-overlap and ray-entry questions for a single box, sphere or capsule by direct
 * geometry. Everything is worked out in the shape's own frame, centred on the origin;
 * ShapeDesc::center is not read, so callers must have taken it into account already. The size
 * helpers apply one minimum extent, and the public functions choose a formula by kind.
 */
#include "engine/physics/shape_queries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Matches the smallest extent the simulation gives a shape.
constexpr float MIN_EXTENT = 1e-4f;

// Half the edge lengths, floored so that a flat box (size 0 on an axis) still has some thickness
// to hit.
glm::vec3 HalfSize(const ShapeDesc& s) {
  return glm::max(s.size * 0.5f, glm::vec3(MIN_EXTENT));
}
float Radius(const ShapeDesc& s) {
  return std::max(s.radius, MIN_EXTENT);
}
// Half the length of the straight part, without the caps. Height 2 and radius 0.5 give 0.5; height
// 0.8 with the same radius gives 0, which makes the capsule a sphere.
float HalfSegment(const ShapeDesc& s) {
  return std::max(s.height * 0.5f - Radius(s), 0.0f);
}

std::optional<ShapeRayHit> RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c,
                                     float r) {
  // Solves t² + 2bt + q = 0, which needs a unit direction. From (0,0,-5) along +z at a unit sphere
  // on the origin: b = -5, q = 24, disc = 1, so t = 4.
  const glm::vec3 m = o - c;
  const float b = glm::dot(m, d);
  const float q = glm::dot(m, m) - r * r;
  if (q <= 0.0f) {
    return std::nullopt;  // starts inside
  }
  if (b > 0.0f) {
    return std::nullopt;  // points away
  }
  const float disc = b * b - q;
  if (disc < 0.0f) {
    return std::nullopt;
  }
  const float t = -b - std::sqrt(disc);
  return ShapeRayHit{t, glm::normalize(m + d * t)};
}

// Clips the ray against the three pairs of faces. The latest entry and earliest exit bound the
// part inside the box, and the axis entered last gives the normal. With half size 1, a ray from
// (-3,0,0) along +x has enter 2, leave 4 and normal -x.
std::optional<ShapeRayHit> RayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& h) {
  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to these faces: dividing by a near-zero component would be meaningless, so the
    // origin must already lie between them.
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(o[i]) > h[i]) {
        return std::nullopt;
      }
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i];
    float t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) {
      std::swap(t1, t2);
    }
    if (t1 > enter) {
      enter = t1;
      axis = i;
    }
    leave = std::min(leave, t2);
    if (enter > leave) {
      return std::nullopt;
    }
  }
  if (axis < 0 || enter < 0.0f) {
    return std::nullopt;  // inside, or the box is behind
  }
  glm::vec3 n(0.0f);
  n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
  return ShapeRayHit{enter, n};
}

std::optional<ShapeRayHit> RayCapsule(const glm::vec3& o, const glm::vec3& d, float r, float hs) {
  // Inside: closer to the axis segment than the radius.
  const glm::vec3 nearest(0.0f, std::clamp(o.y, -hs, hs), 0.0f);
  if (glm::dot(o - nearest, o - nearest) <= r * r) {
    return std::nullopt;
  }
  std::optional<ShapeRayHit> best;
  auto keep = [&](const std::optional<ShapeRayHit>& h) {
    if (h && (!best || h->distance < best->distance)) {
      best = h;
    }
  };
  // The side: x² + z² = r² with |y| <= hs.
  const float a = d.x * d.x + d.z * d.z;
  // Along the Y axis the ray cannot cross the side, and a would be a near-zero divisor, so only
  // the caps are tried.
  if (a > 1e-12f) {
    const float b = o.x * d.x + o.z * d.z;
    const float c = o.x * o.x + o.z * o.z - r * r;
    const float disc = b * b - a * c;
    if (disc >= 0.0f) {
      const float t = (-b - std::sqrt(disc)) / a;
      const glm::vec3 p = o + d * t;
      // The formula describes an endless cylinder, so hits behind the origin or beyond the
      // straight part are dropped.
      if (t >= 0.0f && std::abs(p.y) <= hs) {
        keep(ShapeRayHit{t, glm::normalize(glm::vec3(p.x, 0.0f, p.z))});
      }
    }
  }
  // Parts of the cap spheres lie inside the capsule, but the ray meets the outer surface before
  // them, so keeping the nearest hit gives the true entry.
  keep(RaySphere(o, d, {0.0f, hs, 0.0f}, r));
  keep(RaySphere(o, d, {0.0f, -hs, 0.0f}, r));
  return best;
}

}  // namespace

float BoundingRadius(const ShapeDesc& s) {
  switch (s.kind) {
    case ShapeKind::Sphere:
      return Radius(s);
    case ShapeKind::Box:
      return glm::length(HalfSize(s));
    case ShapeKind::Capsule:
      return HalfSegment(s) + Radius(s);
  }
  return 0.0f;
}

bool SphereOverlapsShape(const ShapeDesc& s, const glm::vec3& p, float radius) {
  switch (s.kind) {
    case ShapeKind::Sphere: {
      const float r = Radius(s) + radius;
      return glm::dot(p, p) <= r * r;
    }
    case ShapeKind::Box: {
      const glm::vec3 h = HalfSize(s);
      // Offset from the nearest point of the box; zero when p is inside, so that counts as
      // overlap.
      const glm::vec3 d = p - glm::clamp(p, -h, h);
      return glm::dot(d, d) <= radius * radius;
    }
    case ShapeKind::Capsule: {
      const float hs = HalfSegment(s);
      const glm::vec3 d = p - glm::vec3(0.0f, std::clamp(p.y, -hs, hs), 0.0f);
      const float r = Radius(s) + radius;
      return glm::dot(d, d) <= r * r;
    }
  }
  return false;
}

std::optional<ShapeRayHit> RayHitsShape(const ShapeDesc& s, const glm::vec3& origin,
                                        const glm::vec3& direction) {
  switch (s.kind) {
    case ShapeKind::Sphere:
      return RaySphere(origin, direction, glm::vec3(0.0f), Radius(s));
    case ShapeKind::Box:
      return RayBox(origin, direction, HalfSize(s));
    case ShapeKind::Capsule:
      return RayCapsule(origin, direction, Radius(s), HalfSegment(s));
  }
  return std::nullopt;
}

}  // namespace engine
