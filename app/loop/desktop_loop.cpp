/*
 * Steps a FrameRunner until Frame() returns false, sleeping between windowed frames, and returns
 * the code from Stop().
 */
#include "app/loop/desktop_loop.h"

#include <SDL.h>

#include "engine/core/scene/world.h"

namespace app {
namespace {

constexpr Uint32 PAUSED_LOOK_MS = 50;

}  // namespace

int RunToEnd(engine::World& world, const engine::RunOptions& options) {
  int exitCode = 0;
  std::unique_ptr<engine::FrameRunner> runner =
      engine::FrameRunner::Start(world, options, exitCode);
  if (!runner) {
    return exitCode;
  }
  return RunToEnd(world, *runner, !options.headless);
}

int RunToEnd(engine::World& world, engine::FrameRunner& runner, bool windowed) {
  while (runner.Frame()) {
    // A headless run goes as fast as the machine allows.
    if (!windowed) {
      continue;
    }
    if (runner.Paused()) {
      // Without this sleep a paused window would spin through empty looks at full speed.
      SDL_Delay(PAUSED_LOOK_MS);
      continue;
    }
    const int fps = world.Time().TargetFrameRate();
    if (fps > 0) {
      const double target = 1.0 / fps;
      const double spent = runner.LastWorkSeconds();
      if (spent < target) {
        // At 50 fps the target is 20 ms: 12.5 ms of work leaves 7.5, cut to 7.
        SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
      }
    }
  }
  return runner.Stop();
}

}  // namespace app
