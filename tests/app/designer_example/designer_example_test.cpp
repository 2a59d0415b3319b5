// The worked example of data/README.md, applied to a copy of the game's data: a new enemy kind,
// a new ordinary turret kind with its rows in the turret menu, and a new boss for boss 3 with
// its button. check-data accepts the copy, and a battle plays each of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/commands/check_data_command.h"
#include "app/world/game_world.h"
#include "engine/core/object/entity.h"
#include "engine/core/scene/scene_files.h"
#include "engine/core/scene/world.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/enemy/enemy.h"
#include "game/progression/level_handler.h"
#include "game/turret/turret.h"
#include "game/turret/turret_manager.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using game::Constant;

// The ordered JSON type keeps members in file order, so a saved copy differs from its source only
// where it was edited. A missing or malformed file makes the parse throw.
Json Load(const fs::path& path) {
  std::ifstream in(path);
  return Json::parse(in);
}

void Save(const fs::path& path, const Json& json) {
  // The temporary stream closes at the end of this statement, so the file is complete before
  // anything reads it.
  std::ofstream(path, std::ios::trunc) << json.dump(2) << "\n";
}

// The object at "/A/B" among a scene's objects.
Json& Object(Json& scene, const std::string& path) {
  Json* level = &scene["objects"];
  Json* found = nullptr;
  std::size_t start = 1;
  while (start <= path.size()) {
    // For "/A/B" the first turn cuts "A" out of positions 1 to 2. The second finds no further
    // slash, so the cut falls on the path's end and the name is "B".
    const std::size_t cut = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, cut - start);
    found = nullptr;
    for (Json& object : *level) {
      if (object.value("name", "") == name) {
        found = &object;
      }
    }
    EXPECT_NE(found, nullptr) << path;
    start = cut + 1;
    // Goes down only while a name is left: indexing a missing "children" would add an empty member
    // to the last object.
    if (start <= path.size()) {
      level = &(*found)["children"];
    }
  }
  return *found;
}

Json& ComponentOf(Json& object, const std::string& type) {
  for (Json& c : object["components"]) {
    if (c.value("type", "") == type) {
      return c;
    }
  }
  ADD_FAILURE() << "no " << type;
  // Gives the failing case something to return a reference to.
  static Json none;
  return none;
}

void InsertBefore(Json& list, const std::string& before, const std::string& value) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it == before) {
      // Inserting invalidates the iterator, so the function returns right away; only the first
      // match gets a new neighbour.
      list.insert(it, value);
      return;
    }
  }
  ADD_FAILURE() << "no " << before;
}

// A copy of the row or level instance named `from` under `parent`, placed after it, with every
// "TurretCannon" in its texts made "TurretMortar", as a designer copies the cannon's rows.
void CopyForMortar(Json& parent, const std::string& from, const std::string& after) {
  Json& children = parent["children"];
  for (auto it = children.begin(); it != children.end(); ++it) {
    if (it->value("name", "") == from) {
      // Written without an indent, the JSON has no blank after a colon, so patterns such as
      // number":0 match. Letters outside ASCII stay as UTF-8, which lets the Korean title match as
      // well.
      std::string text = it->dump();
      for (const auto& [a, b] :
           {std::pair<std::string, std::string>{"TurretCannon", "TurretMortar"},
            {"Data0\"", "Data4\""},
            {"number\":0", "number\":4"},
            {"Number\":0", "Number\":4"},
            {"대포 포탑", "박격포 포탑"}}) {
        for (std::size_t at = text.find(a); at != std::string::npos; at = text.find(a, at)) {
          text.replace(at, a.size(), b);
          // Steps past the new text, so a replacement is never searched again.
          at += b.size();
        }
      }
      for (auto place = children.begin(); place != children.end(); ++place) {
        if (place->value("name", "") == after) {
          // The insertion may move the whole array, and the outer iterator with it, so nothing is
          // read from it afterwards.
          children.insert(place + 1, Json::parse(text));
          return;
        }
      }
    }
  }
  ADD_FAILURE() << "no " << from;
}

