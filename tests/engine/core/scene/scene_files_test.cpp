/*
 * Opens a data folder on disk, then loads scenes from it by name through the world's scene
 * manager. Open reads the project file and the templates and makes the scenes known to the world;
 * a scene's own content is checked when it is loaded. A failure at either stage gives a message
 * with the file's path and leaves the world as it was.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/scene/scene_files.h"
#include "scene_test_support.h"
#include "support/world_fixture.h"

namespace {

using scene_test::Gun;

class SceneFilesTest : public testing_support::WorldFixture {
 protected:
  // Writes a small valid project for each test. Broken.json is there throughout, and Open still
  // succeeds, because a bad scene matters only once it is loaded.
  void SetUp() override {
    dir.Write("project.json", scene_test::PROJECT_JSON);
    dir.Write("templates/Bullet.json", R"({"name": "Bullet", "layer": "Bullet"})");
    dir.Write("scenes/MainScene.json", R"({"objects": [
      {"name": "Turret", "tag": "Player", "components": [{"type": "Gun", "bullet": "Bullet"}]}
    ]})");
    dir.Write("scenes/Broken.json", R"({"objects": [{"name": "X", "tag": "Boss"}]})");
  }
  scene_test::TempDir dir;
  engine::SceneFiles files;
};

TEST_F(SceneFilesTest, LoadsScenesByNameFromTheDataFolder) {
  const engine::DataReport report = files.Open(world, dir.Path());
  ASSERT_TRUE(report.Ok()) << report.Message();
  EXPECT_EQ(files.Project().LayerByName("Bullet"), 11);
  EXPECT_NE(world.FindTemplate("Bullet"), nullptr);
  EXPECT_TRUE(world.Scenes().HasScene("MainScene"));
  EXPECT_FALSE(world.Scenes().HasScene("Missing"));

  ASSERT_TRUE(world.Scenes().LoadSceneNow("MainScene"));
  EXPECT_EQ(world.Scenes().ActiveSceneName(), "MainScene");
  std::vector<engine::Entity*> players = world.FindWithTag("Player");
  ASSERT_EQ(players.size(), 1u);
  // The gun refers to the world's own template object and not to a copy of it.
  EXPECT_EQ(players[0]->GetComponent<Gun>()->bullet.Get(), world.FindTemplate("Bullet"));

  // Loading again replaces the scene; the shared template is the same one.
  ASSERT_TRUE(world.Scenes().LoadSceneNow("MainScene"));
  // Still one player straight after the call, so the old scene's objects are no longer found by
  // then.
  EXPECT_EQ(world.FindWithTag("Player").size(), 1u);
  EXPECT_EQ(world.TemplateNames(), std::vector<std::string>{"Bullet"});
}

TEST_F(SceneFilesTest, BrokenSceneBuildsNothingAndKeepsTheCurrentScene) {
  ASSERT_TRUE(files.Open(world, dir.Path()).Ok());
  ASSERT_TRUE(world.Scenes().LoadSceneNow("MainScene"));
  std::string error;
  // The error text is optional; other calls here leave it out and use just the result.
  EXPECT_FALSE(world.Scenes().LoadSceneNow("Broken", &error));
  EXPECT_EQ(error, dir.Path() + "/scenes/Broken.json: objects[0].tag: unknown tag 'Boss'");
  EXPECT_EQ(world.Scenes().ActiveSceneName(), "MainScene");
  EXPECT_EQ(world.FindWithTag("Player").size(), 1u);
}

TEST_F(SceneFilesTest, NamesThatCouldLeaveTheFolderAreNoScenes) {
  // This file really exists one level above scenes/, so "../outside" has to be refused for its
  // name and not for want of a file.
  dir.Write("outside.json", R"({"objects": []})");
  ASSERT_TRUE(files.Open(world, dir.Path()).Ok());
  for (const char* name : {"../outside", "/etc/passwd", "Main Scene", "", "a/b", "."}) {
    EXPECT_FALSE(files.HasScene(name)) << name;
  }
  EXPECT_FALSE(engine::IsDataName(".."));
  EXPECT_TRUE(engine::IsDataName("MetalCreateScene"));
}

TEST_F(SceneFilesTest, MissingFolderOrProjectFileIsAClearError) {
  EXPECT_EQ(files.Open(world, dir.Path() + "/nope").Message(),
            dir.Path() + "/nope: the data folder does not exist");
  scene_test::TempDir empty;
  EXPECT_EQ(files.Open(world, empty.Path()).Message(),
            empty.Path() + "/project.json: cannot be read (the project file must exist)");
  // The fixture's folder does hold MainScene, but neither failed Open made any scenes known to the
  // world.
  EXPECT_FALSE(world.Scenes().HasScene("MainScene"));
}

TEST_F(SceneFilesTest, BrokenTemplateStopsOpening) {
  dir.Write("templates/Enemy.json", R"({"name": "Enemy", "components": [{"type": "Nope"}]})");
  EXPECT_EQ(files.Open(world, dir.Path()).Message(),
            dir.Path() + "/templates/Enemy.json: components[0].type: unknown component 'Nope'");
  // Bullet.json is valid, yet it is not registered either: one broken template holds back all of
  // them.
  EXPECT_TRUE(world.TemplateNames().empty());
  EXPECT_FALSE(world.Scenes().HasScene("MainScene"));
}

}  // namespace
