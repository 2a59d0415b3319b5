/*
 * Generates the vertices and triangles of simple shapes centred on the origin. BuildMesh limits
 * the requested size and segments, hands half extents to one shape function, splits the result
 * into facets if smoothing is off, and measures the bounds last. The shape functions add geometry
 * through Builder, which normalizes normals and settles winding, so they need not care about
 * corner order. The name functions and the hash let shapes be looked up by text and descriptions
 * serve as map keys.
 */
#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;

// Appends to a MeshData it does not own, which must outlive it.
class Builder {
 public:
  explicit Builder(MeshData& out) : out_(out) {}

  // Takes a normal of any length except zero and returns the new vertex's index.
  std::uint32_t Vertex(glm::vec3 p, glm::vec3 n) {
    out_.vertices.push_back({p, glm::normalize(n)});
    return static_cast<std::uint32_t>(out_.vertices.size() - 1);
  }

  // Orders the triangle so that its face normal agrees with its vertex normals; triangles that
  // collapse to a point (at the poles of round shapes) are dropped.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& va = out_.vertices[a];
    const auto& vb = out_.vertices[b];
    const auto& vc = out_.vertices[c];
    glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // This is the squared length of the cross product, so the cut lies at a length of 1e-7, a
    // triangle area of 5e-8.
    if (glm::dot(face, face) < 1e-14f) {
      return;
    }
    // Swapping two corners reverses the face normal. Back-face culling relies on this consistent
    // winding.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) {
      std::swap(b, c);
    }
    out_.indices.insert(out_.indices.end(), {a, b, c});
  }

  // Corners come in two rows, a b and c d, not around the edge; b to c is the shared diagonal.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(b, d, c);
  }

 private:
  MeshData& out_;
};

// Each face gets its own four vertices, 24 in all, so that normals stay sharp at the edges.
void BuildBox(Builder& b, glm::vec3 h) {
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      glm::vec3 n = axes[axis] * sign;
      glm::vec3 u = axes[(axis + 1) % 3];
      glm::vec3 v = axes[(axis + 2) % 3];
      // For the +x face u is y and v is z, so corner(-1, 1) is (1, -1, 1) * h.
      auto corner = [&](float su, float sv) { return (n + u * su + v * sv) * h; };
      std::uint32_t i0 = b.Vertex(corner(-1, -1), n);
      std::uint32_t i1 = b.Vertex(corner(1, -1), n);
      std::uint32_t i2 = b.Vertex(corner(-1, 1), n);
      std::uint32_t i3 = b.Vertex(corner(1, 1), n);
      b.Quad(i0, i1, i2, i3);
    }
  }
}

// One upward-facing quad; h.y plays no part, and culling hides it from below.
void BuildPlane(Builder& b, glm::vec3 h) {
  glm::vec3 up{0, 1, 0};
  std::uint32_t i0 = b.Vertex({-h.x, 0, -h.z}, up);
  std::uint32_t i1 = b.Vertex({h.x, 0, -h.z}, up);
  std::uint32_t i2 = b.Vertex({-h.x, 0, h.z}, up);
  std::uint32_t i3 = b.Vertex({h.x, 0, h.z}, up);
  b.Quad(i0, i1, i2, i3);
}

// A ring of latitude: unit direction (y and the radius of the ring) plus a vertical offset,
// used by spheres and capsules alike.
struct Ring {
  float y;       // cos of the polar angle
  float r;       // sin of the polar angle
  float offset;  // extra height (capsule halves)
};

// Joins each ring to the one before it, so rings must be listed in order along the y axis.
void BuildRings(Builder& b, const std::vector<Ring>& rings, int sectors, glm::vec3 radius) {
  std::vector<std::uint32_t> prev;
  for (const Ring& ring : rings) {
    std::vector<std::uint32_t> row;
    // The last vertex repeats the first one's place, so the quads below can use s + 1 without
    // wrapping.
    for (int s = 0; s <= sectors; ++s) {
      float phi = 2.0f * PI * static_cast<float>(s) / static_cast<float>(sectors);
      glm::vec3 u{ring.r * std::cos(phi), ring.y, ring.r * std::sin(phi)};
      glm::vec3 p = u * radius + glm::vec3(0, ring.offset, 0);
      // Dividing by the radius gives the true normal of a stretched sphere: with radius (2, 1, 1),
      // the direction (0.71, 0.71, 0) gets a normal along (0.35, 0.71, 0), leaning towards the
      // flatter side.
      row.push_back(b.Vertex(p, u / radius));
    }
    if (!prev.empty()) {
      for (int s = 0; s < sectors; ++s) {
        b.Quad(prev[s], prev[s + 1], row[s], row[s + 1]);
      }
    }
    prev = std::move(row);
  }
}

