// The scene data gives the screens the texts the game's rules quote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/screen_texts.h"
#include "game/ui/scene_json.h"

namespace game {
namespace {

using Json = nlohmann::json;

TEST(ScreenTextsData, TheScenesGiveTheQuotedTexts) {
  for (const QuotedText& quoted : QuotedTexts()) {
    SCOPED_TRACE(std::string(quoted.component) + "." + quoted.field);
    const Json* data = FindSceneComponent(GameScene(quoted.scene)["objects"], quoted.component);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->value(quoted.field, ""), quoted.text);
  }
  const Json* main = FindSceneComponent(GameScene("MainScene")["objects"], "MainUIManager");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->value("warningTexts", std::vector<std::string>{}), QuotedWarningTexts());
  // The metal screen shows the first four: what its purchases can be refused for.
  const Json* metal =
      FindSceneComponent(GameScene("MetalCreateScene")["objects"], "MetalCreateUIManager");
  ASSERT_NE(metal, nullptr);
  EXPECT_EQ(
      metal->value("warningTexts", std::vector<std::string>{}),
      std::vector<std::string>(QuotedWarningTexts().begin(), QuotedWarningTexts().begin() + 4));
}

// The relic popup names each relic by its menu row's name label, where the name is written.
TEST(ScreenTextsData, TheRelicPopupNamesTheRelicsByTheirRowsNames) {
  const Json& scene = GameScene("MainScene");
  const Json* popup = FindSceneComponent(scene["objects"], "RelicGetPopupHandler");
  ASSERT_NE(popup, nullptr);
  const auto labels = popup->value("relicNameTexts", std::vector<std::string>{});
  ASSERT_EQ(labels.size(), QuotedRelicNames().size());
  for (size_t i = 0; i < labels.size(); ++i) {
    const Json* label = scene_json::FindByPath(scene, labels[i]);
    ASSERT_NE(label, nullptr) << labels[i];
    const Json alone = Json::array({*label});
    const Json* text = FindSceneComponent(alone, "Text");
    ASSERT_NE(text, nullptr) << labels[i];
    EXPECT_EQ(text->value("text", ""), QuotedRelicNames()[i]) << labels[i];
  }
}

}  // namespace
}  // namespace game
