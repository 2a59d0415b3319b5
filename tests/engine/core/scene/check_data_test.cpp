/*
 * Runs the data checker over small data folders written to a temporary directory and compares its
 * exit code and its full text. CheckData walks the project file, templates and scenes, gathers all
 * the problems instead of stopping at the first, and ends with a count; problems go to the error
 * text with exit code 1, success to the output text with code 0. CheckGameDataRules is called on
 * its own for rules about level curves that span scenes. Whole strings are compared, so the order
 * of the problems matters too.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/commands/check_data_command.h"
#include "app/commands/game_data_rules.h"
#include "scene_test_support.h"

namespace {

// The project's own data/ is checked by the real program (tests/e2e), which links every
// component the game registers; this program knows only the engine's core.

TEST(CheckData, ListsEveryProblemInEveryFile) {
  // MainScene and MetalCreateScene are written because their absence would be reported as well and
  // change the count. The text file shows that entries without the data file ending are passed
  // over.
  scene_test::TempDir dir;
  dir.Write("project.json", scene_test::PROJECT_JSON);
  dir.Write("templates/Bullet.json", R"({"name": "Bullet", "layer": "Sky"})");
  dir.Write("templates/Shell.json", R"({"name": "Shell"})");
  // Uses the broken Bullet: that is reported once, at the template, not here again.
  dir.Write("scenes/A.json", R"({"objects": [{"name": "G", "components": [
      {"type": "Gun", "bullet": "Bullet", "spares": ["Shel"]}]}]})");
  dir.Write("scenes/B.json", R"({"objects": [{"name": "G", "tag": "Boss"}]})");
  dir.Write("scenes/MainScene.json", R"({"objects": []})");
  dir.Write("scenes/MetalCreateScene.json", R"({"objects": []})");
  dir.Write("scenes/notes.txt", "not data");
  const app::CommandResult result = app::CheckData(dir.Path());
  EXPECT_EQ(result.exitCode, 1);
  const std::string& d = dir.Path();
  // Templates come before scenes, and scenes follow by name. The misspelt 'Shel' is reported with
  // its index in the list, although the template Shell exists.
  EXPECT_EQ(result.error, d + "/templates/Bullet.json: layer: unknown layer 'Sky'\n" + d +
                              "/scenes/A.json: objects[0].components[0].spares[0]: no template "
                              "named 'Shel'\n" +
                              d + "/scenes/B.json: objects[0].tag: unknown tag 'Boss'\n" +
                              "check-data: 3 problems\n");
}

TEST(CheckData, SoundFolderSaysSoAndMissingFolderFails) {
  scene_test::TempDir dir;
  dir.Write("project.json", scene_test::PROJECT_JSON);
  dir.Write("scenes/MainScene.json", R"({"objects": [{"name": "A"}]})");
  dir.Write("scenes/MetalCreateScene.json", R"({"objects": []})");
  app::CommandResult result = app::CheckData(dir.Path());
  EXPECT_EQ(result.exitCode, 0);
  // The three files are project.json and the two scenes, so the project file is counted too.
  EXPECT_EQ(result.output, "check-data: " + dir.Path() + ": 3 files, no problems\n");

  result = app::CheckData(dir.Path() + "/missing");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.error, dir.Path() +
                              "/missing: the data folder does not exist\n"
                              "check-data: 1 problem\n");
}

// What the listing used to pass over in silence: the scene the game starts in and the metal
// screen it loads, and entries named like data files that cannot be read as one.
TEST(CheckData, AMissingStartSceneAndEntriesThatAreNoFiles) {
  scene_test::TempDir dir;
  dir.Write("project.json", scene_test::PROJECT_JSON);
  dir.Write("templates/Real.json", R"({"name": "Real"})");
  dir.Write("scenes/Other.json", R"({"objects": []})");
  // create_directory makes just the last folder of a path, so templates/ has to exist by now.
  std::filesystem::create_directory(dir.Path() + "/templates/Folder.json");
  // A link target is resolved from the link's own folder, so Loop.json points at itself and
  // Dangling.json at a file that is not there.
  std::filesystem::create_symlink("Loop.json", dir.Path() + "/scenes/Loop.json");
  std::filesystem::create_symlink("Gone.json", dir.Path() + "/scenes/Dangling.json");
  const app::CommandResult result = app::CheckData(dir.Path());
  EXPECT_EQ(result.exitCode, 1);
  const std::string& d = dir.Path();
  const std::string odd =
      ": not a regular file (a folder, or a link that leads nowhere); a data file must be a "
      "plain file\n";
  // Five problems: one odd template, two missing scenes and two odd links. Dangling is listed
  // before Loop although it was created after it, so the listing does not depend on creation
  // order.
  EXPECT_EQ(result.error, d + "/templates/Folder.json" + odd + d +
                              "/scenes/MainScene.json: missing; the game loads this scene\n" + d +
                              "/scenes/MetalCreateScene.json: missing; the game loads this "
                              "scene\n" +
                              d + "/scenes/Dangling.json" + odd + d + "/scenes/Loop.json" + odd +
                              "check-data: 5 problems\n");
}

// Covers two rules. The key's curve must stay below 100, so a maxValue of exactly 100 already
// fails. Curves with the same dataKey must agree in all scenes, and 20 against 25 does not.
TEST(CheckData, RelicCurvesThatMetalProductionReads) {
  scene_test::TempDir dir;
  dir.Write("project.json", scene_test::PROJECT_JSON);
  // Unknown component types are the loader's concern; these rules read the fields only.
  dir.Write("scenes/Main.json", R"({"objects": [{"name": "Relics", "children": [
      {"name": "Key", "components": [{"type": "LevelHandler", "dataKey": "RelicVersatileKeyData",
        "minValue": 0, "maxValue": 100, "maxLevel": 10}]},
      {"name": "Clover", "components": [{"type": "LevelHandler", "dataKey": "RelicLuckyCloverData",
        "maxValue": 20, "maxLevel": 10}]}]}]})");
  dir.Write("scenes/Metal.json", R"({"objects": [{"name": "Clover", "components": [
      {"type": "LevelHandler", "dataKey": "RelicLuckyCloverData", "maxValue": 25, "maxLevel": 10}]}]})");
  const std::vector<std::string> errors = app::CheckGameDataRules(dir.Path()).errors;
  const std::string& d = dir.Path();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], d + "/scenes/Main.json: /Relics/Key (RelicVersatileKeyData): the value "
                           "reaches 100; it must stay below 100, or metal creators would need "
                           "less than one unit per metal");
  // The later scene is the one blamed, and the message names the earlier object it was compared
  // with. Objects are given by their path of names, so a nested one shows its parent.
  EXPECT_EQ(errors[1], d +
                           "/scenes/Metal.json: /Clover (RelicLuckyCloverData): the curve "
                           "differs from " +
                           d +
                           "/scenes/Main.json: /Relics/Clover "
                           "(RelicLuckyCloverData) (minValue, maxValue and maxLevel must match)");
}

}  // namespace
