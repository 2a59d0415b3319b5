#include "app/game_session.h"

#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/commands/check_data_command.h"
#include "app/commands/expect_command.h"
#include "app/devtools/dev_overlay.h"
#include "app/devtools/live_reload.h"
#include "app/world/game_world.h"
#include "engine/core/scene/scene_files.h"
#include "engine/core/scene/world.h"
#include "engine/input/script.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/render/render_script_commands.h"
#include "engine/render/run_loop.h"
#include "engine/store/store.h"
#include "engine/ui/ui_script_commands.h"
#include "game/core/startup_defaults.h"

namespace app {

namespace {

// The run ended but some progress could not be written to the save (a full disk).
constexpr int UNSAVED_EXIT_CODE = 4;

int Fail(const std::string& message, int code) {
  std::cerr << "scrapline: " << message << "\n";
  return code;
}

/// Copies of the save as it was at the last starts are kept beside it.
constexpr int START_BACKUPS = 3;

std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return out + "'";
}

/// A damaged save was moved aside: the log says which backup holds the latest good copy
/// and how to put it back (the screen says so too, in the player's words).
void TellHowToRestore(const std::string& path, const std::string& damagedCopy) {
  for (int n = 1; n <= START_BACKUPS; ++n) {
    const std::string backup = engine::Store::BackupName(path, n);
    const engine::StoreOpenResult copy = engine::Store::ReadCopy(backup);
    if (copy.Ok() && copy.messages.empty()) {
      engine::LogError("the save was damaged (kept at " + damagedCopy +
                       "); this run starts afresh. The newest good copy is " + backup +
                       ". To restore it, close the game and run: scrapline --save " +
                       ShellQuoted(path) + " save import " + ShellQuoted(backup));
      return;
    }
  }
  engine::LogError("the save was damaged (kept at " + damagedCopy +
                   "); this run starts afresh, and no good backup of it was found");
}

/// The store named on the command line or the default one, locked for this run; an
/// in-memory store when no file can be used, so the game still starts (and says so). Null
/// when another copy of the game holds the save: two copies would overwrite each other. A
/// save that opened cleanly is first copied to the newest of the rolling backups, unless it
/// holds only what a first run writes and the backups hold more (a save started afresh after
/// damage must not push the player's progress out of them).
std::unique_ptr<engine::Store> OpenStore(const CommonOptions& common) {
  const std::string path = common.savePath.value_or(engine::DefaultStorePath());
  engine::StoreOpenOptions options;
  options.exclusive = true;
  engine::StoreOpenResult opened = engine::Store::Open(path, options);
  if (opened.Ok()) {
    if (!opened.damagedCopy.empty()) {
      TellHowToRestore(path, opened.damagedCopy);
    }
    if (opened.clean) {
      const std::unique_ptr<engine::Store> firstRun = engine::Store::InMemory();
      game::ApplyStartupDefaults(*firstRun);
      if (std::optional<std::string> problem =
              opened.store->KeepBackup(START_BACKUPS, firstRun.get())) {
        engine::LogWarning("no backup of the save was made at this start: " + *problem);
      }
    }
    return std::move(opened.store);
  }
  if (opened.failure == engine::StoreOpenFailure::InUse) {
    return nullptr;
  }
  engine::LogError("the save file " + path +
                   " cannot be used; this run keeps its progress in memory only");
  return engine::Store::InMemory();
}

/// Says at exit what a failing disk kept out of the save; true when everything was saved.
bool ReportUnsaved(const engine::Store& store) {
  if (!store.HasUncommittedChanges()) {
    return true;
  }
  engine::LogError(std::to_string(store.UnsavedChangeCount()) +
                   " changed values of this run were not saved to \"" + store.Path() + "\" (" +
                   store.SaveFailureReason() + "); they are lost");
  return false;
}

/// A seed no other launch is likely to share: the system's entropy mixed with the clock, so
/// that even a source that always answers the same still gives each launch its own.
unsigned long long FreshSeed() {
  std::random_device entropy;
  const uint64_t drawn = (uint64_t{entropy()} << 32) ^ entropy();
  const auto now =
      static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return drawn ^ now;
}

}  // namespace

int RunGame(const char* argv0, const CommonOptions& common, const std::vector<std::string>& args) {
  engine::RunOptions run;
  std::vector<std::string> rest;
  std::string error;
  if (!engine::ParseRunOptions(args, run, rest, error)) {
    return Fail(error, 2);
  }
  const bool watch = std::erase(rest, std::string("--watch")) > 0;
  if (!rest.empty()) {
    return Fail("unknown option '" + rest.front() + "' (see --help)", 2);
  }

  const engine::PathResult data = engine::FindDataDir(argv0, common.dataDir);
  if (!data.Ok()) {
    return Fail(data.message, 1);
  }

  std::unique_ptr<engine::Store> store = OpenStore(common);
  if (!store) {
    return Fail("the save file " + common.savePath.value_or(engine::DefaultStorePath()) +
                    " is in use by another copy of the game; close that one first",
                1);
  }
  engine::Store::SetCurrent(store.get());

  int exitCode = 0;
  {
    engine::World world;
    // Without --seed every launch draws a different game; the seed is logged either way so
    // that any run can be played again with --seed.
    const unsigned long long seed = common.seed.value_or(FreshSeed());
    world.Random().Seed(seed);
    engine::LogInfo("random seed " + std::to_string(seed) + " (replay with --seed " +
                    std::to_string(seed) + ")");

    engine::SceneFiles files;
    const std::optional<glm::ivec2> screen =
        run.headless ? std::nullopt : std::optional<glm::ivec2>(run.windowSize);
    if (!BuildGameWorld(world, files, *store, data.path, run.headless, screen, error)) {
      return Fail(error, 1);
    }

    engine::ScriptCommandTable commands;
    RegisterExpectCommand(commands);
    engine::RegisterUiScriptCommands(commands);
    engine::RegisterRenderScriptCommands(commands);
    run.commands = &commands;
    run.flush = [&store] { store->Flush(); };

    // Designer tools: live data reload with --watch, the developer overlay on F3.
    std::optional<LiveReload> reload;
    if (watch) {
      reload.emplace(files, data.path, FIRST_SCENE);
      engine::LogInfo("watching " + data.path + " for changed scenes, templates and sounds");
    }
    DevOverlay overlay;
    const auto started = std::chrono::steady_clock::now();
    run.betweenFrames = [&](engine::World& w) {
      const double now =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      if (reload) {
        reload->BetweenFrames(w, now);
      }
      overlay.BetweenFrames(w, now);
    };
    run.keyPressed = [&](engine::World& w, const std::string& key) {
      if (key == "F3") {
        overlay.Toggle(w);
      }
    };
    exitCode = engine::Run(world, run);
  }
  store->Flush();
  engine::Store::SetCurrent(nullptr);
  if (!ReportUnsaved(*store) && exitCode == 0) {
    exitCode = UNSAVED_EXIT_CODE;
  }
  return exitCode;
}

int RunCheckDataCommand(const char* argv0, const CommonOptions& common,
                        const std::vector<std::string>& args) {
  if (args.size() > 1) {
    return Fail("usage: scrapline check-data [DIR]", 2);
  }
  std::optional<std::string> dir = common.dataDir;
  if (!args.empty()) {
    dir = args[0];
  }
  const engine::PathResult data = engine::FindDataDir(argv0, dir);
  if (!data.Ok()) {
    return Fail(data.message, 1);
  }
  return RunCheckData(data.path);
}

}  // namespace app
