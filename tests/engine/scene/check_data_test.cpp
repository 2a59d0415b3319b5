#include <gtest/gtest.h>

#include "app/commands/check_data_command.h"
#include "scene_test_support.h"

namespace {

// The project's own data/ is checked by the real program (tests/e2e), which links every
// component the game registers; this program knows only the engine's core.

TEST(CheckData, ListsEveryProblemInEveryFile) {
  scene_test::TempDir dir;
  dir.Write("project.json", scene_test::PROJECT_JSON);
  dir.Write("templates/Bullet.json", R"({"name": "Bullet", "layer": "Sky"})");
  dir.Write("templates/Shell.json", R"({"name": "Shell"})");
  // Uses the broken Bullet: that is reported once, at the template, not here again.
  dir.Write("scenes/A.json", R"({"objects": [{"name": "G", "components": [
      {"type": "Gun", "bullet": "Bullet", "spares": ["Shel"]}]}]})");
  dir.Write("scenes/B.json", R"({"objects": [{"name": "G", "tag": "Boss"}]})");
  dir.Write("scenes/Fine.json", R"({"objects": []})");
  dir.Write("scenes/notes.txt", "not data");
  const app::CommandResult result = app::CheckData(dir.Path());
  EXPECT_EQ(result.exitCode, 1);
  const std::string& d = dir.Path();
  EXPECT_EQ(result.error, d + "/templates/Bullet.json: layer: unknown layer 'Sky'\n" + d +
                              "/scenes/A.json: objects[0].components[0].spares[0]: no template "
                              "named 'Shel'\n" +
                              d + "/scenes/B.json: objects[0].tag: unknown tag 'Boss'\n" +
                              "check-data: 3 problems\n");
}

TEST(CheckData, SoundFolderSaysSoAndMissingFolderFails) {
  scene_test::TempDir dir;
  dir.Write("project.json", scene_test::PROJECT_JSON);
  dir.Write("scenes/Fine.json", R"({"objects": [{"name": "A"}]})");
  app::CommandResult result = app::CheckData(dir.Path());
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "check-data: " + dir.Path() + ": 2 files, no problems\n");

  result = app::CheckData(dir.Path() + "/missing");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.error, dir.Path() +
                              "/missing: the data folder does not exist\n"
                              "check-data: 1 problem\n");
}

}  // namespace
