/*
 * Gives the metal tests a small running game: a game-manager object that survives scene loads, a
 * creator template and two registered scenes built in code. A test writes its starting state to
 * the store, calls Load to build a scene and run its first frame, then advances it with Steps and
 * reads balances, creators and log lines back. State passes between the scenes through the store
 * and the surviving managers, so the order of saving and loading matters. The pointers to the
 * metal scene's objects are refreshed by its loader.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object/entity.h"
#include "engine/core/object/layer_set.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/constant.h"
#include "game/core/game_manager.h"
#include "game/core/screen_texts.h"
#include "game/metal/metal_create_ui_manager.h"
#include "game/metal/metal_manager.h"
#include "game/metal/turret_metal_creator.h"
#include "game/metal/turret_metal_creator_helper.h"
#include "game/progression/relic_manager.h"
#include "game/turret/turret_mover.h"
#include "game/turret/turret_pointer.h"
#include "game_fixture.h"

namespace game {

// The surviving game-manager object with its metal manager, a creator template, and the two
// scenes: "MainScene" with the relic levels, "MetalCreateScene" with the relic levels, a
// ground, the tap target and the metal screen's warning line. Fixed steps are stepped one per
// 0.02 s frame.
class MetalFixture : public GameFixture {
 protected:
  // The creator template and the ground carry these layer numbers, while the game manager gets the
  // matching bits; both sides have to agree.
  static constexpr int TURRET_LAYER = 9;
  static constexpr int GROUND_LAYER = 10;
  static constexpr float STEP = 0.02f;

  MetalFixture() {
    engine::SetLogSink(
        [this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    world.AddSystem<engine::PhysicsSystem>();
    // Made first, because the manager's prefab entry below takes the template's pointer.
    MakeCreatorTemplate();
    world.BeginDeferHooks();
    engine::Entity* holder = world.CreateEntity("GameManager");
    gameManager = holder->AddComponent<GameManager>();
    gameManager->turretLayer = engine::LayerBit(TURRET_LAYER);
    gameManager->groundLayer = engine::LayerBit(GROUND_LAYER);
    // Mover off and pointer on is the main scene's setting; the metal scene swaps the two.
    holder->AddComponent<TurretMover>()->SetEnabled(false);
    holder->AddComponent<TurretPointer>();
    manager = holder->AddComponent<MetalManager>();
    manager->metalCreatorPrefab = {"Creator", creatorTemplate};
    world.EndDeferHooks();
    world.Scenes().Register("MainScene", [this](engine::World& w, std::string&) {
      MakeRelics(w);
      return true;
    });
    world.Scenes().Register("MetalCreateScene", [this](engine::World& w, std::string&) {
      MakeRelics(w);
      // A camera looking straight down at the field (screen up is +z).
      engine::Entity* cam = w.CreateEntity("Main Camera");
      cam->SetTag("PrimaryCamera");
      cam->GetTransform().SetPose(glm::vec3(0.0f, 20.0f, 0.0f),
                                  glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
      cam->AddComponent<engine::Camera>();
      engine::Entity* ground = w.CreateEntity("Ground");
      ground->SetLayer(GROUND_LAYER);
      // A box 0.2 high centred at -0.1 has its top at height 0, the height at which saved creators
      // stand.
      ground->GetTransform().SetPosition(glm::vec3(0.0f, -0.1f, 0.0f));
      ground->AddComponent<engine::BoxCollider>()->size = glm::vec3(10.0f, 0.2f, 10.0f);
      // Helper and screen are null until this loader first runs, and each later run points them at
      // the new objects.
      helper = w.CreateEntity("Helper")->AddComponent<TurretMetalCreatorHelper>();
      // Copied at load time, so a test has to change helpAmount before it loads the scene.
      helper->helpAmount = helpAmount;
      screen = w.CreateEntity("MetalUI")->AddComponent<MetalCreateUIManager>();
      UseGameTexts(*screen);
      engine::Entity* line = w.CreateEntity("WarningText");
      line->SetActive(false);
      screen->warningText = line->AddComponent<engine::Text>();
      screen->playerMetalText = w.CreateEntity("Metal")->AddComponent<engine::Text>();
      return true;
    });
  }
  // The sink captures this fixture, so it goes before the collected lines are destroyed.
  ~MetalFixture() override { engine::SetLogSink({}); }

  void Load(const std::string& scene) {
    // A failed assertion leaves only this function; the calling test runs on.
    ASSERT_TRUE(world.Scenes().LoadSceneNow(scene));
    // The first runs come with the next frame, before which no fixed step reaches the new
    // objects; a frame without fixed steps makes the set-up exact.
    world.Step(0.0f);
  }
  // Without luck, one step at normal speed adds one unit per creator, so n can be read as units of
  // progress.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      world.Step(STEP);
    }
  }

  // VersatileKey's value is 5 × level (0..50); LuckyClover's is 10 × level (0..100).
  void MakeRelics(engine::World& w) {
    auto* relics = w.CreateEntity("RelicManager")->AddComponent<RelicManager>();
    // Sized for every relic, so that indexing by relic is valid; the slots without a row here stay
    // unset.
    relics->relicLevels.resize(static_cast<size_t>(Relic::Count));
    relics->relicLevels[static_cast<size_t>(Relic::VersatileKey)] =
        Level(w, Constant::RelicVersatileKeyData, 50.0f);
    relics->relicLevels[static_cast<size_t>(Relic::LuckyClover)] =
        Level(w, Constant::RelicLuckyCloverData, 100.0f);
  }
  static RelicLevelHandler* Level(engine::World& w, std::string_view key, float maxValue) {
    auto* level = w.CreateEntity(std::string(key))->AddComponent<RelicLevelHandler>();
    level->dataKey = std::string(key);
    // The lowest value keeps its default. With ten levels, level 5 of the key gives 25 and level 3
    // of the clover gives 30.
    level->maxValue = maxValue;
    level->maxLevel = 10;
    return level;
  }

  void MakeCreatorTemplate() {
    creatorTemplate = world.CreateTemplate("Creator");
    creatorTemplate->SetTag("Creator");
    creatorTemplate->SetLayer(TURRET_LAYER);
    creatorTemplate->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.8f);
    auto* creator = creatorTemplate->AddComponent<TurretMetalCreator>();
    creator->createSlider =
        world.CreateTemplate("Bar", creatorTemplate)->AddComponent<engine::ProgressBar>();
    engine::Entity* label = world.CreateTemplate("MetalText", creatorTemplate);
    // Label and spawn effect start switched off, so a test that finds them on knows that a payout
    // or a purchase did it.
    label->SetActive(false);
    creator->metalText = label->AddComponent<engine::Text>();
    engine::Entity* spawn = world.CreateTemplate("Spawn", creatorTemplate);
    spawn->SetActive(false);
    creator->spawn = spawn;
  }

  // Saved creators as a purchase leaves them, with their progress.
  void SaveCreators(const std::vector<int32_t>& amounts) {
    // Has to come before Load, since the saved creators are read as a scene loads.
    Store().SetInt(Constant::MetalCreatorCountData, static_cast<int32_t>(amounts.size()));
    for (size_t i = 0; i < amounts.size(); ++i) {
      const auto index = static_cast<int32_t>(i);
      // Creators stand in a row 2 units apart: index 0 at x = -3, index 1 at x = -1.
      Store().SetFloat(Constant::Indexed(Constant::MetalCreatorPosXData, index),
                       -3.0f + 2.0f * index);
      Store().SetFloat(Constant::Indexed(Constant::MetalCreatorPosZData, index), 1.0f);
      Store().SetInt(Constant::Indexed(Constant::MetalCreatorAmountData, index), amounts[i]);
    }
  }
  int32_t StoredAmount(int32_t index) {
    return Store().GetInt(Constant::Indexed(Constant::MetalCreatorAmountData, index));
  }
  int32_t Metal() { return Store().GetInt(Constant::PlayerMetalData); }
  // The template carries the same tag but is not among the results: two saved creators give two
  // entries. Fetch the list again after a load, which makes new creators.
  std::vector<TurretMetalCreator*> Creators() {
    std::vector<TurretMetalCreator*> out;
    for (engine::Entity* e : world.FindWithTag("Creator")) {
      out.push_back(e->GetComponent<TurretMetalCreator>());
    }
    return out;
  }
  // Counts lines, not occurrences, and covers the whole test so far: a scene load does not clear
  // the collected lines.
  int LogCount(std::string_view part) const {
    int count = 0;
    for (const std::string& line : logLines) {
      if (line.find(part) != std::string::npos) {
        ++count;
      }
    }
    return count;
  }
  bool LogHas(std::string_view part) const { return LogCount(part) > 0; }

  std::vector<std::string> logLines;
  engine::Entity* creatorTemplate = nullptr;
  GameManager* gameManager = nullptr;
  MetalManager* manager = nullptr;
  TurretMetalCreatorHelper* helper = nullptr;
  MetalCreateUIManager* screen = nullptr;
  int32_t helpAmount = 1;
};

}  // namespace game
