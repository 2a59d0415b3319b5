/*
 * Checks the triangle meshes that BuildMesh produces from a MeshDesc, working on plain vertex and
 * index arrays without a window or a renderer. A shared helper tests the geometry of one mesh:
 * valid indices, unit normals, outward winding and the requested extent. One test runs it over six
 * shapes in smooth and flat form, while the others pin triangle counts, the way flat shading
 * splits vertices, and the conversion between shapes and their names.
 */
#include "engine/render/mesh_data.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Every triangle faces outward, every normal is unit length and points away from the centre,
// and the mesh fills exactly the requested size.
void ExpectWellFormed(const MeshDesc& desc, const MeshData& mesh) {
  // These assertions leave the helper at the first failure, which keeps the triangle loop below
  // from indexing past either array.
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (std::uint32_t i : mesh.indices) {
    ASSERT_LT(i, mesh.vertices.size());
  }
  for (const MeshVertex& v : mesh.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    if (desc.shape != MeshShape::Plane) {
      // Using the position as the outward direction works because the meshes are centred on the
      // origin. The small negative limit leaves room for rounding.
      EXPECT_GT(glm::dot(v.normal, v.position), -1e-4f) << MeshShapeName(desc.shape);
    }
  }
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[t]];
    const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
    // The cross product gives the side the winding faces: corners (0,0,0), (0,0,1), (1,0,0) give
    // (0,1,0), which is up. Swapping two indices flips the sign, and a triangle without area gives
    // zero, so both fail.
    glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << MeshShapeName(desc.shape);
  }
  glm::vec3 extent = mesh.boundsMax - mesh.boundsMin;
  EXPECT_NEAR(extent.x, desc.size.x, 1e-3f) << MeshShapeName(desc.shape);
  EXPECT_NEAR(extent.z, desc.size.z, 1e-3f) << MeshShapeName(desc.shape);
  // The caller asks for a height of 2 for the plane too, so its height is left out.
  if (desc.shape != MeshShape::Plane) {
    EXPECT_NEAR(extent.y, desc.size.y, 1e-3f) << MeshShapeName(desc.shape);
  }
}

TEST(MeshData, EveryShapeIsClosedOutwardAndSized) {
  for (MeshShape shape : {MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder,
                          MeshShape::Capsule, MeshShape::Cone, MeshShape::Plane}) {
    for (bool smooth : {true, false}) {
      MeshDesc desc{shape, {1.0f, 2.0f, 1.0f}, 12, smooth};
      SCOPED_TRACE(std::string(MeshShapeName(shape)) + (smooth ? " smooth" : " flat"));
      ExpectWellFormed(desc, BuildMesh(desc));
    }
  }
}

TEST(MeshData, CountsFollowShapeAndSegments) {
  // Six faces with four corners of their own make 24 vertices, as corners cannot be shared between
  // faces with different normals; two triangles a face make 36 indices.
  EXPECT_EQ(BuildMesh({MeshShape::Box}).vertices.size(), 24u);
  EXPECT_EQ(BuildMesh({MeshShape::Box}).indices.size(), 36u);
  EXPECT_EQ(BuildMesh({MeshShape::Plane}).indices.size(), 6u);
  // A cylinder of n sides: n side quads and two caps of n triangles.
  EXPECT_EQ(BuildMesh({MeshShape::Cylinder, glm::vec3(1), 8}).indices.size(), 3u * (2 * 8 + 2 * 8));
  // A cone of n sides: n side triangles and a cap of n.
  EXPECT_EQ(BuildMesh({MeshShape::Cone, glm::vec3(1), 8}).indices.size(), 3u * (8 + 8));
  // More segments give more triangles; a silly count is clamped, not trusted.
  EXPECT_GT(BuildMesh({MeshShape::Sphere, glm::vec3(1), 24}).indices.size(),
            BuildMesh({MeshShape::Sphere, glm::vec3(1), 8}).indices.size());
  EXPECT_EQ(BuildMesh({MeshShape::Sphere, glm::vec3(1), -5}).indices.size(),
            BuildMesh({MeshShape::Sphere, glm::vec3(1), 3}).indices.size());
}

TEST(MeshData, FlatMeshesHaveOneNormalPerTriangle) {
  MeshData flat = BuildMesh({MeshShape::Sphere, glm::vec3(1), 10, false});
  MeshData smooth = BuildMesh({MeshShape::Sphere, glm::vec3(1), 10, true});
  EXPECT_EQ(flat.indices.size(), smooth.indices.size());
  // A normal is stored per vertex, so flat triangles cannot share corners. The loop below relies
  // on this and reads vertices t to t + 2 as one triangle.
  EXPECT_EQ(flat.vertices.size(), flat.indices.size());
  for (std::size_t t = 0; t < flat.indices.size(); t += 3) {
    EXPECT_EQ(flat.vertices[t].normal, flat.vertices[t + 1].normal);
    EXPECT_EQ(flat.vertices[t].normal, flat.vertices[t + 2].normal);
  }
  EXPECT_LT(smooth.vertices.size(), smooth.indices.size());
}

TEST(MeshData, ShapeNamesRoundTrip) {
  EXPECT_EQ(ParseMeshShape("Capsule"), MeshShape::Capsule);
  EXPECT_EQ(ParseMeshShape(MeshShapeName(MeshShape::Cone)), MeshShape::Cone);
  EXPECT_FALSE(ParseMeshShape("teapot").has_value());
}

}  // namespace
}  // namespace engine
