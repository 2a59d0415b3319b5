/*
 * Polls the data folder between frames and rebuilds the world from it once a change has passed the
 * check. A passed check sets pending_, which lasts through a running battle until Reload can
 * start. Reload clears the world and its templates, then reads templates, clips, collisions and
 * scenes in that order, stopping at the first problem. The error panel is held through errors_ and
 * goes away at the next passed check.
 */
#include "app/devtools/live_reload.h"

#include <sstream>

#include "app/commands/check_data_command.h"
#include "app/devtools/dev_panel.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_files.h"
#include "engine/core/scene/scene_files.h"
#include "engine/core/scene/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/log.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"

namespace app {
namespace {

constexpr int SHOWN_ERROR_LINES = 14;

bool OnBattle() {
  const game::GameManager* manager = game::GameManager::instance.Get();
  return manager && manager->IsOnBattle();
}

}  // namespace

// Members are initialised in the order of their declaration, so watcher_ reads dataDir before it
// is moved into dataDir_. Declaring dataDir_ first would hand the watcher a moved-from string.
LiveReload::LiveReload(engine::SceneFiles& files, std::string dataDir, std::string homeScene)
    : watcher_(dataDir),
      files_(files),
      dataDir_(std::move(dataDir)),
      homeScene_(std::move(homeScene)) {}

void LiveReload::BetweenFrames(engine::World& world, double nowSeconds) {
  if (watcher_.Poll(nowSeconds)) {
    engine::LogInfo("data changed on disk: checking it");
    const CommandResult check = CheckData(dataDir_);
    if (check.exitCode != 0) {
      // Also drops an earlier good change still waiting for the battle to end, since the files on
      // disk are now broken.
      pending_ = false;
      engine::LogError("data changed but not reloaded; the game goes on with the old data:\n" +
                       check.error);
      ShowErrors(world, check.error);
    } else {
      HideErrors(world);
      pending_ = true;
      toldWaiting_ = false;
    }
  }
  if (!pending_) {
    return;
  }
  if (OnBattle()) {
    // One log line per change, although this branch runs on each frame of the battle.
    if (!toldWaiting_) {
      engine::LogInfo("data changed: reloading when the battle ends");
    }
    toldWaiting_ = true;
    return;
  }
  // Must come before the call: Reload sets the flag again when the world is busy, and clearing it
  // afterwards would lose that retry.
  pending_ = false;
  Reload(world);
}

void LiveReload::Reload(engine::World& world) {
  // Read before clearing, because the name is needed to load the same scene again at the end.
  const std::string scene = world.Scenes().ActiveSceneName();
  if (!world.ClearAll() || !world.ClearTemplates()) {
    pending_ = true;  // the world was busy: try again after the next frame
    return;
  }
  std::string problem;
  const engine::DataReport report = files_.Open(world, dataDir_);
  if (!report.Ok()) {
    problem = report.Message();
  }
  if (problem.empty()) {
    if (auto* audio = world.GetSystem<engine::AudioSystem>()) {
      const engine::DataReport clips = engine::LoadClips(*audio, dataDir_);
      if (!clips.Ok()) {
        problem = clips.Message();
      }
    }
  }
  if (problem.empty()) {
    if (auto* physics = world.GetSystem<engine::PhysicsSystem>()) {
      files_.Project().ApplyCollisions(*physics);
    }
    // Every object went, those that survive loads too: the home scene makes those again.
    if (scene != homeScene_ && !world.Scenes().LoadSceneNow(homeScene_, &problem) &&
        problem.empty()) {
      problem = "scene " + homeScene_ + " cannot be loaded";
    }
    // LoadSceneNow may leave its own message in problem; the fallback text is used if it did not.
    // After a failed home scene this load is not tried.
    if (problem.empty() && !world.Scenes().LoadSceneNow(scene, &problem) && problem.empty()) {
      problem = "scene " + scene + " cannot be loaded";
    }
  }
  if (!problem.empty()) {
    engine::LogError("the reload failed: " + problem);
    ShowErrors(world, problem);
    return;
  }
  engine::LogInfo("data reloaded: scene " + scene + " built again from the changed files");
}

void LiveReload::ShowErrors(engine::World& world, const std::string& errors) {
  std::istringstream lines(errors);
  std::string shown = "Data not reloaded: the game goes on with the old data\n";
  std::string line;
  for (int n = 0; std::getline(lines, line);) {
    // An error text of 14 lines is shown whole; one of 20 shows the first 14 and then "...".
    if (++n > SHOWN_ERROR_LINES) {
      shown += "...\n";
      break;
    }
    shown += line + "\n";
  }
  engine::Entity* panel = errors_.Get();
  if (!panel) {
    const DevPanel made = MakeDevPanel(world, "[DEV] Data errors", 0.02f, 0.02f, 0.98f, 0.42f,
                                       engine::Color{0.45f, 0.05f, 0.05f, 0.88f}, 26);
    world.KeepAcrossSceneLoads(made.root);
    panel = made.root;
    errors_ = panel;
  }
  if (auto* text = panel->GetComponentInSubtree<engine::Text>()) {
    text->SetText(shown);
  }
}

// Emptying errors_ as well makes the next ShowErrors build a new panel instead of writing to the
// destroyed one.
void LiveReload::HideErrors(engine::World& world) {
  if (engine::Entity* panel = errors_.Get()) {
    world.Destroy(panel);
  }
  errors_.Reset();
}

}  // namespace app