// The steps of the worked example, in the order data/README.md gives them.
void ApplyExample(const fs::path& data) {
  const fs::path example = DESIGNER_EXAMPLE_DIR;
  for (const char* name : {"EnemyMoth", "TurretMortar", "BossWarlord"}) {
    fs::copy_file(example / "templates" / (std::string(name) + ".json"),
                  data / "templates" / (std::string(name) + ".json"));
  }
  // The scene is loaded once, edited in place through references and saved at the very end, so all
  // the steps land in one file.
  Json scene = Load(data / "scenes/MainScene.json");
  // 1. The moth comes in among the last kinds: before the ghost, in both lists.
  Json normal = Load(data / "templates/NormalBattleManager.json");
  InsertBefore(normal["components"][0]["enemies"], "EnemyGhost", "EnemyMoth");
  Save(data / "templates/NormalBattleManager.json", normal);
  InsertBefore(ComponentOf(Object(scene, "/EnemyManager"), "EnemyManager")["enemies"], "EnemyGhost",
               "EnemyMoth");
  // 2. The mortar: the fifth ordinary kind, its levels and its three rows.
  Json& turrets = ComponentOf(Object(scene, "/TurretManager"), "TurretManager");
  // Both lists grow together, which keeps the prefab and its levels at the same index. As the
  // fifth entry the mortar has index 4, the number CopyForMortar writes into its rows.
  turrets["turretPrefabs"].push_back("TurretMortar");
  turrets["turretLevels"].push_back("/Progression/TurretLevels/TurretMortarLevels");
  CopyForMortar(Object(scene, "/Progression/TurretLevels"), "TurretCannonLevels",
                "TurretMedicLevels");
  Json& rows = Object(scene, "/UICanvas/TurretMenu/List/Content");
  // Each copy goes directly after the same medic row and pushes the earlier ones down, so the rows
  // end up as create, attack, range.
  CopyForMortar(rows, "TurretCannonRangeRow", "TurretMedicRangeRow");
  CopyForMortar(rows, "TurretCannonAttackRow", "TurretMedicRangeRow");
  CopyForMortar(rows, "TurretCannonCreateRow", "TurretMedicRangeRow");
  // 3. Boss 3 is the warlord now, and its button says so.
  Json boss = Load(data / "templates/BossBattleManager2.json");
  // Replaces the whole list, so the warlord is the only enemy in it. The template counts bosses
  // from 0 and the button from 1: BossBattleManager2 belongs to BossButton3.
  boss["components"][0]["enemies"] = Json::array({"BossWarlord"});
  Save(data / "templates/BossBattleManager2.json", boss);
  Object(scene, "/UICanvas/BossBattleMenu/Window/BossButton3")["overrides"]["Name/Text.text"] =
      "3. 강철 군주";
  Save(data / "scenes/MainScene.json", scene);
}

// The edited data folder is made once for the whole suite and only read by the tests, while store
// and world are new for each test. StartGame is called by the tests that play, since the data
// check needs no world.
class DesignerExample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() /
          ("designer-example-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The seed in the name can repeat between runs, so a folder left by an earlier run is cleared
    // before the copy.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(SCRAPLINE_SOURCE_DATA_DIR, dir / "data", fs::copy_options::recursive);
    ApplyExample(dir / "data");
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }

  // The game on the example's data, three mortars on the field, before its first frame.
  void StartGame() {
    store = engine::Store::InMemory();
    // Game code reaches the store through Store::Current(), so it is made current and filled
    // before the world is built.
    engine::Store::SetCurrent(store.get());
    store->SetInt(Constant::TutorialFinished, 1);
    store->SetInt(Constant::NormalStageData, 891);
    // Limit and count are both 3, so the field is full; a test that buys a turret raises the limit
    // first.
    store->SetInt(Constant::PlayerMaxTurretCountData, 3);
    store->SetInt(Constant::TurretCountData, 3);
    // The suffix is the turret kind's index, 4 for the mortar; in the loop below it is the
    // turret's place on the field, 0 to 2.
    store->SetInt(std::string(Constant::TurretAttackData) + "4", 200);
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i);
      store->SetInt(std::string(Constant::TurretNumberData) + n, 4);
      // Gives x = -2, 0 and 2 for the three turrets.
      store->SetFloat(std::string(Constant::TurretPosXData) + n, static_cast<float>(i - 1) * 2);
      store->SetFloat(std::string(Constant::TurretPosZData) + n, 0.0f);
    }
    world = std::make_unique<engine::World>();
    // A fixed seed makes the random choices repeat from run to run.
    world->Random().Seed(7);
    std::string error;
    ASSERT_TRUE(
        BuildGameWorld(*world, files, *store, (dir / "data").string(), true, std::nullopt, error))
        << error;
    Step(1);
    manager = game::GameManager::instance.Get();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    // The world goes first, so it never outlives the current store it was built on.
    world.reset();
    engine::Store::SetCurrent(nullptr);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      // A fixed step makes 60 frames one second of game time, however fast the machine is.
      world->Step(1.0f / 60.0f);
    }
  }
  // The one object of that name, shown or not (menus are closed).
  engine::Entity* Named(const std::string& name) const {
    engine::Entity* found = nullptr;
    for (engine::Entity* e : world->Entities()) {
      if (e->Name() == name && !e->IsTemplate()) {
        // Two objects of one name fail the test here, since a lookup could then check the wrong
        // one.
        EXPECT_EQ(found, nullptr) << "two objects named " << name;
        found = e;
      }
    }
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  std::string TextOf(const std::string& parent, const std::string& child) const {
    engine::Entity* at = Named(parent);
    // Looks at direct children only. If none fits, the text returned below names the missing path
    // in the failed comparison.
    for (int i = 0; at && i < at->GetTransform().ChildCount(); ++i) {
      engine::Entity* e = at->GetTransform().Child(i);
      if (e->Name() == child && e->GetComponent<engine::Text>()) {
        return e->GetComponent<engine::Text>()->text;
      }
    }
    return "(no " + parent + "/" + child + ")";
  }
  bool AnyLiving(const std::string& name) const {
    for (engine::Entity* e : world->FindWithTag("Enemy")) {
      const game::Enemy* enemy = e->GetComponent<game::Enemy>();
      // Searching backwards from position 0 tests for a prefix, so an instance with something
      // added to its name still counts.
      if (enemy && !enemy->IsDead() && e->Name().rfind(name, 0) == 0) {
        return true;
      }
    }
    return false;
  }
  int64_t MortarDamage() const {
    int64_t total = 0;
    for (engine::Entity* e : world->FindWithTag("Player")) {
      const game::Turret* turret = e->GetComponent<game::Turret>();
      // Each object tagged as a player's must be an ordinary mortar, so the sum cannot hide damage
      // done by another kind.
      EXPECT_TRUE(turret && turret->number == 4 && !turret->isLegend);
      total += turret ? turret->damageDealt : 0;
    }
    return total;
  }

  static inline fs::path dir;
  std::unique_ptr<engine::Store> store;
  engine::SceneFiles files;
  std::unique_ptr<engine::World> world;
  game::GameManager* manager = nullptr;
};

