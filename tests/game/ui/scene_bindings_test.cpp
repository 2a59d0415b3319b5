// Every action the game's scenes bind to a control (a button's click, a toggle's or slider's
// change, the back key's close actions) is one its target offers for what the control passes,
// so no press in the game ends in a logged "has no action".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/entity.h"
#include "engine/core/scene/scene_files.h"
#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "engine/ui/control.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_event.h"
#include "game/core/constant.h"
#include "game/ui/back_button_handler.h"

namespace game {
namespace {

std::string PathOf(const engine::Entity& e) {
  const engine::Entity* parent = e.GetTransform().Parent();
  return (parent ? PathOf(*parent) : std::string()) + "/" + e.Name();
}

class SceneBindingsTest : public ::testing::Test {
 protected:
  SceneBindingsTest() {
    engine::Store::SetCurrent(store.get());
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    store->SetInt(Constant::TutorialFinished, 1);
    engine::GetInput(world);
    auto* physics = world.AddSystem<engine::PhysicsSystem>();
    const engine::DataReport report = files.Open(world, SCRAPLINE_BINDINGS_DATA_DIR);
    EXPECT_TRUE(report.Ok()) << report.Message();
    files.Project().ApplyCollisions(*physics);
  }
  ~SceneBindingsTest() override { engine::SetLogSink(nullptr); }

  // Each (target, action) pair of one control, checked with the kind of value it passes.
  void Check(const engine::Component& control,
             const std::vector<engine::Ref<engine::Component>>& targets,
             const std::vector<std::string>& actions, const engine::UiActionValue& value) {
    const std::string where = PathOf(control.GetEntity()) + " " + std::string(control.TypeName());
    EXPECT_EQ(targets.size(), actions.size()) << where;
    for (size_t i = 0; i < targets.size() && i < actions.size(); ++i) {
      if (actions[i].empty() && dynamic_cast<const BackButtonHandler*>(&control)) {
        continue;  // the back key hides such a popup itself
      }
      ++checked;
      const auto* receiver = dynamic_cast<const engine::UiActionReceiver*>(targets[i].Get());
      ASSERT_NE(receiver, nullptr) << where << ": target " << i << " takes no actions";
      EXPECT_TRUE(receiver->OffersUiAction(actions[i], value))
          << where << ": " << targets[i]->TypeName() << " has no action \"" << actions[i]
          << "\" for this control";
    }
  }

  void CheckScene(const std::string& name) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow(name));
    checked = 0;
    for (const engine::Button* b : world.FindComponents<engine::Button>(true)) {
      Check(*b, b->clickTargets, b->clickMethods, std::monostate{});
    }
    for (const engine::Toggle* t : world.FindComponents<engine::Toggle>(true)) {
      Check(*t, t->changeTargets, t->changeMethods, false);
    }
    for (const engine::Slider* s : world.FindComponents<engine::Slider>(true)) {
      Check(*s, s->changeTargets, s->changeMethods, 0.0f);
    }
    for (const BackButtonHandler* back : world.FindComponents<BackButtonHandler>(true)) {
      Check(*back, back->closeTargets, back->closeActions, std::monostate{});
      if (!back->fallbackAction.empty()) {
        Check(*back, {back->fallbackTarget}, {back->fallbackAction}, std::monostate{});
      }
    }
  }

  std::unique_ptr<engine::Store> store = engine::Store::InMemory();
  engine::World world;
  engine::SceneFiles files;
  int checked = 0;
};

TEST_F(SceneBindingsTest, EveryControlOfTheMainSceneReachesAnAction) {
  CheckScene("MainScene");
  EXPECT_GT(checked, 40) << "the main screen's controls were found";
}

TEST_F(SceneBindingsTest, EveryControlOfTheMetalSceneReachesAnAction) {
  CheckScene("MetalCreateScene");
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace game
