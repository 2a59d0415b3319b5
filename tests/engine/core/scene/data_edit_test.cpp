/*
 * Checks the editing of data files as text: splitting "file:place" into its parts, setting one
 * value at such a place, and writing a copy of a data folder with some files replaced. The file
 * and place that ParseDataFieldPath yields are what SetDataField takes, and WriteDataOverlay takes
 * the edited text together with its file name. Refusals come back as false with a message in
 * error. The last test joins the steps on folders on disk and runs the data check on the result.
 */
#include "engine/core/scene/data_edit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/commands/check_data_command.h"
#include "scene_test_support.h"

namespace {

TEST(DataFieldPath, ReadsFilesOfTheDataFolderAndPlacesAsCheckDataWritesThem) {
  struct Case {
    const char* text;
    const char* file;  // nullptr: refused
    const char* place;
  };
  // Accepted files are project.json, sounds/effects.json and .json files directly inside templates
  // or scenes. A blank after the colon is dropped, so a place can be pasted from a message. A
  // place is required, its indices must be numbers in closed brackets, and no name in it may be
  // empty.
  const Case cases[] = {
      {"templates/EnemySlime.json:components[0].health", "templates/EnemySlime.json",
       "components[0].health"},
      {"scenes/Main.json: objects[2].children[0].components[1].keys[3][1]", "scenes/Main.json",
       "objects[2].children[0].components[1].keys[3][1]"},
      {"project.json:tags[1]", "project.json", "tags[1]"},
      {"sounds/effects.json:clips.Shot.frequency", "sounds/effects.json", "clips.Shot.frequency"},
      {"templates/EnemySlime.json", nullptr, nullptr},
      {"templates/../secret.json:a", nullptr, nullptr},
      {"/etc/passwd.json:a", nullptr, nullptr},
      {"templates/sub/A.json:a", nullptr, nullptr},
      {"other/A.json:a", nullptr, nullptr},
      {"templates/A.txt:a", nullptr, nullptr},
      {"templates/A.json:", nullptr, nullptr},
      {"templates/A.json:components[x]", nullptr, nullptr},
      {"templates/A.json:components[0]..health", nullptr, nullptr},
      {"templates/A.json:components[0", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    engine::DataFieldPath path;
    std::string error;
    const bool ok = engine::ParseDataFieldPath(c.text, path, error);
    EXPECT_EQ(ok, c.file != nullptr) << c.text << ": " << error;
    // Both are tested because comparing a std::string with a null file would be undefined when a
    // case that should be refused gets through.
    if (ok && c.file) {
      EXPECT_EQ(path.file, c.file);
      EXPECT_EQ(path.place, c.place);
    } else {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

// The order of the keys matters: a test below expects type, speed and path to stay in this order
// after an edit.
constexpr const char* ENEMY = R"({
  "name": "Enemy",
  "components": [
    {"type": "Walker", "speed": 1.5, "path": [[0, 0], [1, 2]]}
  ]
})";

// Works on a fresh copy of ENEMY, so edits from several calls do not add up. A refusal gives "",
// in which no search finds anything, so callers that look for the new value fail without checking
// error.
std::string Set(const std::string& place, const std::string& value, std::string& error) {
  std::string text = ENEMY;
  const std::string before = text;
  if (!engine::SetDataField(text, {"templates/Enemy.json", place}, value, error)) {
    EXPECT_EQ(text, before) << "a refused edit changed the file";
    return "";
  }
  return text;
}

TEST(SetDataField, SetsTheNamedFieldAndNothingElse) {
  std::string error;
  const std::string text = Set("components[0].speed", "4", error);
  ASSERT_TRUE(error.empty()) << error;
  // The text is written out again from the parsed data, so the tests search for single fields
  // instead of comparing the whole file.
  EXPECT_NE(text.find("\"speed\": 4"), std::string::npos) << text;
  EXPECT_NE(text.find("\"type\": \"Walker\""), std::string::npos);
  // Keys keep their order: messages about the file come in the order it was written.
  EXPECT_LT(text.find("\"type\""), text.find("\"speed\""));
  EXPECT_LT(text.find("\"speed\""), text.find("\"path\""));

  // ENEMY holds no 7, so one that is found came from the edit, which turns [1, 2] into [7, 2].
  EXPECT_NE(Set("components[0].path[1][0]", "7", error).find("7"), std::string::npos);
  // A field the file leaves at its default is added; the data check says whether it exists.
  EXPECT_NE(Set("components[0].turnSpeed", "90", error).find("\"turnSpeed\": 90"),
            std::string::npos);
  // What does not read as JSON is a text; lists and texts in quotes are values too.
  EXPECT_NE(Set("components[0].type", "Runner", error).find("\"type\": \"Runner\""),
            std::string::npos);
  // The old value's kind does not bind the new one: speed was a number and takes a list, then a
  // text. Whether the kind fits the field is left to the data check.
  EXPECT_NE(Set("components[0].speed", "[1, 2]", error).find("\"speed\": ["), std::string::npos);
  EXPECT_NE(Set("components[0].speed", "\"fast\"", error).find("\"speed\": \"fast\""),
            std::string::npos);
  // A scene's instance names the fields it overrides with dots inside the key.
  std::string scene = R"({"objects": [{"template": "Row", "overrides": {
      "Title/Text.text": "a", "Icon.size": [1, 2]}}]})";
  // After "overrides" the rest is one key, "Title/Text.text", and its dot does not lead into a
  // nested object. The three edits build up in the same scene text.
  ASSERT_TRUE(engine::SetDataField(scene, {"scenes/A.json", "objects[0].overrides.Title/Text.text"},
                                   "\"b\"", error))
      << error;
  // Here the key is "Icon.size", and the index then picks the second number of its list.
  ASSERT_TRUE(engine::SetDataField(scene, {"scenes/A.json", "objects[0].overrides.Icon.size[1]"},
                                   "5", error))
      << error;
  // A key that is not there yet is added whole, dots included.
  ASSERT_TRUE(engine::SetDataField(scene, {"scenes/A.json", "objects[0].overrides.Bar/Image.fill"},
                                   "0.5", error))
      << error;
  EXPECT_NE(scene.find("\"Title/Text.text\": \"b\""), std::string::npos) << scene;
  EXPECT_NE(scene.find("5\n"), std::string::npos) << scene;
  EXPECT_NE(scene.find("\"Bar/Image.fill\": 0.5"), std::string::npos) << scene;
}

