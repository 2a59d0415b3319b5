#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/script.h"

namespace engine {

class World;

/// How the program runs its frames. Filled from the command line by ParseRunOptions or by
/// hand in tests.
struct RunOptions {
  bool headless = false;
  glm::ivec2 windowSize{540, 960};  ///< --window WxH
  std::string title = "Scrapline";
  float timeScale = 1.0f;        ///< --time-scale X: game seconds per real second
  std::optional<int> frames;     ///< --frames N: stop after N frames
  std::optional<float> seconds;  ///< --seconds S: stop after S seconds of steady game time (a pause
                                 ///< or a faster battle does not change it)
  std::string scriptPath;        ///< --script FILE
  /// Commands the script may use; null uses the built-in ones.
  const ScriptCommandTable* commands = nullptr;
  /// Called when the window loses focus, is minimised or closes, and when the run ends:
  /// the place to flush the store.
  std::function<void()> flush;
  /// Called once after the window and the renderer exist and before the first frame (for
  /// systems that need the screen size), and once headless.
  std::function<void(World&)> beforeFirstFrame;
  /// Called after every frame, with the world no longer locked: the place for work that
  /// replaces the world's objects.
  std::function<void(World&)> betweenFrames;
  /// Called after the frame in which a key was pressed in the window (or by a script's `key`),
  /// with the key's name ("F3").
  std::function<void(World&, const std::string&)> keyPressed;
};

/// Takes the run options out of argv (--headless, --window, --time-scale, --frames,
/// --seconds, --script); everything else is left in `rest` in order for the caller. Returns
/// false with a message on a malformed value.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& options,
                     std::vector<std::string>& rest, std::string& error);

/// The exit code of a run whose script check (such as `expect`) did not hold.
inline constexpr int SCRIPT_CHECK_FAILED = 3;

/// Runs frames until the window closes, the script quits or a frame or time limit is
/// reached. Opens the window unless options.headless. Returns the process exit code: 0 on
/// a normal end, SCRIPT_CHECK_FAILED (3) when a script check failed, 1 when the window could
/// not open, 2 when the script cannot be read.
int Run(World& world, const RunOptions& options);

/// The window loop: real frame times at the world's target frame rate, times the time
/// scale; game time stands still while the window is minimised.
int RunWindowed(World& world, const RunOptions& options);

/// No window, no GL: every frame advances 1/60 s (times the time scale) with no waiting.
int RunHeadless(World& world, const RunOptions& options);

}  // namespace engine
