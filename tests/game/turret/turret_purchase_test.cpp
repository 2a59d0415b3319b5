/*
 * Checks what happens when a create row of the turret menu is pressed: a paid purchase, refusals,
 * and a field with no room left. The fixture builds templates, manager and screen, and the tests
 * then write money, levels and counts straight into the store before they press. Results are read
 * back from the warning line, the store and the manager's list of turrets. The last test turns to
 * the attack row, whose figure comes from the weapons placed under a template.
 */
#include <string>

#include "engine/ui/text.h"
#include "game/core/constant.h"
#include "game/core/screen_texts.h"
#include "game/progression/turret_attack_level_handler.h"
#include "game/progression/turret_count_level_handler.h"
#include "game/progression/turret_level_handler.h"
#include "game/ui/main_ui_manager.h"
#include "turret_fixture.h"

namespace game {
namespace {

// Buying turrets from the turret menu: a manager with one template per kind and group, the
// ground seen from above, and a main screen with the warning line, the turret count and the
// turret menu (open).
class TurretPurchaseTest : public TurretFixture {
 protected:
  void SetUp() override {
    MakeCameraAndGround(20.0f);
    manager = MakeManager(2);
    // The flag goes into both the name and the list, so kind 1 of the legend group becomes
    // "Kind1_1" in legendTurretPrefabs, while its ordinary twin is "Kind1_0" in turretPrefabs.
    for (int legend = 0; legend < 2; ++legend) {
      for (int k = 0; k < 2; ++k) {
        engine::Entity* t =
            world.CreateTemplate("Kind" + std::to_string(k) + "_" + std::to_string(legend));
        t->SetTag("Player");
        t->SetLayer(TURRET_LAYER);
        auto* turret = t->AddComponent<Turret>();
        turret->number = k;
        turret->isLegend = legend != 0;
        t->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        (legend ? manager->legendTurretPrefabs : manager->turretPrefabs).push_back({t->Name(), t});
      }
    }
    // Hooks are held back until the screen's references are set, so its first run finds the
    // warning line, the count text and the menu in place.
    world.BeginDeferHooks();
    screen = world.CreateEntity("MainUI")->AddComponent<MainUIManager>();
    UseGameTexts(*screen);
    warning = world.CreateEntity("Warning")->AddComponent<engine::Text>();
    warning->GetEntity().SetActive(false);
    screen->warningText = warning;
    screen->turretCountText = world.CreateEntity("Count")->AddComponent<engine::Text>();
    screen->turretMenu = world.CreateEntity("TurretMenu");
    world.EndDeferHooks();
    store->SetInt(Constant::PlayerMaxTurretCountData, 5);
    StepFrames(1);
  }

  // The create row of a kind, priced in metal: 10, then 20, ... up to its limit.
  TurretCountLevelHandler* Row(int32_t kind, bool legend) {
    TurretCountLevelHandler* row = manager->LevelGroup(kind, legend)->countLevelHandler.Get();
    // Payment goes back to metal on every call, so a test that wants a coin row has to change it
    // after calling Row.
    row->payment = LevelHandler::Payment::Metal;
    row->minPrice = 10;
    row->maxPrice = 100;
    return row;
  }
  std::string Warned() const {
    // A line that is switched off counts as no warning, whatever text it still holds.
    return warning->GetEntity().IsSwitchedOn() ? warning->text : std::string();
  }

