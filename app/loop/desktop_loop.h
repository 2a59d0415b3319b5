#pragma once

#include "engine/render/frame_runner.h"

namespace app {

/// Runs frames until the run is over: a window's frames are paced to the world's target frame
/// rate (a paused window waits a little between looks at its events); headless frames follow
/// each other with no waiting. Returns the run's exit code (see engine::FrameRunner::Start and
/// Stop).
int RunToEnd(engine::World& world, const engine::RunOptions& options);

/// The loop of RunToEnd around a runner already started; `windowed` paces its frames.
int RunToEnd(engine::World& world, engine::FrameRunner& runner, bool windowed);

}  // namespace app