void BuildSphere(Builder& b, glm::vec3 h, int segments) {
  // 16 segments give 8 stacks and so 9 rings, poles included; 3 segments still get 2 stacks, which
  // leaves an equator between the poles.
  int stacks = std::max(2, segments / 2);
  std::vector<Ring> rings;
  for (int i = 0; i <= stacks; ++i) {
    float theta = PI * static_cast<float>(i) / static_cast<float>(stacks);
    rings.push_back({std::cos(theta), std::sin(theta), 0.0f});
  }
  BuildRings(b, rings, segments, h);
}

void BuildCapsule(Builder& b, glm::vec3 h, int segments) {
  float r = std::min(h.x, h.z);
  // Half the straight part: h = (0.5, 1, 0.5) gives r = 0.5 and halfLength = 0.5, so the round
  // ends reach from 0.5 to 1 above and below the centre. When h.y is no more than r there is no
  // straight part.
  float halfLength = std::max(0.0f, h.y - r);
  int quarter = std::max(1, segments / 4);
  std::vector<Ring> rings;
  for (int i = 0; i <= quarter; ++i) {
    float theta = 0.5f * PI * static_cast<float>(i) / static_cast<float>(quarter);
    rings.push_back({std::cos(theta), std::sin(theta), halfLength});
  }
  // The equator is added a second time at -halfLength; the quads between the two copies form the
  // straight wall. With halfLength 0 they collapse and Triangle drops them.
  for (int i = 0; i <= quarter; ++i) {
    float theta = 0.5f * PI + 0.5f * PI * static_cast<float>(i) / static_cast<float>(quarter);
    rings.push_back({std::cos(theta), std::sin(theta), -halfLength});
  }
  // The hemispheres keep the capsule's round radius vertically; x and z follow the size.
  BuildRings(b, rings, segments, glm::vec3(h.x, r, h.z));
}

// A fan around the centre with its own rim vertices, since the side's normals point outwards and
// the cap's straight up or down.
void BuildCap(Builder& b, float y, float nY, glm::vec3 h, int sectors) {
  glm::vec3 n{0, nY, 0};
  std::uint32_t centre = b.Vertex({0, y, 0}, n);
  std::vector<std::uint32_t> ring;
  for (int s = 0; s <= sectors; ++s) {
    float phi = 2.0f * PI * static_cast<float>(s) / static_cast<float>(sectors);
    ring.push_back(b.Vertex({h.x * std::cos(phi), y, h.z * std::sin(phi)}, n));
  }
  for (int s = 0; s < sectors; ++s) {
    b.Triangle(centre, ring[s], ring[s + 1]);
  }
}

void BuildCylinder(Builder& b, glm::vec3 h, int sectors) {
  std::vector<std::uint32_t> bottom, top;
  for (int s = 0; s <= sectors; ++s) {
    float phi = 2.0f * PI * static_cast<float>(s) / static_cast<float>(sectors);
    glm::vec3 u{std::cos(phi), 0, std::sin(phi)};
    // Dividing by the half extents keeps the normal right for an oval cross-section; y stays 0.
    glm::vec3 n = u / glm::vec3(h.x, 1, h.z);
    bottom.push_back(b.Vertex({u.x * h.x, -h.y, u.z * h.z}, n));
    top.push_back(b.Vertex({u.x * h.x, h.y, u.z * h.z}, n));
  }
  for (int s = 0; s < sectors; ++s) {
    b.Quad(bottom[s], bottom[s + 1], top[s], top[s + 1]);
  }
  BuildCap(b, h.y, 1.0f, h, sectors);
  BuildCap(b, -h.y, -1.0f, h, sectors);
}

void BuildCone(Builder& b, glm::vec3 h, int sectors) {
  float height = 2.0f * h.y;
  for (int s = 0; s < sectors; ++s) {
    auto at = [&](float t) {
      float phi = 2.0f * PI * t / static_cast<float>(sectors);
      return glm::vec3(std::cos(phi), 0, std::sin(phi));
    };
    // Perpendicular to the slope: radius 0.5 and height 1 give (2, 1, 0) at angle 0, whose dot
    // product with the edge (-0.5, 1, 0) is 0.
    auto normal = [&](glm::vec3 u) {
      glm::vec3 radial = u / glm::vec3(h.x, 1, h.z);
      return glm::vec3(radial.x * height, 1.0f, radial.z * height);
    };
    glm::vec3 u0 = at(static_cast<float>(s));
    glm::vec3 u1 = at(static_cast<float>(s + 1));
    glm::vec3 um = at(static_cast<float>(s) + 0.5f);
    std::uint32_t a = b.Vertex({u0.x * h.x, -h.y, u0.z * h.z}, normal(u0));
    std::uint32_t c = b.Vertex({u1.x * h.x, -h.y, u1.z * h.z}, normal(u1));
    // The tip has no single normal, so each sector gets its own apex vertex with the normal of its
    // middle angle.
    std::uint32_t apex = b.Vertex({0, h.y, 0}, normal(um));
    b.Triangle(a, c, apex);
  }
  BuildCap(b, -h.y, -1.0f, h, sectors);
}

