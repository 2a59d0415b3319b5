/*
 * Writes a small project to a temporary folder, opens it into a world, then edits the main scene
 * on disk and drives the reloader by hand with made-up times. MainScene builds the scene text both
 * before and after the edit, so the two differ just in the parts of the template. The world is
 * then searched for what the edit brought.
 */
#include "app/devtools/live_reload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/scene/scene_files.h"
#include "engine/core/scene/world.h"

namespace app {
namespace {
namespace fs = std::filesystem;

// A scene of three rows made from one template; the template gets a second part on disk.
std::string MainScene(const std::string& rowParts) {
  return R"({"templates": {"Row": {"name": "Row", "children": [)" + rowParts + R"(]}},
    "objects": [{"name": "Menu", "children": [
      {"template": "Row", "name": "A"}, {"template": "Row", "name": "B"},
      {"template": "Row", "name": "C", "transform": {"position": [0, 2, 0]}}]}]})";
}

TEST(LiveReloadTest, AChangedTemplateReachesEveryInstance) {
  const fs::path dir =
      fs::temp_directory_path() /
      ("reload-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // The folder name can repeat from one run to the next, so leftovers are removed first.
  fs::remove_all(dir);
  for (const char* folder : {"scenes", "templates", "sounds"}) {
    fs::create_directories(dir / folder);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the next step reads it.
  const auto write = [&dir](const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::trunc) << text;
  };
  write("project.json", R"({"layers": {"Default": 0}, "tags": ["NoTag"], "collisions": {}})");
  write("scenes/MetalCreateScene.json", R"({"objects": []})");
  write("scenes/MainScene.json", MainScene(R"({"name": "Label"})"));

  engine::World world;
  engine::SceneFiles files;
  const engine::DataReport opened = files.Open(world, dir.string());
  ASSERT_TRUE(opened.Ok()) << opened.Message();
  std::string problem;
  ASSERT_TRUE(world.Scenes().LoadSceneNow("MainScene", &problem)) << problem;
  LiveReload reload(files, dir.string(), "MainScene");
  double now = 0;
  reload.BetweenFrames(world, now);

  write("scenes/MainScene.json", MainScene(R"({"name": "Label"}, {"name": "Price"})"));
  // Each look comes one and a half poll intervals after the one before, so time enough for a poll
  // has passed.
  for (int look = 0; look < 4; ++look) {
    reload.BetweenFrames(world, now += 1.5 * DataWatcher::POLL_SECONDS);
  }
  const auto rows = world.FindAllByName("Price");
  ASSERT_EQ(rows.size(), 3u) << "every row has the template's new part";
  for (engine::Entity* price : rows) {
    engine::Entity* row = price->GetTransform().Parent();
    // Label and Price: the old part is neither lost nor doubled.
    EXPECT_EQ(row->GetTransform().ChildCount(), 2);
    EXPECT_EQ(row->GetTransform().Parent()->Name(), "Menu");
  }
  // The position that C sets for itself outlives the change of its template.
  EXPECT_EQ(world.FindByName("C")->GetTransform().LocalPosition().y, 2.0f);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace app
