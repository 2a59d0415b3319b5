#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/script.h"

namespace engine {

class World;

/// How the program runs its frames: filled by the program from its command line, or by hand
/// in tests.
struct RunOptions {
  bool headless = false;
  glm::ivec2 windowSize{540, 960};
  std::string title;             ///< the window's title
  float timeScale = 1.0f;        ///< game seconds per real second
  std::optional<int> frames;     ///< stop after this many frames
  std::optional<float> seconds;  ///< stop after this many seconds of steady game time (a pause
                                 ///< or a faster battle does not change it)
  std::string scriptPath;        ///< the input script to play, if any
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

/// The exit code of a run whose script check (such as `expect`) did not hold.
inline constexpr int SCRIPT_CHECK_FAILED = 3;

/// Runs a world's frames one call at a time, so that the program owns its loop: a desktop
/// loop paces the calls to the frame rate, a browser calls one per animation frame.
/// Windowed runs take real frame times (times the time scale); headless runs advance 1/60 s
/// per frame with no window and no GL.
class FrameRunner {
 public:
  /// Loads the script and, unless options.headless, opens the window and the renderer. On
  /// failure returns null with `exitCode` set: 1 when the window could not open, 2 when the
  /// script cannot be read.
  static std::unique_ptr<FrameRunner> Start(World& world, const RunOptions& options, int& exitCode);
  virtual ~FrameRunner() = default;

  /// Runs one frame; false once the run is over (the window closed, the script quit or a frame
  /// or time limit was reached), after which only Stop is called.
  virtual bool Frame() = 0;
  /// A paused run (a minimised window, a hidden page) reads window events but moves and
  /// draws nothing; game time stands still.
  virtual void SetPaused(bool paused) = 0;
  virtual bool Paused() const = 0;
  /// Seconds the last frame's work took (for pacing the next one).
  virtual double LastWorkSeconds() const = 0;
  /// Ends the run: flushes and lets go of the renderer. Returns the process exit code: 0 on a
  /// normal end, SCRIPT_CHECK_FAILED when a script check failed.
  virtual int Stop() = 0;
};

}  // namespace engine