// Gives every triangle its own three vertices carrying the face normal.
void Unweld(MeshData& mesh) {
  std::vector<MeshVertex> vertices;
  vertices.reserve(mesh.indices.size());
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
    glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
    glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
    // Triangle has already ordered the corners outwards and dropped collapsed ones, so this normal
    // points out and has a length to divide by.
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    vertices.push_back({a, n});
    vertices.push_back({b, n});
    vertices.push_back({c, n});
  }
  // Replaced only after the loop, which reads the old vertices through the old indices.
  mesh.vertices = std::move(vertices);
  for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
    mesh.indices[i] = static_cast<std::uint32_t>(i);
  }
}

}  // namespace

// The match is exact, including case. A new shape must be added to this list as well as to
// MeshShapeName.
std::optional<MeshShape> ParseMeshShape(std::string_view name) {
  for (MeshShape s : {MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Capsule,
                      MeshShape::Cone, MeshShape::Plane}) {
    if (name == MeshShapeName(s)) {
      return s;
    }
  }
  return std::nullopt;
}

const char* MeshShapeName(MeshShape shape) {
  switch (shape) {
    case MeshShape::Box:
      return "Box";
    case MeshShape::Sphere:
      return "Sphere";
    case MeshShape::Cylinder:
      return "Cylinder";
    case MeshShape::Capsule:
      return "Capsule";
    case MeshShape::Cone:
      return "Cone";
    case MeshShape::Plane:
      return "Plane";
  }
  // Reached only by a value outside the enum.
  return "Box";
}

// Mixing in shifted copies of h makes the order of the sizes matter, so 1x2x1 and 2x1x1 normally
// hash differently.
std::size_t MeshDescHash::operator()(const MeshDesc& d) const {
  std::hash<float> hf;
  std::size_t h = static_cast<std::size_t>(d.shape) * 1000003u;
  h ^= hf(d.size.x) + 0x9e3779b9u + (h << 6) + (h >> 2);
  h ^= hf(d.size.y) + 0x9e3779b9u + (h << 6) + (h >> 2);
  h ^= hf(d.size.z) + 0x9e3779b9u + (h << 6) + (h >> 2);
  h ^= static_cast<std::size_t>(d.segments) * 31u + (d.smooth ? 7u : 0u);
  return h;
}

MeshData BuildMesh(const MeshDesc& desc) {
  MeshData mesh;
  Builder b(mesh);
  // Zero or negative sizes become 1e-4, which keeps the divisions by half extents in the normals
  // finite.
  glm::vec3 h = glm::max(desc.size, glm::vec3(1e-4f)) * 0.5f;
  // Three segments are the fewest that enclose a volume; 128 caps the vertex count.
  int segments = std::clamp(desc.segments, 3, 128);
  switch (desc.shape) {
    case MeshShape::Box:
      BuildBox(b, h);
      break;
    case MeshShape::Plane:
      BuildPlane(b, h);
      break;
    case MeshShape::Sphere:
      BuildSphere(b, h, segments);
      break;
    case MeshShape::Capsule:
      BuildCapsule(b, h, segments);
      break;
    case MeshShape::Cylinder:
      BuildCylinder(b, h, segments);
      break;
    case MeshShape::Cone:
      BuildCone(b, h, segments);
      break;
  }
  // Boxes and planes are already flat; unwelding them would only add vertices.
  bool faceted = desc.shape == MeshShape::Box || desc.shape == MeshShape::Plane;
  if (!desc.smooth && !faceted) {
    Unweld(mesh);
  }
  if (!mesh.vertices.empty()) {
    // Starting from a real vertex keeps the origin out of the bounds unless the shape reaches it.
    mesh.boundsMin = mesh.boundsMax = mesh.vertices[0].position;
    for (const MeshVertex& v : mesh.vertices) {
      mesh.boundsMin = glm::min(mesh.boundsMin, v.position);
      mesh.boundsMax = glm::max(mesh.boundsMax, v.position);
    }
  }
  return mesh;
}

}  // namespace engine
