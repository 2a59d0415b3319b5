/*
 * Runs a world frame by frame, either headless with a fixed step or in a window with measured
 * time, and parses the command line options that steer it. Both loops keep one order: the script
 * advances, the world steps, then pressed keys and the betweenFrames hook are delivered. The
 * script talks to the loop through a LoopContext, which queues pointer events at once but only
 * records screenshots, keys and the wish to quit for the loop to act on later. The result is an
 * exit code: 0, 1 when the window or renderer cannot be made, 2 when the script cannot be loaded,
 * or SCRIPT_CHECK_FAILED.
 */
#include "engine/render/run_loop.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "engine/core/scene/world.h"
#include "engine/core/time/frame_clock.h"
#include "engine/input/input_system.h"
#include "engine/input/script.h"
#include "engine/platform/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

namespace engine {
namespace {

// Seconds of game time per headless step, however long the step really takes. The windowed loop
// uses it too when it has no usable measurement.
constexpr float HEADLESS_FRAME = 1.0f / 60.0f;

// The script's view of the run. One instance lives for the whole run, so the loop must empty
// screenshots and keys every frame, or old requests would be carried out again.
class LoopContext : public ScriptContext {
 public:
  LoopContext(World& world, float frameSeconds) : world_(world), frameSeconds_(frameSeconds) {}
  float FrameSeconds() const override { return frameSeconds_; }
  void QueuePointer(const PointerEvent& e) override { GetInput(world_).Events().Queue(e); }
  void RequestScreenshot(const std::string& path) override { screenshots.push_back(path); }
  void RequestQuit() override { quit = true; }
  World* GetWorld() override { return &world_; }
  void PressKey(const std::string& name) override { keys.push_back(name); }
  // Also asks to quit. The loops test quit only after the world has stepped, so the current frame
  // is still completed.
  void Fail(const std::string& message) override {
    LogError(message);
    failed = true;
    quit = true;
  }
  void SetFrameSeconds(float s) { frameSeconds_ = s; }
  // Falls back to the frame time until a positive work time has been set. The headless loop sets
  // none, so there it is always the fixed step.
  float WorkSeconds() const override { return workSeconds_ > 0.0f ? workSeconds_ : frameSeconds_; }
  void SetWorkSeconds(float s) { workSeconds_ = s; }

  /// Hands the keys pressed during the frame to the run's handler.
  void DeliverKeys(const RunOptions& options) {
    if (options.keyPressed) {
      for (const std::string& key : keys) {
        options.keyPressed(world_, key);
      }
    }
    // Cleared even without a handler, so that keys do not pile up over the run.
    keys.clear();
  }

  std::vector<std::string> screenshots;
  std::vector<std::string> keys;
  bool quit = false;
  bool failed = false;

 private:
  World& world_;
  float frameSeconds_;
  float workSeconds_ = 0.0f;
};

// Having no script path is a success that leaves `script` empty, so callers must test `script`
// before using it. False means that loading failed and the reason has been logged.
bool LoadScript(const RunOptions& options, std::optional<Script>& script) {
  if (options.scriptPath.empty()) {
    return true;
  }
  ScriptCommandTable builtIn;
  const ScriptCommandTable& table = options.commands ? *options.commands : builtIn;
  std::string error;
  script = Script::Load(options.scriptPath, table, error);
  if (!script) {
    LogError(error);
    return false;
  }
  return true;
}

void Flush(const RunOptions& options) {
  if (options.flush) {
    options.flush();
  }
}

// The scripts' strict number parsers; an option's own message names its range instead.
bool ParseFloatArg(const std::string& text, float& out) {
  std::string ignored;
  return ParseScriptFloat(text, out, ignored);
}

bool ParseIntArg(const std::string& text, int& out) {
  std::string ignored;
  return ParseScriptInt(text, out, ignored);
}

}  // namespace

// Stops at the first bad option, with error filled; options read before it stay set. A repeated
// option overwrites the earlier value, and unknown words go to `rest` in their order for the
// caller to handle.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& options,
                     std::vector<std::string>& rest, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as the option's value and moves i past it, so the loop does not read it
    // as an option. The word is taken whatever it looks like: after --script, even --headless
    // becomes the path. `a` still refers to the option itself after i has moved.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      options.headless = true;
    } else if (a == "--window") {
      if (!value(v)) {
        return false;
      }
      // Splits at the first x: 1280x720 gives 1280 and 720. In 12x34x5 the second part is 34x5,
      // which the strict integer parser refuses.
      std::size_t x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseIntArg(v.substr(0, x), w) ||
          !ParseIntArg(v.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384) {
        error = "--window needs WIDTHxHEIGHT in pixels (16 to 16384), got " + QuoteScriptWord(v);
        return false;
      }
      options.windowSize = {w, h};
    } else if (a == "--time-scale") {
      float s = 0;
      if (!value(v)) {
        return false;
      }
      // Below 0.01 a run of any length would crawl for ever.
      if (!ParseFloatArg(v, s) || s < 0.01f || s > 100.0f) {
        error = "--time-scale needs a number from 0.01 to 100, got " + QuoteScriptWord(v);
        return false;
      }
      options.timeScale = s;
    } else if (a == "--frames") {
      int n = 0;
      if (!value(v)) {
        return false;
      }
      if (!ParseIntArg(v, n) || n < 0) {
        error = "--frames needs a whole number of zero or more, got " + QuoteScriptWord(v);
        return false;
      }
      options.frames = n;
    } else if (a == "--seconds") {
      float s = 0;
      if (!value(v)) {
        return false;
      }
      if (!ParseFloatArg(v, s) || s < 0.0f || s > MAX_SCRIPT_SECONDS) {
        error = "--seconds needs a number from 0 to 86400, got " + QuoteScriptWord(v);
        return false;
      }
      options.seconds = s;
    } else if (a == "--script") {
      if (!value(v)) {
        return false;
      }
      options.scriptPath = v;
    } else {
      rest.push_back(a);
    }
  }
  return true;
}

