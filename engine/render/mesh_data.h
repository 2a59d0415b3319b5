#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

/// The procedural primitives every model of the game is built from.
enum class MeshShape { Box, Sphere, Cylinder, Capsule, Cone, Plane };

std::optional<MeshShape> ParseMeshShape(std::string_view name);
const char* MeshShapeName(MeshShape shape);

/// What a mesh is made of. The shape is centred on the origin and fills `size` (full extents in
/// metres along x, y and z; a plane lies in y = 0 and ignores size.y). `segments` is the number
/// of sides around round shapes (clamped to 3..128). Flat meshes have one normal per triangle.
struct MeshDesc {
  MeshShape shape = MeshShape::Box;
  glm::vec3 size{1.0f, 1.0f, 1.0f};
  int segments = 16;
  bool smooth = true;

  bool operator==(const MeshDesc&) const = default;
};

struct MeshDescHash {
  std::size_t operator()(const MeshDesc& d) const;
};

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

/// Triangles wound so that cross(b - a, c - a) points along the outward normal.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
};

MeshData BuildMesh(const MeshDesc& desc);

}  // namespace engine
