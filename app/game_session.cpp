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
#include "app/game_paths.h"
#include "app/loop/desktop_loop.h"
#include "app/loop/run_options.h"
#include "app/world/game_world.h"
#include "engine/core/scene/scene_files.h"
#include "engine/core/scene/world.h"
#include "engine/input/script.h"
#include "engine/platform/log.h"
#include "engine/platform/page_storage.h"
#include "engine/platform/paths.h"
#include "engine/render/frame_runner.h"
#include "engine/render/render_script_commands.h"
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
  const std::string path = common.savePath.value_or(GameStorePath());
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

struct GameSession::Parts {
  std::unique_ptr<engine::Store> store;
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  engine::SceneFiles files;
  engine::ScriptCommandTable commands;
  engine::RunOptions run;
  std::optional<LiveReload> reload;
  DevOverlay overlay;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::unique_ptr<engine::FrameRunner> runner;
};

GameSession::GameSession(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

GameSession::~GameSession() {
  if (parts_->world) {
    Stop();
  }
}

std::unique_ptr<GameSession> GameSession::Start(const char* argv0, const CommonOptions& common,
                                                const std::vector<std::string>& args,
                                                int& exitCode) {
  auto parts = std::make_unique<Parts>();
  engine::RunOptions& run = parts->run;
  run.title = PROGRAM_TITLE;
  std::vector<std::string> rest;
  std::string error;
  if (!ParseRunOptions(args, run, rest, error)) {
    exitCode = Fail(error, 2);
    return nullptr;
  }
  const bool watch = std::erase(rest, std::string("--watch")) > 0;
  if (!rest.empty()) {
    exitCode = Fail("unknown option '" + rest.front() + "' (see --help)", 2);
    return nullptr;
  }
  if (watch && !WATCH_AVAILABLE) {
    exitCode = Fail("--watch is not available in the web build", 2);
    return nullptr;
  }

  const engine::PathResult data = FindGameDataDir(argv0, common.dataDir);
  if (!data.Ok()) {
    exitCode = Fail(data.message, 1);
    return nullptr;
  }

  parts->store = OpenStore(common);
  if (!parts->store) {
    exitCode = Fail("the save file " + common.savePath.value_or(GameStorePath()) +
                        " is in use by another copy of the game; close that one first",
                    1);
    return nullptr;
  }
  engine::Store& store = *parts->store;
  engine::Store::SetCurrent(&store);
  // From here on a failure still ends the run through Stop, which writes the save.
  std::unique_ptr<GameSession> session(new GameSession(std::move(parts)));
  Parts& p = *session->parts_;
  // Without --seed every launch draws a different game; the seed is logged either way so
  // that any run can be played again with --seed.
  const unsigned long long seed = common.seed.value_or(FreshSeed());
  p.world->Random().Seed(seed);
  engine::LogInfo("random seed " + std::to_string(seed) + " (replay with --seed " +
                  std::to_string(seed) + ")");
  const std::optional<glm::ivec2> screen =
      run.headless ? std::nullopt : std::optional<glm::ivec2>(run.windowSize);
  if (!BuildGameWorld(*p.world, p.files, store, data.path, run.headless, screen, error)) {
    exitCode = session->Finish(Fail(error, 1));
    return nullptr;
  }

  RegisterExpectCommand(p.commands);
  engine::RegisterUiScriptCommands(p.commands);
  engine::RegisterRenderScriptCommands(p.commands);
  run.commands = &p.commands;
  run.flush = [&store] { store.Flush(); };
  // A page that is hidden may be closed without another word: the save is written first.
  engine::SetPageHiddenHandler([&store] { store.Flush(); });

  // Designer tools: live data reload with --watch, the developer overlay on F3.
  if (watch) {
    p.reload.emplace(p.files, data.path, FIRST_SCENE);
    engine::LogInfo("watching " + data.path + " for changed scenes, templates and sounds");
  }
  run.betweenFrames = [&p](engine::World& w) {
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - p.started).count();
    if (p.reload) {
      p.reload->BetweenFrames(w, now);
    }
    p.overlay.BetweenFrames(w, now);
  };
  run.keyPressed = [&p](engine::World& w, const std::string& key) {
    if (key == "F3") {
      p.overlay.Toggle(w);
    }
  };
  p.runner = engine::FrameRunner::Start(*p.world, run, exitCode);
  if (!p.runner) {
    exitCode = session->Finish(exitCode);
    return nullptr;
  }
  return session;
}

bool GameSession::Frame() {
  return parts_->runner->Frame();
}

void GameSession::SetPaused(bool paused) {
  parts_->runner->SetPaused(paused);
}

bool GameSession::Headless() const {
  return parts_->run.headless;
}

void GameSession::Flush() {
  parts_->store->Flush();
}

int GameSession::Stop() {
  std::unique_ptr<engine::FrameRunner> runner = std::move(parts_->runner);
  return Finish(runner ? runner->Stop() : 0);
}

int GameSession::RunToEnd() {
  std::unique_ptr<engine::FrameRunner> runner = std::move(parts_->runner);
  return Finish(app::RunToEnd(*parts_->world, *runner, !parts_->run.headless));
}

int GameSession::Finish(int exitCode) {
  engine::SetPageHiddenHandler({});
  // The world goes first: what its objects write as they go is still saved.
  parts_->reload.reset();
  parts_->world.reset();
  engine::Store& store = *parts_->store;
  store.Flush();
  engine::Store::SetCurrent(nullptr);
  if (!ReportUnsaved(store) && exitCode == 0) {
    exitCode = UNSAVED_EXIT_CODE;
  }
  return exitCode;
}

int RunGame(const char* argv0, const CommonOptions& common, const std::vector<std::string>& args) {
  int exitCode = 0;
  std::unique_ptr<GameSession> session = GameSession::Start(argv0, common, args, exitCode);
  return session ? session->RunToEnd() : exitCode;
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
  const engine::PathResult data = FindGameDataDir(argv0, dir);
  if (!data.Ok()) {
    return Fail(data.message, 1);
  }
  return RunCheckData(data.path);
}

}  // namespace app
