/*
 * Loads project settings from JSON text and checks the lookups they feed: layer numbers and names,
 * tags, and which layers collide. Loading either takes effect as a whole or returns a list of
 * errors and leaves the earlier settings in place. The collision table is symmetric however the
 * file lists it, and ApplyCollisions hands it to a physics object, for which a recording fake
 * stands in.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/scene/project_config.h"
#include "scene_test_support.h"

namespace {

using engine::ProjectConfig;

TEST(ProjectConfig, LayersTagsAndCollisionsByName) {
  ProjectConfig project;
  const engine::DataReport report = project.LoadText(scene_test::PROJECT_JSON, "project.json");
  ASSERT_TRUE(report.Ok()) << report.Message();
  EXPECT_EQ(project.LayerByName("Enemy"), 10);
  EXPECT_EQ(project.LayerByName("Default"), 0);
  EXPECT_EQ(project.LayerByName("Nope"), std::nullopt);
  EXPECT_EQ(project.LayerByName(""), std::nullopt);  // unnamed layers have no name to match
  EXPECT_EQ(project.LayerName(11), "Bullet");
  EXPECT_EQ(project.LayerName(3), "");
  // A number outside 0..31 gives the same empty name as an unnamed layer, so callers cannot tell
  // the two apart by the name.
  EXPECT_EQ(project.LayerName(40), "");
  EXPECT_TRUE(project.HasTag("Respawn"));
  EXPECT_FALSE(project.HasTag("respawn"));

  // Lists are symmetric: "Bullet" lists "Enemy", so Enemy meets Bullet too.
  EXPECT_TRUE(project.LayersCollide(11, 10));
  EXPECT_TRUE(project.LayersCollide(10, 11));
  EXPECT_TRUE(project.LayersCollide(10, 10));
  EXPECT_FALSE(project.LayersCollide(11, 11));
  EXPECT_FALSE(project.LayersCollide(0, 0));  // a layer in no list meets nothing
  EXPECT_FALSE(project.LayersCollide(-1, 10));
  // Pairs come out once each, lower layer first and in ascending order, although a row such as
  // CollisionRow(10) shows the layer's partners on both sides.
  const std::vector<std::pair<int, int>> expected{{8, 11}, {9, 10}, {10, 10}, {10, 11}};
  EXPECT_EQ(project.CollisionPairs(), expected);
  EXPECT_EQ(project.CollisionRow(10),
            engine::LayerBit(9) | engine::LayerBit(10) | engine::LayerBit(11));
}

// Needs no base class: ApplyCollisions accepts a type with a matching SetLayerCollision. The set
// would hide a repeated pair, so calls are counted separately.
struct FakePhysics {
  std::set<std::pair<int, int>> meeting;
  int calls = 0;
  void SetLayerCollision(int a, int b, bool collide) {
    ++calls;
    if (collide) {
      meeting.insert({a, b});
    }
  }
};

TEST(ProjectConfig, ApplyCollisionsSetsEveryPairOnce) {
  const ProjectConfig project = scene_test::TestProject();
  FakePhysics physics;
  project.ApplyCollisions(physics);
  // 32 layers give 528 unordered pairs, counting each layer with itself. Pairs that do not collide
  // are sent too, so physics does not keep an earlier setting for them.
  EXPECT_EQ(physics.calls, 32 * 33 / 2);
  const std::set<std::pair<int, int>> expected{{8, 11}, {9, 10}, {10, 10}, {10, 11}};
  EXPECT_EQ(physics.meeting, expected);
}

TEST(ProjectConfig, BrokenFileReportsEveryProblemAndKeepsOldSettings) {
  ProjectConfig project = scene_test::TestProject();
  const engine::DataReport report = project.LoadText(R"({
    "layers": {"Default": 0, "Ground": 40, "Other": 0, "Half": 1.5},
    "tags": ["Player", "Player", 3],
    "collisions": {"Default": ["Ground", "Default"], "Sky": []},
    "extra": true
  })",
                                                     "p.json");
  // The unknown key comes first, then layers, tags and collisions. One mistake can show twice:
  // Ground is refused for its number 40, so the collision list that uses it meets an unknown
  // layer.
  const std::vector<std::string> expected{
      "p.json: extra: unknown key (expected layers, tags, collisions)",
      "p.json: layers.Ground: expected a layer number 0..31, got 40",
      "p.json: layers.Other: layer 0 is already named 'Default'",
      "p.json: layers.Half: expected a layer number 0..31, got a float",
      "p.json: tags[1]: tag 'Player' is listed twice",
      "p.json: tags[2]: expected a tag name, got an int",
      "p.json: tags: the tag 'NoTag' (every object's default) is missing",
      "p.json: collisions.Default[0]: unknown layer 'Ground'",
      "p.json: collisions.Sky: unknown layer 'Sky'",
  };
  EXPECT_EQ(report.errors, expected);
  EXPECT_EQ(project.LayerByName("Enemy"), 10);  // unchanged
}

TEST(ProjectConfig, MissingSectionsAndBadJson) {
  ProjectConfig project;
  // An empty layers object is accepted; just the two absent sections are reported.
  EXPECT_EQ(project.LoadText(R"({"layers": {}})", "p.json").errors,
            (std::vector<std::string>{"p.json: tags: missing", "p.json: collisions: missing"}));
  EXPECT_EQ(project.LoadText("[1]", "p.json").Message(),
            "p.json: expected an object with \"layers\", \"tags\" and \"collisions\", got a list");
  // The text is 11 characters long, so the error at its end is placed in column 12.
  EXPECT_EQ(project.LoadText("{\"layers\": ", "p.json").Message(),
            "p.json: not valid JSON: line 1, column 12: syntax error while parsing value - "
            "unexpected end of input; expected '[', '{', or a literal");
  EXPECT_EQ(project.LoadFile("/nonexistent/project.json").Message(),
            "/nonexistent/project.json: cannot be read (the project file must exist)");
}

}  // namespace