  TurretManager* manager = nullptr;
  MainUIManager* screen = nullptr;
  engine::Text* warning = nullptr;
};

TEST_F(TurretPurchaseTest, PaysTheRowsPriceMakesTheTurretAndClosesTheMenus) {
  // Exactly the price of the first level: 10 metal must be enough and leave 0.
  store->SetInt(Constant::PlayerMetalData, 10);
  TurretCountLevelHandler* row = Row(1, false);
  row->OnPurchase();
  EXPECT_EQ(Warned(), "");
  EXPECT_EQ(store->GetInt(Constant::PlayerMetalData), 0);
  EXPECT_EQ(manager->GetTurrets(1, false).size(), 1u);
  EXPECT_EQ(row->Level(), 1);  // raised by the manager, not by the row
  EXPECT_EQ(row->Price(), 19);
  EXPECT_FALSE(screen->turretMenu->IsSwitchedOn());
  EXPECT_EQ(screen->turretCountText->text, "1/5");
}

TEST_F(TurretPurchaseTest, RefusalsComeInOrderAndSpendNothing) {
  struct Case {
    const char* what;
    bool legend;
    // The metal figure also serves as the coin balance when coinRow is set. At 9 it is one short
    // of the row's first price of 10.
    int32_t playerLevel, kindLevel, owned, legendOwned, metal;
    bool coinRow;
    Warning expected;
  } cases[] = {
      // 3 ordinary and 2 legend of 5 refuse an ordinary one, below its own limit.
      {"shared limit", false, 1, 3, 3, 2, 1000, false, Warning::IsMaxCount},
      // The legend level check comes before the kind's own limit.
      {"legend below level at max", true, 1, MAX_PER_KIND, 0, 0, 1000, false,
       Warning::IsBelowLevel},
      {"kind at its limit", true, 2, MAX_PER_KIND, 0, 0, 1000, false, Warning::IsMaxLevel},
      {"cannot pay", false, 1, 0, 0, 0, 9, false, Warning::LackOfMetal},
      {"cannot pay a coin row", false, 1, 0, 0, 0, 9, true, Warning::LackOfMetal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one screen, so the line left on by the previous refusal has to go off before
    // the next press.
    warning->GetEntity().SetActive(false);
    TurretCountLevelHandler* row = Row(0, c.legend);
    if (c.coinRow) {
      row->payment = LevelHandler::Payment::Coin;
      store->SetInt(Constant::PlayerCoinData, c.metal);
    }
    store->SetInt(Constant::PlayerLevelData, c.playerLevel);
    store->SetInt(row->dataKey, c.kindLevel);
    // Only the counts are written and no turret is made, so an empty list after the press proves
    // that the refused purchase created none.
    store->SetInt(Constant::TurretCountData, c.owned);
    store->SetInt(Constant::LegendTurretCountData, c.legendOwned);
    store->SetInt(Constant::PlayerMetalData, c.metal);
    row->OnPurchase();
    // The warning's numeric value is its index in the list of texts, so the order of the two must
    // match.
    EXPECT_EQ(Warned(), QuotedWarningTexts().at(static_cast<size_t>(c.expected)));
    EXPECT_EQ(store->GetInt(Constant::PlayerMetalData), c.metal);
    EXPECT_EQ(store->GetInt(row->dataKey), c.kindLevel);
    EXPECT_TRUE(manager->GetTurrets().empty());
  }
}

TEST_F(TurretPurchaseTest, AFullFieldRefusesAsTheLimitAndSpendsNothing) {
  world.BeginDeferHooks();
  engine::Entity* wall = world.CreateEntity("Wall");
  wall->SetLayer(TURRET_LAYER);
  // The box lies on the turret layer and spans 40 by 40, which leaves no free place for a turret.
  wall->AddComponent<engine::BoxCollider>()->size = glm::vec3(40.0f, 1.0f, 40.0f);
  world.EndDeferHooks();
  store->SetInt(Constant::PlayerMetalData, 50);
  Row(0, false)->OnPurchase();
  EXPECT_EQ(Warned(), "최대 개수입니다");
  EXPECT_EQ(store->GetInt(Constant::PlayerMetalData), 50);
  // The key must be absent, not merely zero: a failed placement may not write the count at all.
  // The direct CreateTurret call below is held to the same rule.
  EXPECT_FALSE(store->HasKey(Constant::TurretCountData));
  EXPECT_EQ(manager->CreateTurret(0, false), nullptr);
  EXPECT_FALSE(store->HasKey(Constant::TurretCountData));
}

TEST_F(TurretPurchaseTest, AttackRowShowsAttackPerSecondOfTheTemplatesWeapons) {
  auto* attack = manager->LevelGroup(1, false)->attackLevelHandler.Get();
  // Equal ends make the value 10.9 whatever the row's level is. The fraction is dropped before the
  // division by the attack interval: 10 / 0.5 = 20, where 10.9 / 0.5 would have shown 21.
  attack->minValue = attack->maxValue = 10.9f;
  attack->infoTextFormat = "{0}/s";
  attack->infoText = world.CreateEntity("Info")->AddComponent<engine::Text>();
  engine::Entity* prefab = const_cast<engine::Entity*>(manager->TurretPrefab(1, false));
  engine::Entity* gun = world.CreateTemplate("Gun", prefab);
  auto* weapon = gun->AddComponent<TurretWeapon>();
  weapon->damageMultiplier = 1.0f;
  weapon->attackFrequency = 0.5f;
  attack->UpdateMainUI();
  EXPECT_EQ(attack->infoText->text, "20/s");
}

}  // namespace
}  // namespace game
