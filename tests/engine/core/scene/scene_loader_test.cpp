/*
 * Builds small scenes from JSON text in a test world and compares what arrives with what was
 * written: object trees, transforms, component fields and the references between them. Every test
 * but the last goes through Build, then looks the objects up by name or path. The last one calls
 * CheckScene and expects the world to stay empty. Layer numbers and tags come from the project
 * text in scene_test_support.h, where "Ground" is 8.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object/color.h"
#include "engine/core/object/curve.h"
#include "engine/core/object/layer_set.h"
#include "engine/core/object/rotation.h"
#include "engine/core/scene/scene_loader.h"
#include "scene_test_support.h"
#include "support/world_fixture.h"

namespace {

using scene_test::Gun;
using scene_test::Health;
using scene_test::Mode;

bool Near(const glm::vec3& a, const glm::vec3& b) {
  return glm::all(glm::epsilonEqual(a, b, 1e-5f));
}
// q and -q are the same rotation, hence the absolute value. For unit quaternions the dot product
// is the cosine of half the angle between them, so this lets through about 0.16 degrees.
bool Near(const glm::quat& a, const glm::quat& b) {
  return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

class SceneLoader : public testing_support::WorldFixture {
 protected:
  engine::DataReport Build(const std::string& text) {
    return engine::BuildScene(world, project, {"scene.json", text});
  }
  engine::ProjectConfig project = scene_test::TestProject();
};

TEST_F(SceneLoader, BuildsTreesWithObjectSettingsAndTransforms) {
  const engine::DataReport report = Build(R"({"objects": [
    {"name": "Field", "tag": "Respawn", "layer": "Ground", "active": false,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
     "children": [
       {"name": "Spot", "transform": {"scale": [1, 2, 3]}},
       {"name": "Spot2"}
     ]},
    {"name": "Plain"}
  ]})");
  ASSERT_TRUE(report.Ok()) << report.Message();
  ASSERT_EQ(world.EntityCount(), 4u);
  engine::Entity* field = world.FindAllByName("Field").at(0);
  EXPECT_EQ(field->Tag(), "Respawn");
  EXPECT_EQ(field->Layer(), 8);
  EXPECT_FALSE(field->IsSwitchedOn());
  EXPECT_TRUE(Near(field->GetTransform().LocalPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(field->GetTransform().LocalRotation(), engine::EulerDegrees({0, 90, 0})));
  // A single number scales the three axes alike: 2 becomes (2, 2, 2).
  EXPECT_TRUE(Near(field->GetTransform().LocalScale(), {2, 2, 2}));
  ASSERT_EQ(field->GetTransform().ChildCount(), 2);
  engine::Entity* spot = field->GetTransform().Child(0);
  EXPECT_EQ(spot->Name(), "Spot");
  EXPECT_TRUE(Near(spot->GetTransform().LocalScale(), {1, 2, 3}));
  // Spot is not switched off itself; it is inactive because its parent Field is.
  EXPECT_FALSE(spot->IsActive());
  // Tag and layer are not inherited: Spot gets the defaults although Field is "Respawn" on layer
  // 8.
  EXPECT_EQ(spot->Tag(), "NoTag");
  EXPECT_EQ(spot->Layer(), 0);
  engine::Entity* plain = world.FindByName("Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->IsActive());
  EXPECT_EQ(plain->GetTransform().Parent(), nullptr);
}

TEST_F(SceneLoader, FillsEveryFieldKind) {
  // The scene refers to these two templates by name, so they must exist before Build runs.
  world.CreateTemplate("Bullet");
  world.CreateTemplate("Shell");
  const engine::DataReport report = Build(R"({"objects": [
    {"name": "Turret", "children": [
      {"name": "Head", "components": [
        {"type": "Gun", "count": -7, "attackFrequency": 2, "armed": true, "label": "포탑",
         "mode": "Fly", "size": [1, 2], "offset": [0.5, 1.5, -2], "weights": [1, 2, 3, 4],
         "aim": [0, 90, 0], "tint": "#FF800040",
         "falloff": {"keys": [[0, 1], [2, 0], [3, 0, 5, 6]]},
         "bullet": "Bullet", "muzzle": "./Muzzle", "partner": "/Turret/Other",
         "targets": ["Enemy", "Ground", "Enemy"], "steps": [1, 2.5],
         "points": ["..", ".", "/Turret/Head/Muzzle", null], "spares": ["Shell", null]},
        {"type": "Health", "hp": 3, "enabled": false}
      ], "children": [{"name": "Muzzle"}]},
      {"name": "Other", "components": [{"type": "Health"}, {"type": "Gun", "tint": [0, 0.5, 1]}]}
    ]}
  ]})");
  ASSERT_TRUE(report.Ok()) << report.Message();
  engine::Entity* head = world.FindByName("Turret/Head");
  engine::Entity* other = world.FindByName("Turret/Other");
  ASSERT_TRUE(head && other);
  Gun* gun = head->GetComponent<Gun>();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->count, -7);
  EXPECT_EQ(gun->attackFrequency, 2.0f);
  EXPECT_TRUE(gun->armed);
  EXPECT_EQ(gun->label, "포탑");
  EXPECT_EQ(gun->mode, Mode::Fly);
  EXPECT_EQ(gun->size, glm::vec2(1, 2));
  EXPECT_EQ(gun->offset, glm::vec3(0.5f, 1.5f, -2));
  EXPECT_EQ(gun->weights, glm::vec4(1, 2, 3, 4));
  EXPECT_TRUE(Near(gun->aim, engine::EulerDegrees({0, 90, 0})));
  // The hex digits run red, green, blue, alpha: FF is 255, 80 is 128 and 40 is 64, over 255.
  EXPECT_EQ(gun->tint, (engine::Color{1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}));
  // [t, v] keys get straight-line tangents; [t, v, in, out] keep their own.
  const std::vector<engine::Curve::Key> keys{{0, 1, -0.5f, -0.5f}, {2, 0, -0.5f, 0}, {3, 0, 5, 6}};
  // From (0, 1) to (2, 0) the slope is (0 - 1) / (2 - 0) = -0.5; from (2, 0) to (3, 0) it is 0.
  // The first key has no segment before it and uses its outgoing slope on both sides.
  EXPECT_EQ(gun->falloff.Keys(), keys);
  EXPECT_FLOAT_EQ(gun->falloff.Evaluate(1.0f), 0.5f);
  EXPECT_EQ(gun->bullet.name, "Bullet");
  EXPECT_EQ(gun->bullet.Get(), world.FindTemplate("Bullet"));
  EXPECT_EQ(gun->muzzle.Get(), world.FindByName("Muzzle"));
  EXPECT_EQ(gun->partner.Get(), other->GetComponent<Gun>());  // first Gun on "Other"
  // Layers join as bits, so naming Enemy twice gives the same set as naming it once.
  EXPECT_EQ(gun->targets, engine::LayerBit(10) | engine::LayerBit(8));
  EXPECT_EQ(gun->steps, (std::vector<float>{1.0f, 2.5f}));
  ASSERT_EQ(gun->points.size(), 4u);
  // ".." is the parent of the object that holds the Gun, "." is that object, and a leading "/"
  // starts at the top of the scene. A null keeps its place as an empty reference, so the size is
  // 4.
  EXPECT_EQ(gun->points[0].Get(), world.FindByName("Turret"));
  EXPECT_EQ(gun->points[1].Get(), head);
  EXPECT_EQ(gun->points[2].Get(), world.FindByName("Muzzle"));
  EXPECT_EQ(gun->points[3].Get(), nullptr);
  ASSERT_EQ(gun->spares.size(), 2u);
  EXPECT_EQ(gun->spares[0].Get(), world.FindTemplate("Shell"));
  EXPECT_FALSE(gun->spares[1]);
  EXPECT_FALSE(head->GetComponent<Health>()->IsEnabled());
  EXPECT_EQ(head->GetComponent<Health>()->hp, 3);
  EXPECT_EQ(other->GetComponent<Gun>()->tint, (engine::Color{0, 0.5f, 1, 1}));
  // Unset fields keep the class's defaults.
  EXPECT_EQ(other->GetComponent<Gun>()->count, 1);
  EXPECT_EQ(other->GetComponent<Health>()->hp, 10);
}

TEST_F(SceneLoader, HooksRunOnlyOnceReferencesAreSet) {
  // A comes before B in the text, so its reference can only be filled once B exists, and A's
  // creation hook has to wait for that.
  const engine::DataReport report = Build(R"({"objects": [
    {"name": "A", "components": [{"type": "Gun", "muzzle": "/B"}]},
    {"name": "B"}
  ]})");
  ASSERT_TRUE(report.Ok()) << report.Message();
  EXPECT_TRUE(world.FindByName("A")->GetComponent<Gun>()->sawMuzzleAtCreate);
}

TEST_F(SceneLoader, CheckSceneMakesNothing) {
  // The known template names come as a list, since this call is given no world to look them up in;
  // "Bullet" resolves although the world holds no such template.
  const engine::DataReport report = engine::CheckScene(
      std::vector<std::string>{"Bullet"}, project,
      {"s.json",
       R"({"objects": [{"name": "A", "components": [{"type": "Gun", "bullet": "Bullet"}]}]})"});
  EXPECT_TRUE(report.Ok()) << report.Message();
  EXPECT_EQ(world.EntityCount(), 0u);
  EXPECT_EQ(world.ComponentCount(), 0u);
}

}  // namespace
