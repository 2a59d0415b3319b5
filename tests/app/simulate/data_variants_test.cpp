/*
 * Covers the path from a field setting on the command line to data folders ready to run.
 * ParseFieldSweep splits one text into a field path and its values, VariantGrid multiplies folders
 * and sweeps into labelled variants, and VariantFolders turns a variant into a folder on disk.
 * Sweep and Labels keep the grid tests short, and the folder test feeds a grid's variants to Make.
 */
#include "app/simulate/data_variants.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(FieldSweep, SplitsValuesAtCommasOutsideListsAndTexts) {
  struct Case {
    const char* text;
    std::vector<std::string> values;  // empty: refused
  };
  // Commas inside brackets, braces or quotes belong to the value, and an escaped quote does not
  // end a text. An empty value, a missing equals sign and a path that climbs out of the data
  // folder are refused.
  const Case cases[] = {
      {"templates/A.json:components[0].health=10,20,40", {"10", "20", "40"}},
      {"templates/A.json:components[0].health=7", {"7"}},
      {"templates/A.json:components[0].at=[0,1],[1,2]", {"[0,1]", "[1,2]"}},
      {"templates/A.json:components[0].text=\"a,b\",\"c\\\",d\"", {"\"a,b\"", "\"c\\\",d\""}},
      {"templates/A.json:components[0].map={\"a\":1,\"b\":2},3", {"{\"a\":1,\"b\":2}", "3"}},
      {"templates/A.json:components[0].health=", {}},
      {"templates/A.json:components[0].health=1,,2", {}},
      {"templates/A.json:components[0].health", {}},
      {"../A.json:components[0].health=1", {}},
  };
  for (const Case& c : cases) {
    app::FieldSweep sweep;
    std::string error;
    const bool ok = app::ParseFieldSweep(c.text, sweep, error);
    EXPECT_EQ(ok, !c.values.empty()) << c.text << ": " << error;
    if (ok) {
      EXPECT_EQ(sweep.values, c.values) << c.text;
      EXPECT_EQ(sweep.path.file, "templates/A.json");
    }
  }
}

// A failed parse is recorded as a test failure but does not stop the test; the caller then goes on
// with whatever the sweep holds.
app::FieldSweep Sweep(const std::string& text) {
  app::FieldSweep sweep;
  std::string error;
  EXPECT_TRUE(app::ParseFieldSweep(text, sweep, error)) << error;
  return sweep;
}

std::vector<std::string> Labels(const std::vector<app::DataVariant>& variants) {
  std::vector<std::string> labels;
  for (const app::DataVariant& v : variants) {
    labels.push_back(v.label);
  }
  return labels;
}

