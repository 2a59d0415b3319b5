#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object/color.h"
#include "engine/math/camera_projection.h"
#include "engine/render/mesh_data.h"

namespace engine {

/// The look of a surface: what objects must share, besides the mesh, to be drawn together.
struct MaterialLook {
  Color baseColor{0.8f, 0.8f, 0.8f, 1.0f};
  Color emission{0.0f, 0.0f, 0.0f, 1.0f};
  /// Faceted shading: one normal per triangle, whatever the mesh's normals.
  bool flatShading = false;

  bool IsTransparent() const { return baseColor.a < 0.999f; }
  bool operator==(const MaterialLook&) const = default;
};

struct MeshInstance {
  MeshDesc mesh;
  MaterialLook look;
  glm::mat4 model{1.0f};
  std::uint32_t layerBit = 1;  ///< 1 << layer, tested against a camera's culling mask.
  bool castShadow = true;
};

/// A strip of points drawn as a camera-facing ribbon (lines and trails).
struct Ribbon {
  std::vector<glm::vec3> points;  ///< World space.
  std::vector<float> widths;      ///< One per point, world units.
  std::vector<Color> colors;      ///< One per point.
  std::uint32_t layerBit = 1;
};

/// A coloured, round, camera-facing square (particles).
struct Billboard {
  glm::vec3 position{0.0f};
  float size = 0.1f;  ///< Diameter in world units.
  Color color;
  std::uint32_t layerBit = 1;
};

/// One camera's view of the frame.
struct CameraView {
  CameraPose pose;
  CameraProjection projection;
  bool clearSolid = true;
  Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  std::uint32_t cullingMask = 0xffffffffu;
};

struct Lighting {
  glm::vec3 direction{0.3f, -1.0f, 0.5f};  ///< Where the light travels, world space.
  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 0.85f;
  Color ambient{0.42f, 0.45f, 0.5f, 1.0f};
  float shadowStrength = 0.45f;  ///< Darkness of the blob under each object, 0..1.
  float groundHeight = 0.0f;     ///< World y of the ground the blob shadows lie on.
};

/// Everything to draw in one frame, gathered from the components. Cameras filter it by layer.
struct DrawList {
  std::vector<MeshInstance> meshes;
  std::vector<Ribbon> ribbons;
  std::vector<Billboard> billboards;
  Lighting lighting;

  void Clear() {
    meshes.clear();
    ribbons.clear();
    billboards.clear();
  }
};

/// Every instance of one mesh with one look: a single instanced draw call.
struct DrawBatch {
  MeshDesc mesh;
  MaterialLook look;
  std::vector<glm::mat4> models;
};

/// Groups the meshes a camera sees by mesh and look, in order of first appearance; batches
/// of see-through looks come after all solid ones.
std::vector<DrawBatch> BuildBatches(const std::vector<MeshInstance>& meshes,
                                    std::uint32_t cullingMask);

/// A blob shadow on the ground: centre, radius and darkness.
struct BlobShadow {
  glm::vec3 centre;
  float radius;
  float alpha;
};
std::vector<BlobShadow> BuildBlobShadows(const std::vector<MeshInstance>& meshes,
                                         std::uint32_t cullingMask, const Lighting& lighting);
/// The same into `out` (cleared first), so the renderer can keep its buffer between frames.
void BuildBlobShadows(const std::vector<MeshInstance>& meshes, std::uint32_t cullingMask,
                      const Lighting& lighting, std::vector<BlobShadow>& out);

/// Vertex of the effect pass: lines, trails and particles share one buffer and one draw.
/// `corner` is (0, 0) for ribbons and spans -1..1 across a billboard, which is drawn round.
struct EffectVertex {
  glm::vec3 position;
  glm::vec4 color;
  glm::vec2 corner;
};

/// Triangles of every ribbon and billboard the camera sees, turned to face it.
void BuildEffectTriangles(const DrawList& list, const CameraView& camera,
                          std::vector<EffectVertex>& out);

/// Counts of what a frame drew.
struct DrawStats {
  int drawCalls = 0;         ///< 3D passes
  int overlayDrawCalls = 0;  ///< passes over the 3D picture (the UI)
  int instances = 0;
  int triangles = 0;
  int cameras = 0;
};

}  // namespace engine