TEST(SetDataField, RefusesAPlaceThatIsNotThereWithThePlace) {
  struct Case {
    const char* place;
    const char* message;
  };
  // The message names the path up to the first step that fails, then why. For components[1].speed
  // that is components[1], since the list has a single entry; speed is never looked at.
  const Case cases[] = {
      {"components[1].speed",
       "templates/Enemy.json: components[1]: no such place (components "
       "holds 1 entry)"},
      {"component[0].speed",
       "templates/Enemy.json: component: no such place (the file has no "
       "'component')"},
      {"components[0].speed.x",
       "templates/Enemy.json: components[0].speed.x: no such place "
       "(components[0].speed is a float, not an object)"},
      {"name[0]", "templates/Enemy.json: name[0]: no such place (name is a text, not a list)"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The value 1 is fine everywhere, so only the place can cause the refusal.
    EXPECT_EQ(Set(c.place, "1", error), "");
    EXPECT_EQ(error, c.message);
  }
  // A text that breaks off is no JSON at all. The refusal then has no place to give, but must
  // still name the file.
  std::string text = "{\"name\": ";
  std::string error;
  EXPECT_FALSE(engine::SetDataField(text, {"templates/Enemy.json", "name"}, "1", error));
  EXPECT_NE(error.find("templates/Enemy.json"), std::string::npos) << error;
}

std::string ReadAll(const std::string& path) {
  // Binary mode keeps line ends as they are on disk, so the comparisons are byte for byte. A file
  // that cannot be opened reads as "".
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DataOverlay, ReadsAsTheBaseWithTheEditedFilesAndLeavesTheBaseAlone) {
  scene_test::TempDir base;
  base.Write("project.json", scene_test::PROJECT_JSON);
  base.Write("templates/Shell.json", R"({"name": "Shell"})");
  base.Write("scenes/MainScene.json", R"({"objects": [{"name": "A"}]})");
  base.Write("scenes/MetalCreateScene.json", R"({"objects": []})");
  scene_test::TempDir made;
  // Must be a folder that does not exist yet, because writing to one already made is refused, as
  // the end of this test shows.
  const std::string overlay = made.Path() + "/variant";

  std::string scene = ReadAll(base.Path() + "/scenes/MainScene.json");
  std::string error;
  // The edit happens in memory and accepts a tag the project does not know; only the check of the
  // finished copy reports it.
  ASSERT_TRUE(
      engine::SetDataField(scene, {"scenes/MainScene.json", "objects[0].tag"}, "Boss", error));
  ASSERT_TRUE(
      engine::WriteDataOverlay(base.Path(), {{"scenes/MainScene.json", scene}}, overlay, error))
      << error;
  EXPECT_EQ(ReadAll(overlay + "/templates/Shell.json"), R"({"name": "Shell"})");
  EXPECT_EQ(ReadAll(overlay + "/scenes/MetalCreateScene.json"), R"({"objects": []})");
  EXPECT_EQ(ReadAll(base.Path() + "/scenes/MainScene.json"), R"({"objects": [{"name": "A"}]})");
  // The copy is checked as a whole, and its problem named inside it.
  const app::CommandResult checked = app::CheckData(overlay);
  // The full text is compared, so the edited tag is the only problem in the copy, and the path
  // leads into the overlay and not into the base.
  EXPECT_EQ(checked.error, overlay +
                               "/scenes/MainScene.json: objects[0].tag: unknown tag 'Boss'\n"
                               "check-data: 1 problem\n");

  EXPECT_FALSE(engine::WriteDataOverlay(base.Path(), {}, overlay, error)) << "made twice";
  // The two last refusals use targets of their own, /b and /c, so an existing folder cannot be the
  // cause: first the base is missing, then the edited file lies outside the known data folders.
  EXPECT_FALSE(engine::WriteDataOverlay(base.Path() + "/missing", {}, made.Path() + "/b", error));
  EXPECT_FALSE(
      engine::WriteDataOverlay(base.Path(), {{"nowhere/A.json", "{}"}}, made.Path() + "/c", error));
}

}  // namespace
