/*
 * Turns the frame's gathered draw lists into what a renderer can submit: instanced mesh batches,
 * blob shadows on the ground and one triangle list for ribbons and billboards. The functions keep
 * no state between calls and don't depend on each other's order. Each one drops items whose layer
 * bit isn't in the culling mask, so the work is done per camera.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

struct BatchKey {
  MeshDesc mesh;
  MaterialLook look;
  bool operator==(const BatchKey&) const = default;
};

// The emission's alpha is compared by the key but left out of the hash. That is allowed, as equal
// keys still hash alike; a field hashed but not compared would split equal keys.
struct BatchKeyHash {
  std::size_t operator()(const BatchKey& k) const {
    std::hash<float> hf;
    std::size_t h = MeshDescHash{}(k.mesh);
    for (float f : {k.look.baseColor.r, k.look.baseColor.g, k.look.baseColor.b, k.look.baseColor.a,
                    k.look.emission.r, k.look.emission.g, k.look.emission.b}) {
      h ^= hf(f) + 0x9e3779b9u + (h << 6) + (h >> 2);
    }
    return h ^ (k.look.flatShading ? 0x5bd1e995u : 0u);
  }
};

glm::vec4 ToVec4(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

}  // namespace

// The index maps a mesh and look to a position in batches; positions, unlike pointers, stay valid
// while the vector grows.
std::vector<DrawBatch> BuildBatches(const std::vector<MeshInstance>& meshes,
                                    std::uint32_t cullingMask) {
  std::vector<DrawBatch> batches;
  std::unordered_map<BatchKey, std::size_t, BatchKeyHash> index;
  for (const MeshInstance& m : meshes) {
    if ((m.layerBit & cullingMask) == 0) {
      continue;
    }
    // The current size is the slot a new batch is about to take; for a known key it is ignored and
    // the stored slot is used.
    auto [it, added] = index.try_emplace(BatchKey{m.mesh, m.look}, batches.size());
    if (added) {
      batches.push_back({m.mesh, m.look, {}});
    }
    batches[it->second].models.push_back(m.model);
  }
  // See-through looks are drawn over everything solid, so what lies behind them shows.
  std::stable_partition(batches.begin(), batches.end(),
                        [](const DrawBatch& b) { return !b.look.IsTransparent(); });
  // The partition has moved batches, so the positions in index no longer hold; grouping has to be
  // finished before it. Being stable, it keeps the order of first appearance within the solid and
  // the see-through group.
  return batches;
}

std::vector<BlobShadow> BuildBlobShadows(const std::vector<MeshInstance>& meshes,
                                         std::uint32_t cullingMask, const Lighting& lighting) {
  std::vector<BlobShadow> shadows;
  BuildBlobShadows(meshes, cullingMask, lighting, shadows);
  return shadows;
}

void BuildBlobShadows(const std::vector<MeshInstance>& meshes, std::uint32_t cullingMask,
                      const Lighting& lighting, std::vector<BlobShadow>& shadows) {
  // Clearing comes before the early return, so switching shadows off doesn't leave the last
  // frame's in the buffer.
  shadows.clear();
  if (lighting.shadowStrength <= 0.0f) {
    return;
  }
  for (const MeshInstance& m : meshes) {
    if (!m.castShadow || (m.layerBit & cullingMask) == 0) {
      continue;
    }
    glm::vec3 centre(m.model[3]);
    // Half the footprint of the scaled mesh on the ground.
    glm::vec3 sx = glm::vec3(m.model[0]) * m.mesh.size.x;
    glm::vec3 sz = glm::vec3(m.model[2]) * m.mesh.size.z;
    // Adds the ground lengths of the mesh's x and z sides, halves the sum and shrinks it to 0.6:
    // an unscaled 1 by 1 mesh gives 0.5 * 2 * 0.6 = 0.6. The minimum keeps the radius above zero
    // for a mesh with no footprint.
    float radius =
        0.5f *
        std::max(glm::length(glm::vec2(sx.x, sx.z)) + glm::length(glm::vec2(sz.x, sz.z)), 1e-3f) *
        0.6f;
    float height = centre.y - lighting.groundHeight;
    if (height < -0.01f) {
      continue;
    }
    // Fades as the object rises, so a jumping coin's shadow thins out.
    float fade = std::clamp(1.0f - height / (3.0f + 4.0f * radius), 0.0f, 1.0f);
    // With radius 0.6 the shadow is at half strength at height 2.7 and gone at 3 + 4 * 0.6 = 5.4.
    if (fade <= 0.0f) {
      continue;
    }
    shadows.push_back({{centre.x, lighting.groundHeight, centre.z},
                       radius * (1.0f + 0.1f * height),
                       lighting.shadowStrength * fade});
  }
}

// Kept whole: one case per effect kind, each writing its own triangles.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void BuildEffectTriangles(const DrawList& list, const CameraView& camera,
                          std::vector<EffectVertex>& out) {
  // Triangles are appended to out, which isn't cleared here; a caller reusing its buffer has to
  // empty it first.
  const glm::vec3 eye = camera.pose.position;
  const glm::vec3 camRight = camera.pose.rotation * glm::vec3(1, 0, 0);
  const glm::vec3 camUp = camera.pose.rotation * glm::vec3(0, 1, 0);
  const glm::vec3 camForward = camera.pose.rotation * glm::vec3(0, 0, 1);
  for (const Ribbon& r : list.ribbons) {
    if ((r.layerBit & camera.cullingMask) == 0 || r.points.size() < 2) {
      continue;
    }
    std::size_t n = r.points.size();
    // Each point gets a sideways offset across both its neighbouring segments, turned so the
    // ribbon shows its face to the camera.
    std::vector<glm::vec3> left(n), right(n);
    for (std::size_t i = 0; i < n; ++i) {
      // An end point stands in for its missing neighbour, so its direction comes from its single
      // segment.
      glm::vec3 prev = r.points[i > 0 ? i - 1 : i];
      glm::vec3 next = r.points[i + 1 < n ? i + 1 : i];
      glm::vec3 along = next - prev;
      // Orthographic view lines are all parallel, so the direction to the camera is the same at
      // every point; in perspective it differs from point to point.
      glm::vec3 toEye = camera.projection.orthographic ? -camForward : eye - r.points[i];
      glm::vec3 side = glm::cross(along, toEye);
      float len = glm::length(side);
      // The cross product vanishes when the neighbours coincide or the strip runs straight at the
      // eye; the camera's right then avoids a division by zero.
      side = len > 1e-6f ? side / len : camRight;
      // Half the width goes to each side. With widths {0.2, 0.4} a third point reuses 0.4, so w is
      // 0.2; with no widths at all the strip is 0.1 wide.
      float w = 0.5f * (i < r.widths.size() ? r.widths[i]
                        : r.widths.empty()  ? 0.1f
                                            : r.widths.back());
      left[i] = r.points[i] - side * w;
      right[i] = r.points[i] + side * w;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
      glm::vec4 c0 = ToVec4(i < r.colors.size() ? r.colors[i] : Color{});
      glm::vec4 c1 = ToVec4(i + 1 < r.colors.size() ? r.colors[i + 1] : Color{});
      EffectVertex a{left[i], c0, {0, 0}}, b{right[i], c0, {0, 0}};
      EffectVertex c{left[i + 1], c1, {0, 0}}, d{right[i + 1], c1, {0, 0}};
      // Two triangles share the edge from b to c. The next segment starts from the same left and
      // right points, so the strip has no gaps at its bends.
      out.insert(out.end(), {a, b, c, b, d, c});
    }
  }
  for (const Billboard& p : list.billboards) {
    if ((p.layerBit & camera.cullingMask) == 0) {
      continue;
    }
    // The size is a diameter, so each edge lies half of it from the centre.
    glm::vec3 rx = camRight * (0.5f * p.size);
    glm::vec3 uy = camUp * (0.5f * p.size);
    glm::vec4 c = ToVec4(p.color);
    EffectVertex a{p.position - rx - uy, c, {-1, -1}}, b{p.position + rx - uy, c, {1, -1}};
    EffectVertex d{p.position + rx + uy, c, {1, 1}}, e{p.position - rx + uy, c, {-1, 1}};
    out.insert(out.end(), {a, b, d, a, d, e});
  }
}

}  // namespace engine