int Run(World& world, const RunOptions& options) {
  return options.headless ? RunHeadless(world, options) : RunWindowed(world, options);
}

int RunHeadless(World& world, const RunOptions& options) {
  std::optional<Script> script;
  if (!LoadScript(options, script)) {
    return 2;
  }
  GetInput(world);
  if (options.beforeFirstFrame) {
    options.beforeFirstFrame(world);
  }
  if (!options.frames && !options.seconds && !script) {
    LogWarning("headless run without --frames, --seconds or a script runs until stopped");
  }
  LoopContext context(world, HEADLESS_FRAME);
  // Fast-forward goes through the clock, so unscaled frame times stay true to the frame.
  world.Time().SetRunScale(options.timeScale);
  // The --seconds limit is counted from here, so time already on the world's clock does not use it
  // up.
  const double start = world.Time().SteadyNow();
  for (long frame = 0;; ++frame) {
    // Tested before the step: --frames 3 steps frames 0, 1 and 2, and --frames 0 steps none.
    if (options.frames && frame >= *options.frames) {
      break;
    }
    // Many added sixtieths can land a hair below the limit through rounding; the small margin
    // keeps that from costing one more frame.
    if (options.seconds && world.Time().SteadyNow() - start + 1e-6 >= *options.seconds) {
      break;
    }
    // Nothing but the script can end a headless run it drives, short of a limit asked for.
    if (script && script->Finished() && !options.frames && !options.seconds) {
      break;
    }
    // Comes before the step so that pointer events the script queues are waiting when the world
    // runs this same frame.
    if (script) {
      script->Advance(context);
    }
    for (const std::string& path : context.screenshots) {
      LogWarning("screenshot " + path + ": a headless run has no window to capture");
    }
    context.screenshots.clear();
    world.Step(HEADLESS_FRAME);
    context.DeliverKeys(options);
    if (options.betweenFrames) {
      options.betweenFrames(world);
    }
    if (context.quit) {
      break;
    }
  }
  Flush(options);
  return context.failed ? SCRIPT_CHECK_FAILED : 0;
}