TEST_F(DesignerExample, CheckDataAcceptsIt) {
  const CommandResult result = CheckData((dir / "data").string());
  EXPECT_EQ(result.exitCode, 0) << result.error;
  // A mere remark in the output fails the test too, not just an error.
  EXPECT_EQ(result.output.find("note"), std::string::npos) << result.output;
}

TEST_F(DesignerExample, MothsComeAtTheLastStagesAndMortarsShootThem) {
  StartGame();
  ASSERT_EQ(world->FindWithTag("Player").size(), 3u);
  manager->StartNormalBattle();
  bool sawMoth = false;
  // Stops as soon as both facts are seen, when the battle ends, or after 60 seconds of game time.
  for (int second = 0; second < 60 && !(sawMoth && MortarDamage() > 0) && manager->IsOnBattle();
       ++second) {
    Step(60);
    // Once seen stays seen: the moth may be dead by the next look, a second later.
    sawMoth = sawMoth || AnyLiving("EnemyMoth");
  }
  EXPECT_TRUE(sawMoth);
  EXPECT_GT(MortarDamage(), 0);
}

TEST_F(DesignerExample, TheMortarsRowBuysAMortar) {
  StartGame();
  store->SetInt(Constant::PlayerMetalData, 100000);
  engine::Entity* count = Named("TurretMortarLevels")->GetTransform().Child(0);
  auto* handler = count->GetComponent<game::LevelHandler>();
  ASSERT_NE(handler, nullptr);
  // Makes room for a fourth turret before the purchase.
  store->SetInt(Constant::PlayerMaxTurretCountData, 4);
  handler->OnPurchase();
  Step(1);
  // Compares with the starting sum instead of an exact price, so changing the price in the data
  // does not break the test.
  EXPECT_LT(store->GetInt(Constant::PlayerMetalData), 100000) << "paid in metal";
  EXPECT_EQ(world->FindWithTag("Player").size(), 4u) << "a fourth mortar";
  // No battle has run, so the damage is 0; the call also checks that the bought turret is a
  // mortar.
  EXPECT_EQ(MortarDamage(), 0);
  EXPECT_EQ(TextOf("TurretMortarCreateRow", "Title"), "박격포 포탑 구매");
  EXPECT_EQ(TextOf("TurretMortarAttackRow", "Title"), "박격포 포탑 공격력");
}

TEST_F(DesignerExample, BossThreeIsTheWarlordAndItsButtonSaysSo) {
  StartGame();
  // Completion keys count from 0: "1" is the second boss, and "2", checked at the end, is the
  // warlord.
  store->SetInt(std::string(Constant::BossCompleteData) + "1", 1);
  EXPECT_EQ(TextOf("BossButton3", "Name"), "3. 강철 군주");
  manager->StartBossBattle(2);
  Step(2);
  EXPECT_TRUE(AnyLiving("BossWarlord"));
  // Gives the battle up to 60 seconds of game time; the completion check below fails if it has not
  // been won by then.
  for (int second = 0; second < 60 && manager->IsOnBattle(); ++second) {
    Step(60);
  }
  EXPECT_EQ(store->GetInt(std::string(Constant::BossCompleteData) + "2"), 1) << "the warlord won";
  EXPECT_GT(MortarDamage(), 0);
}

}  // namespace
}  // namespace app
