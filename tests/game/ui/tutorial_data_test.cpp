// The tutorials as the game's scene data lays them out: every stage has a text, and each stage
// points at the control that stage asks the player to use.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ui/scene_json.h"

namespace game {
namespace {

using Json = nlohmann::json;

constexpr int STAGES = 11;

using scene_json::FindByPath;
using scene_json::ReadScene;

/// The first component of `type` anywhere in the scene, with the path of its object.
std::optional<std::pair<std::string, Json>> FindComponent(const Json& objects,
                                                          const std::string& type,
                                                          const std::string& prefix = "") {
  for (const Json& object : objects) {
    const std::string path = prefix + "/" + object.value("name", "");
    for (const Json& c : object.value("components", Json::array())) {
      if (c.value("type", "") == type) {
        return std::make_pair(path, c);
      }
    }
    if (auto inside = FindComponent(object.value("children", Json::array()), type, path)) {
      return inside;
    }
  }
  return std::nullopt;
}

bool HasComponent(const Json& object, const std::string& type) {
  for (const Json& c : object.value("components", Json::array())) {
    if (c.value("type", "") == type) {
      return true;
    }
  }
  return false;
}

/// Resolves a scene reference written relative to `from` ("./A/B") or absolutely ("/A/B").
std::string Absolute(const std::string& from, const std::string& reference) {
  return reference.rfind("./", 0) == 0 ? from + reference.substr(1) : reference;
}

struct Expected {
  const char* scene;
  const char* manager;
  std::vector<std::optional<std::string>> targets;  ///< one per stage; none hides the pointer
};

// Names the case in failure messages instead of printing the struct's bytes.
void PrintTo(const Expected& expected, std::ostream* out) {
  *out << expected.manager;
}

class TutorialDataTest : public testing::TestWithParam<Expected> {};

TEST_P(TutorialDataTest, EveryStageHasItsTextAndPointsWhereThePlayerMustPress) {
  const Expected& expected = GetParam();
  const Json scene = ReadScene(expected.scene);
  const auto manager = FindComponent(scene["objects"], expected.manager);
  ASSERT_TRUE(manager) << expected.scene << " has no " << expected.manager;
  const auto& [managerPath, fields] = *manager;

  ASSERT_EQ(fields["tutorials"].size(), static_cast<std::size_t>(STAGES));
  for (const Json& line : fields["tutorials"]) {
    EXPECT_FALSE(line.get<std::string>().empty());
  }
  const Json* label = FindByPath(scene, Absolute(managerPath, fields["text"]));
  ASSERT_NE(label, nullptr) << "the stage label is missing";
  EXPECT_TRUE(HasComponent(*label, "Text"));
  EXPECT_FALSE(fields.value("pointerPrefab", "").empty());

  ASSERT_EQ(expected.targets.size(), static_cast<std::size_t>(STAGES));
  ASSERT_EQ(fields["pointTransforms"].size(), static_cast<std::size_t>(STAGES));
  for (int stage = 0; stage < STAGES; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    const Json& target = fields["pointTransforms"][static_cast<std::size_t>(stage)];
    const std::optional<std::string>& want = expected.targets[static_cast<std::size_t>(stage)];
    if (!want) {
      EXPECT_TRUE(target.is_null());
      continue;
    }
    ASSERT_TRUE(target.is_string());
    EXPECT_EQ(Absolute(managerPath, target), *want);
    const Json* object = FindByPath(scene, *want);
    ASSERT_NE(object, nullptr) << *want << " is not in the scene";
    // A control the player presses, or a marker on the field the player taps.
    EXPECT_TRUE(HasComponent(*object, "Button") || want->find("Mark") != std::string::npos)
        << *want;
  }
}

const std::string METAL_BUTTON = "/UICanvas/ActionRow/CreateMetalButton";
const std::string BACK_BUTTON = "/UICanvas/ActionRow/BackButton";

INSTANTIATE_TEST_SUITE_P(
    BothScreens, TutorialDataTest,
    testing::Values(Expected{"MainScene",
                             "MainTutorialManager",
                             {METAL_BUTTON, METAL_BUTTON, METAL_BUTTON, METAL_BUTTON,
                              "/UICanvas/NavRow/TurretMenuButton",
                              "/UICanvas/TurretMenu/List/Content/TurretCannonCreateRow/BuyButton",
                              "/UICanvas/ActionRow/StartBattleButton",
                              "/UICanvas/BattleMenu/Window/NormalBattleButton",
                              "/UICanvas/NavRow/SkillBombButton", "/UICanvas/Tutorial/FieldMark",
                              std::nullopt}},
                    Expected{
                        "MetalCreateScene",
                        "MetalCreateTutorialManager",
                        {std::nullopt, "/UICanvas/CreatorRow/BuyButton",
                         "/UICanvas/Tutorial/CreatorMark", BACK_BUTTON, BACK_BUTTON, BACK_BUTTON,
                         BACK_BUTTON, BACK_BUTTON, BACK_BUTTON, BACK_BUTTON, BACK_BUTTON}}),
    [](const testing::TestParamInfo<Expected>& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace game
