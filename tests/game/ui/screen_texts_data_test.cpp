// The texts the game's scene data gives the main screen and the metal screen are the ones the
// hand-built screens of the other tests use.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/screen_texts.h"
#include "game/ui/scene_json.h"

namespace game {
namespace {

using Json = nlohmann::json;

using scene_json::FindByPath;
using scene_json::ReadScene;

// Searches depth first: an object's own components come before its children, and its whole subtree
// before its next sibling, so the first match in that order wins. The result is a copy, so it
// stays valid after the searched JSON is gone.
std::optional<Json> FindComponent(const Json& objects, const std::string& type) {
  for (const Json& object : objects) {
    // A missing "components" key reads as an empty array, so plain grouping objects are passed
    // over and only their children are searched.
    for (const Json& c : object.value("components", Json::array())) {
      if (c.value("type", "") == type) {
        return c;
      }
    }
    if (auto inside = FindComponent(object.value("children", Json::array()), type)) {
      return inside;
    }
  }
  return std::nullopt;
}

TEST(ScreenTextsData, TheMainSceneGivesTheMainScreenTheGameTexts) {
  // The parsed scene is a temporary that dies at the end of this statement; only the copied
  // component lives on.
  const std::optional<Json> data =
      FindComponent(ReadScene("MainScene")["objects"], "MainUIManager");
  ASSERT_TRUE(data);
  // A field absent from the data reads as "", so it fails against any non-empty expected text, and
  // the field name in the message tells which one.
  for (const auto& [field, text] : GameMainScreenTexts()) {
    EXPECT_EQ(data->value(field, ""), text) << field;
  }
  // Vectors compare whole, so the order and number of entries must match too.
  EXPECT_EQ(data->value("warningTexts", std::vector<std::string>{}), GameWarningTexts());
  EXPECT_EQ(data->value("amountUnits", std::vector<std::string>{}), GameAmountUnits());
}

TEST(ScreenTextsData, TheMainScenesPopupsHaveTheGameTexts) {
  const Json scene = ReadScene("MainScene");
  const std::optional<Json> time = FindComponent(scene["objects"], "TimeResultPopupHandler");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->value("recordFormat", ""), GAME_RECORD_FORMAT);
  EXPECT_EQ(time->value("prevRecordFormat", ""), GAME_PREV_RECORD_FORMAT);
  const std::optional<Json> relic = FindComponent(scene["objects"], "RelicGetPopupHandler");
  ASSERT_TRUE(relic);
  EXPECT_EQ(relic->value("gotFormat", ""), GAME_RELIC_GOT_FORMAT);
  EXPECT_EQ(relic->value("relicNames", std::vector<std::string>{}), GameRelicNames());
}

// Walks in the same order as FindComponent but keeps going after a match, gathering every one,
// including several on one object.
std::vector<Json> FindComponents(const Json& objects, const std::string& type) {
  std::vector<Json> found;
  for (const Json& object : objects) {
    for (const Json& c : object.value("components", Json::array())) {
      if (c.value("type", "") == type) {
        found.push_back(c);
      }
    }
    for (Json& inside : FindComponents(object.value("children", Json::array()), type)) {
      found.push_back(std::move(inside));
    }
  }
  return found;
}

TEST(ScreenTextsData, TheMainScenesRelicRowsAndMoveToggleHaveTheGameTexts) {
  const Json scene = ReadScene("MainScene");
  const std::vector<Json> rows = FindComponents(scene["objects"], "RelicLevelHandler");
  // Without this count, an empty result would skip the loop below and pass unnoticed.
  EXPECT_EQ(rows.size(), 10u);
  for (const Json& row : rows) {
    EXPECT_EQ(row.value("notOwnedText", ""), GAME_NOT_OWNED_TEXT) << row.value("dataKey", "");
  }
  const std::optional<Json> toggle = FindComponent(scene["objects"], "MoveTurretButtonHandler");
  ASSERT_TRUE(toggle);
  EXPECT_EQ(toggle->value("moveLabel", ""), GAME_MOVE_LABEL);
  EXPECT_EQ(toggle->value("pinLabel", ""), GAME_PIN_LABEL);
}

// The relic popup names each relic it shows; the name must be the one on that relic's menu row,
// the row whose icon the popup shows beside it.
TEST(ScreenTextsData, TheRelicPopupNamesEachRelicAsItsMenuRowDoes) {
  // Kept in a named variable because FindByPath returns pointers into it.
  const Json scene = ReadScene("MainScene");
  const std::optional<Json> popup = FindComponent(scene["objects"], "RelicGetPopupHandler");
  ASSERT_TRUE(popup);
  const auto icons = popup->value("relicSprites", std::vector<std::string>{});
  const auto names = popup->value("relicNames", std::vector<std::string>{});
  // Must stop the test on a mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(icons.size(), names.size());
  for (size_t i = 0; i < icons.size(); ++i) {
    // Cuts the icon's own name off its path: "/UICanvas/Menu/Row/Icon" has its last slash at 18,
    // leaving "/UICanvas/Menu/Row", and the label is then sought at "/UICanvas/Menu/Row/Name".
    const std::string rowPath = icons[i].substr(0, icons[i].rfind('/'));
    const Json* label = FindByPath(scene, rowPath + "/Name");
    ASSERT_NE(label, nullptr) << rowPath;
    // FindComponent takes a list of objects, so the label is wrapped in an array of one.
    const std::optional<Json> text = FindComponent(Json::array({*label}), "Text");
    ASSERT_TRUE(text) << rowPath;
    EXPECT_EQ(text->value("text", ""), names[i]) << rowPath;
  }
}

TEST(ScreenTextsData, TheMetalSceneGivesItsScreenTheFourWarningsItCanShow) {
  const std::optional<Json> data =
      FindComponent(ReadScene("MetalCreateScene")["objects"], "MetalCreateUIManager");
  ASSERT_TRUE(data);
  // This screen has its own warning list, while the amount units below are the same list the main
  // screen is checked against.
  EXPECT_EQ(data->value("warningTexts", std::vector<std::string>{}), GameMetalWarningTexts());
  EXPECT_EQ(data->value("amountUnits", std::vector<std::string>{}), GameAmountUnits());
}

}  // namespace
}  // namespace game