int RunWindowed(World& world, const RunOptions& options) {
  std::optional<Script> script;
  if (!LoadScript(options, script)) {
    return 2;
  }
  std::string error;
  WindowOptions wo;
  wo.title = options.title;
  wo.size = options.windowSize;
  std::unique_ptr<Window> window = Window::Open(wo, error);
  if (!window) {
    LogError(error);
    return 1;
  }
  // The renderer needs the window's GL context, so the window is opened first. Being declared
  // later, the renderer is also destroyed first, while that context still exists.
  std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(error);
  if (!renderer) {
    LogError(error);
    return 1;
  }
  InputSystem& input = GetInput(world);
  RenderSystem* render = world.GetSystem<RenderSystem>();
  if (render == nullptr) {
    render = world.AddSystem<RenderSystem>();
  }
  render->SetRenderer(renderer.get());
  // Input and drawing get the same size, and get it before the beforeFirstFrame hook, which may
  // already depend on it.
  input.SetScreenSize(window->Size());
  render->SetFramebufferSize(window->Size());
  if (options.beforeFirstFrame) {
    options.beforeFirstFrame(world);
  }

  LoopContext context(world, HEADLESS_FRAME);
  std::vector<WindowEvent> events;
  bool running = true;
  bool paused = window->IsMinimised();
  Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  long frame = 0;
  world.Time().SetRunScale(options.timeScale);
  const double start = world.Time().SteadyNow();
  while (running) {
    // Taken before events are pumped, so that handling them counts as part of the frame's work.
    Uint64 frameStart = SDL_GetPerformanceCounter();
    events.clear();
    window->PumpEvents(events, input.Events());
    for (const WindowEvent& e : events) {
      switch (e.kind) {
        case WindowEventKind::Quit:
          running = false;
          break;
        case WindowEventKind::Resized:
          input.SetScreenSize(e.size);
          render->SetFramebufferSize(e.size);
          break;
        case WindowEventKind::Minimised:
          paused = true;
          Flush(options);
          break;
        case WindowEventKind::Restored:
          paused = false;
          break;
        case WindowEventKind::FocusLost:
          Flush(options);
          break;
        case WindowEventKind::FocusGained:
          break;
        case WindowEventKind::KeyDown:
          // Real keys join the script's keys in one list, and both reach the handler after the
          // world's step.
          context.PressKey(e.key);
          break;
        case WindowEventKind::Back:
          input.QueueBack();
          break;
      }
    }
    if (!running) {
      break;
    }
    if (paused) {
      // A minimised game is a phone app in the background: nothing moves, nothing is drawn.
      SDL_Delay(50);
      // Moves the reference time along during the pause, so the first frame afterwards does not
      // count the whole pause as its length. The continue also skips the script and the frame and
      // seconds limits, so a paused run does not reach them.
      last = SDL_GetPerformanceCounter();
      continue;
    }
    float real =
        static_cast<float>(static_cast<double>(frameStart - last) / static_cast<double>(frequency));
    last = frameStart;
    // The first frame has no earlier frame to measure, and a counter that has not moved would give
    // a step of zero length; both use a sixtieth of a second instead.
    if (frame == 0 || real <= 0.0f) {
      real = HEADLESS_FRAME;
    }
    // The script's waits count the seconds the world's clock counts: a frame slower than the
    // clock's longest is cut short there too, so a busy machine does not end a wait early.
    context.SetFrameSeconds(std::min(real, FrameClock::MAX_FRAME));
    if (script) {
      script->Advance(context);
    }
    world.Step(real);
    context.DeliverKeys(options);
    ++frame;
    // Must stay between the step, which draws the picture, and Present, after which the back
    // buffer's contents can no longer be relied on.
    for (const std::string& path : context.screenshots) {
      if (render->Renderer() == nullptr) {
        continue;
      }
      // A failed save is only logged: the run goes on and its exit code does not change.
      if (renderer->SaveScreenshot(path, error)) {
        LogInfo("screenshot saved to " + path);
      } else {
        LogError("screenshot " + path + ": " + error);
      }
    }
    context.screenshots.clear();
    window->Present();
    if (options.betweenFrames) {
      options.betweenFrames(world);
    }
    if (context.quit) {
      break;
    }
    // Counted after the frame is shown, so --frames 3 ends once the third frame has been
    // presented.
    if (options.frames && frame >= *options.frames) {
      break;
    }
    if (options.seconds && world.Time().SteadyNow() - start + 1e-6 >= *options.seconds) {
      break;
    }
    // Includes Present and the betweenFrames hook but not the delay below. The script reads this
    // value on the next frame.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                         static_cast<double>(frequency);
    context.SetWorkSeconds(static_cast<float>(spent));
    int fps = world.Time().TargetFrameRate();
    if (fps > 0) {
      double target = 1.0 / fps;
      // Sleeps for what is left of the frame. At 60 frames per second the target is 16.67 ms, so
      // 10 ms of work leaves 6.67, cut to a 6 ms delay. A rate of zero or less means no delay
      // here.
      if (spent < target) {
        SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
      }
    }
  }
  Flush(options);
  // The world outlives this function but the renderer does not. Detaching it now leaves no
  // dangling pointer and lets the overlays free their GL objects while the context is still there.
  render->SetRenderer(nullptr);
  return context.failed ? SCRIPT_CHECK_FAILED : 0;
}

}  // namespace engine
