#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

MeshInstance At(MeshDesc mesh, Color color, glm::vec3 pos, int layer = 0) {
  MeshInstance m;
  m.mesh = mesh;
  m.look.baseColor = color;
  m.model = glm::translate(glm::mat4(1), pos);
  m.layerBit = 1u << layer;
  return m;
}

TEST(DrawList, OneBatchPerMeshAndLookPair) {
  const MeshDesc meshes[] = {
      {MeshShape::Capsule}, {MeshShape::Box}, {MeshShape::Sphere, glm::vec3(2)}};
  const Color colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  std::vector<MeshInstance> list;
  // 600 objects of 3 meshes × 4 looks, interleaved as a battle spawns them.
  for (int i = 0; i < 600; ++i) {
    list.push_back(At(meshes[i % 3], colors[(i / 3) % 4], glm::vec3(static_cast<float>(i), 0, 0)));
  }
  std::vector<DrawBatch> batches = BuildBatches(list, ~0u);
  ASSERT_EQ(batches.size(), 12u);
  std::size_t total = 0;
  for (const DrawBatch& b : batches) {
    total += b.models.size();
  }
  EXPECT_EQ(total, 600u);
  // First appearance order, and instances keep their order within a batch.
  EXPECT_EQ(batches[0].mesh.shape, MeshShape::Capsule);
  EXPECT_EQ(batches[0].models[1][3].x, 12.0f);

  // The same shape at another size or segment count, or another emission, is another mesh
  // or look; shading flat is a look of its own.
  list.push_back(At({MeshShape::Capsule, glm::vec3(1), 8}, colors[0], {}));
  MeshInstance glowing = At(meshes[0], colors[0], {});
  glowing.look.emission = {1, 1, 1, 1};
  list.push_back(glowing);
  MeshInstance faceted = At(meshes[0], colors[0], {});
  faceted.look.flatShading = true;
  list.push_back(faceted);
  EXPECT_EQ(BuildBatches(list, ~0u).size(), 15u);
}

TEST(DrawList, SeeThroughBatchesComeAfterSolidOnes) {
  // A ring, a turret, a second ring look and the ground, in the order a scene lists them.
  std::vector<MeshInstance> list{
      At({MeshShape::Cylinder}, {1, 1, 1, 0.3f}, {}), At({MeshShape::Box}, {1, 0, 0, 1}, {}),
      At({MeshShape::Cylinder}, {1, 1, 1, 0.3f}, {3, 0, 0}),
      At({MeshShape::Sphere}, {0, 0, 1, 0.5f}, {}), At({MeshShape::Box}, {0, 1, 0, 1}, {})};
  std::vector<DrawBatch> batches = BuildBatches(list, ~0u);
  ASSERT_EQ(batches.size(), 4u);
  // Solid ones keep their order, then the see-through ones keep theirs.
  EXPECT_EQ(batches[0].look.baseColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(batches[1].look.baseColor, (Color{0, 1, 0, 1}));
  EXPECT_TRUE(batches[2].look.IsTransparent());
  EXPECT_EQ(batches[2].mesh.shape, MeshShape::Cylinder);
  EXPECT_EQ(batches[2].models.size(), 2u);
  EXPECT_EQ(batches[3].mesh.shape, MeshShape::Sphere);
}

TEST(DrawList, CullingMaskSelectsLayers) {
  std::vector<MeshInstance> list{At({MeshShape::Box}, {}, {}, 0), At({MeshShape::Box}, {}, {}, 3),
                                 At({MeshShape::Box}, {}, {}, 3)};
  EXPECT_EQ(BuildBatches(list, 1u << 3)[0].models.size(), 2u);
  EXPECT_TRUE(BuildBatches(list, 0).empty());
  Lighting light;
  EXPECT_EQ(BuildBlobShadows(list, 1u << 0, light).size(), 1u);
}

TEST(DrawList, BlobShadowsLieOnTheGroundAndFadeWithHeight) {
  Lighting light;
  std::vector<MeshInstance> list{
      At({MeshShape::Sphere}, {}, {2, 0.5f, 3}), At({MeshShape::Sphere}, {}, {0, 3, 0}),
      At({MeshShape::Sphere}, {}, {0, 50, 0}), At({MeshShape::Sphere}, {}, {0, -2, 0})};
  list.push_back(At({MeshShape::Plane, {10, 0, 10}}, {}, {}));
  list.back().castShadow = false;
  std::vector<BlobShadow> shadows = BuildBlobShadows(list, ~0u, light);
  ASSERT_EQ(shadows.size(), 2u);  // too high, under the ground and the ground itself: none
  EXPECT_EQ(shadows[0].centre, glm::vec3(2, 0, 3));
  EXPECT_GT(shadows[0].alpha, shadows[1].alpha);
  light.shadowStrength = 0;
  EXPECT_TRUE(BuildBlobShadows(list, ~0u, light).empty());
}

TEST(DrawList, RibbonsFaceTheCameraWithTheirWidth) {
  DrawList list;
  list.ribbons.push_back({{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0.2f, 0.2f, 0.2f}, {{}, {}, {}}, 1});
  list.ribbons.push_back({{{5, 5, 5}}, {1}, {{}}, 1});  // one point draws nothing
  list.billboards.push_back({{0, 1, 0}, 0.5f, {}, 1});
  CameraView cam;
  cam.pose.position = {1, 10, 0};
  cam.pose.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));  // looks down
  std::vector<EffectVertex> tris;
  BuildEffectTriangles(list, cam, tris);
  ASSERT_EQ(tris.size(), 2u * 6u + 6u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_NEAR(tris[i].position.y, 0.0f, 1e-5f);  // flat towards a camera above
    EXPECT_NEAR(std::abs(tris[i].position.z), 0.1f, 1e-5f);
  }
  for (int i = 12; i < 18; ++i) {
    EXPECT_NEAR(std::abs(tris[i].position.x), 0.25f, 1e-5f);
  }
  cam.cullingMask = 0;
  tris.clear();
  BuildEffectTriangles(list, cam, tris);
  EXPECT_TRUE(tris.empty());
}

}  // namespace
}  // namespace engine