TEST(VariantGrid, EveryCombinationInReadingOrderNamedByTheFieldsSet) {
  std::vector<app::DataVariant> grid;
  std::string error;
  ASSERT_TRUE(app::VariantGrid({"data"}, false,
                               {Sweep("templates/A.json:components[0].health=1,2"),
                                Sweep("templates/B.json:components[1].speed=5,6,7")},
                               grid, error));
  // Two values times three make six variants, with the last field changing fastest. Index 5 is
  // therefore 1 * 3 + 2: the second health with the third speed.
  EXPECT_EQ(Labels(grid),
            (std::vector<std::string>{"health=1 speed=5", "health=1 speed=6", "health=1 speed=7",
                                      "health=2 speed=5", "health=2 speed=6", "health=2 speed=7"}));
  ASSERT_EQ(grid[5].settings.size(), 2u);
  EXPECT_EQ(grid[5].settings[1].first.file, "templates/B.json");
  EXPECT_EQ(grid[5].settings[1].second, "7");

  // Two fields of one name are told apart by their whole path; folders name themselves.
  ASSERT_TRUE(app::VariantGrid({"a", "b"}, true,
                               {Sweep("templates/A.json:components[0].health=1"),
                                Sweep("templates/B.json:components[0].health=2")},
                               grid, error));
  // The grid still held six entries from the call above, so these two show that a call replaces
  // its contents. Folders vary slowest.
  EXPECT_EQ(
      Labels(grid),
      (std::vector<std::string>{
          "a templates/A.json:components[0].health=1 templates/B.json:components[0].health=2",
          "b templates/A.json:components[0].health=1 templates/B.json:components[0].health=2"}));
  // With no sweeps each folder is one variant, labelled with the folder as it was given.
  ASSERT_TRUE(app::VariantGrid({"x/data"}, true, {}, grid, error));
  EXPECT_EQ(Labels(grid), std::vector<std::string>{"x/data"});

  // The space after the colon makes the texts differ, but both name the same field. The message
  // quotes the second spelling.
  EXPECT_FALSE(app::VariantGrid({"data"}, false,
                                {Sweep("templates/A.json:components[0].health=1"),
                                 Sweep("templates/A.json: components[0].health=2")},
                                grid, error));
  EXPECT_EQ(error,
            "--set templates/A.json: components[0].health is given twice; list all its values in "
            "one");
  // 12 * 12 * 12 = 1728 combinations. The sweep is also the same field three times, yet the
  // message must be the one about the number of variants.
  const app::FieldSweep big = Sweep("templates/A.json:a=1,2,3,4,5,6,7,8,9,10,11,12");
  EXPECT_FALSE(app::VariantGrid({"data"}, false, {big, big, big}, grid, error));
  EXPECT_NE(error.find("at most 1000 variants"), std::string::npos) << error;
}

// A file that can't be opened reads as an empty text, so the comparisons below fail instead of
// crashing.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(VariantFolders, MadeFromTheBaseWithTheFieldsSetAndRemovedAfterwards) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folders.
  const fs::path base = fs::temp_directory_path() / ("variants-base-" + std::to_string(getpid()));
  fs::create_directories(base / "templates");
  std::ofstream(base / "templates/A.json") << R"({"name": "A", "components": [{"health": 1}]})";
  std::ofstream(base / "project.json") << "{}";

  std::vector<app::DataVariant> grid;
  std::string error;
  ASSERT_TRUE(app::VariantGrid({base.string()}, false,
                               {Sweep("templates/A.json:components[0].health=5,6")}, grid, error));
  std::string first, second, plain;
  {
    // Lives in a block of its own so that its destructor runs before the checks on what is left.
    // The folder names are declared outside to outlast it.
    app::VariantFolders folders;
    ASSERT_TRUE(folders.Make(grid[0], first, error)) << error;
    ASSERT_TRUE(folders.Make(grid[1], second, error)) << error;
    EXPECT_NE(ReadAll(first + "/templates/A.json").find("\"health\": 5"), std::string::npos);
    EXPECT_NE(ReadAll(second + "/templates/A.json").find("\"health\": 6"), std::string::npos);
    EXPECT_EQ(ReadAll(second + "/project.json"), "{}");
    // A variant without settings gets the base folder itself, not a copy. The base must therefore
    // survive the cleanup, as the last checks show.
    ASSERT_TRUE(folders.Make({"plain", base.string(), {}}, plain, error));
    EXPECT_EQ(plain, base.string());

    // The base has one component, so index 3 names no place, and Make fails instead of adding one.
    app::DataVariant missing = grid[0];
    missing.settings[0].first.place = "components[3].health";
    std::string folder;
    EXPECT_FALSE(folders.Make(missing, folder, error));
    EXPECT_EQ(error, "templates/A.json: components[3]: no such place (components holds 1 entry)");
  }
  EXPECT_FALSE(fs::exists(first));
  // The new values went into the made folders; the base file keeps its 1.
  EXPECT_NE(ReadAll((base / "templates/A.json").string()).find("\"health\": 1"), std::string::npos);
  fs::remove_all(base);
}

}  // namespace
