/*
 * Drives a world frame by frame, either in a window with measured frame times or headless with a
 * fixed step. FrameRunner::Start loads the script, builds one of the two runners and calls its
 * Begin; the caller then calls Frame until it returns false, and Stop for the exit code. In a
 * running frame the script advances first, then the world steps, then the frame's keys go to the
 * handler and the between-frames hook runs. The script answers through a LoopContext, which holds
 * its requests until the frame reaches them.
 */
#include "engine/render/frame_runner.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/scene/world.h"
#include "engine/core/time/frame_clock.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

namespace engine {
namespace {

// Also the windowed run's frame time when it has no usable measurement: on the first frame, on the
// first after a pause, or when the counter has not moved.
constexpr float HEADLESS_FRAME = 1.0f / 60.0f;

// The script's view of the run. Pointer events go straight to the world's input queue; other
// requests are only recorded, and the runner acts on them at fixed points of the frame, so a quit
// still lets the current frame step the world.
class LoopContext : public ScriptContext {
 public:
  LoopContext(World& world, float frameSeconds) : world_(world), frameSeconds_(frameSeconds) {}
  float FrameSeconds() const override { return frameSeconds_; }
  void QueuePointer(const PointerEvent& e) override { GetInput(world_).Events().Queue(e); }
  void RequestScreenshot(const std::string& path) override { screenshots.push_back(path); }
  void RequestQuit() override { quit = true; }
  World* GetWorld() override { return &world_; }
  void PressKey(const std::string& name) override { keys.push_back(name); }
  // Sets quit as well, so the run ends with this frame and ExitCode then gives
  // SCRIPT_CHECK_FAILED.
  void Fail(const std::string& message) override {
    LogError(message);
    failed = true;
    quit = true;
  }
  void SetFrameSeconds(float s) { frameSeconds_ = s; }
  // Falls back to the frame time until a work time is set; a headless run never sets one, so it
  // reports 1/60 s.
  float WorkSeconds() const override { return workSeconds_ > 0.0f ? workSeconds_ : frameSeconds_; }
  void SetWorkSeconds(float s) { workSeconds_ = s; }

  /// Hands the keys pressed during the frame to the run's handler.
  void DeliverKeys(const RunOptions& options) {
    if (options.keyPressed) {
      for (const std::string& key : keys) {
        options.keyPressed(world_, key);
      }
    }
    // Runs even without a handler, or the names would pile up from frame to frame.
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

// Returns true with `script` left empty when no path is given; false means that a named script
// failed to load, with the reason logged.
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

/// What both kinds of run share: the options, the script and the limits.
class RunnerBase : public FrameRunner {
 public:
  // The options are copied, but the world is held by reference and must outlive the runner.
  RunnerBase(World& world, const RunOptions& options, std::optional<Script> script)
      : world_(world),
        options_(options),
        script_(std::move(script)),
        context_(world, HEADLESS_FRAME) {}

  void SetPaused(bool paused) override { paused_ = paused; }
  bool Paused() const override { return paused_; }
  double LastWorkSeconds() const override { return lastWork_; }

 protected:
  void Begin() {
    // Fast-forward goes through the clock, so unscaled frame times stay true to the frame.
    world_.Time().SetRunScale(options_.timeScale);
    start_ = world_.Time().SteadyNow();
  }
  // Either limit ends the run. The microsecond of slack lets a total that rounding left a hair
  // short count as reached: with a limit of 2 s, 1.9999995 s is enough.
  bool LimitReached() const {
    if (options_.frames && frame_ >= *options_.frames) {
      return true;
    }
    return options_.seconds && world_.Time().SteadyNow() - start_ + 1e-6 >= *options_.seconds;
  }
  void Flush() const {
    if (options_.flush) {
      options_.flush();
    }
  }
  void BetweenFrames() const {
    if (options_.betweenFrames) {
      options_.betweenFrames(world_);
    }
  }
  int ExitCode() const { return context_.failed ? SCRIPT_CHECK_FAILED : 0; }

  World& world_;
  RunOptions options_;
  std::optional<Script> script_;
  LoopContext context_;
  long frame_ = 0;
  double start_ = 0.0;
  double lastWork_ = 0.0;
  bool paused_ = false;
};

/// No window, no GL: every frame advances 1/60 s (times the time scale).
class HeadlessRunner : public RunnerBase {
 public:
  using RunnerBase::RunnerBase;

  void Begin() {
    GetInput(world_);
    if (options_.beforeFirstFrame) {
      options_.beforeFirstFrame(world_);
    }
    if (!options_.frames && !options_.seconds && !script_) {
      LogWarning("headless run without --frames, --seconds or a script runs until stopped");
    }
    // Comes last so that steady time used up by beforeFirstFrame does not count towards the
    // seconds limit.
    RunnerBase::Begin();
  }

  bool Frame() override {
    // Checked before the frame, so a limit of 2 frames returns true, true, false, and a limit of 0
    // never steps the world.
    if (LimitReached()) {
      return false;
    }
    // Nothing but the script can end a headless run it drives, short of a limit asked for.
    if (script_ && script_->Finished() && !options_.frames && !options_.seconds) {
      return false;
    }
    // Sits before the script's turn, so a paused run holds back its commands and waits too.
    if (paused_) {
      return true;
    }
    if (script_) {
      script_->Advance(context_);
    }
    for (const std::string& path : context_.screenshots) {
      LogWarning("screenshot " + path + ": a headless run has no window to capture");
    }
    context_.screenshots.clear();
    world_.Step(HEADLESS_FRAME);
    context_.DeliverKeys(options_);
    ++frame_;
    BetweenFrames();
    return !context_.quit;
  }

  int Stop() override {
    Flush();
    return ExitCode();
  }
};

/// The window: real frame times, times the time scale; game time stands still while the
/// window is minimised or the run is paused.
class WindowedRunner : public RunnerBase {
 public:
  using RunnerBase::RunnerBase;

  bool Begin(int& exitCode) {
    std::string error;
    WindowOptions wo;
    wo.title = options_.title;
    wo.size = options_.windowSize;
    window_ = Window::Open(wo, error);
    if (window_) {
      renderer_ = GlRenderer::Create(error);
    }
    // One check covers both failures: without a window the renderer is never created, and `error`
    // holds the message of whichever step failed.
    if (!renderer_) {
      LogError(error);
      exitCode = 1;
      return false;
    }
    input_ = &GetInput(world_);
    render_ = world_.GetSystem<RenderSystem>();
    if (render_ == nullptr) {
      render_ = world_.AddSystem<RenderSystem>();
    }
    render_->SetRenderer(renderer_.get());
    input_->SetScreenSize(window_->Size());
    render_->SetFramebufferSize(window_->Size());
    if (options_.beforeFirstFrame) {
      options_.beforeFirstFrame(world_);
    }
    minimised_ = window_->IsMinimised();
    frequency_ = SDL_GetPerformanceFrequency();
    last_ = SDL_GetPerformanceCounter();
    RunnerBase::Begin();
    return true;
  }

  bool Paused() const override { return paused_ || minimised_; }

  bool Frame() override {
    // Taken before the events are read, so that the measured work includes handling them.
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    if (!ReadEvents()) {
      return false;
    }
    if (Paused()) {
      // A minimised game is a phone app in the background: nothing moves, nothing is drawn.
      resumed_ = true;
      lastWork_ = 0.0;
      return true;
    }
    float real = static_cast<float>(static_cast<double>(frameStart - last_) /
                                    static_cast<double>(frequency_));
    last_ = frameStart;
    // last_ does not move on during a pause, so after 10 s away the difference would be 10 s; the
    // first frame back counts as 1/60 s instead.
    if (frame_ == 0 || resumed_ || real <= 0.0f) {
      real = HEADLESS_FRAME;
    }
    resumed_ = false;
    // The script's waits count the seconds the world's clock counts: a frame slower than the
    // clock's longest is cut short there too, so a busy machine does not end a wait early.
    context_.SetFrameSeconds(std::min(real, FrameClock::MAX_FRAME));
    if (script_) {
      script_->Advance(context_);
    }
    world_.Step(real);
    context_.DeliverKeys(options_);
    ++frame_;
    // Must come before Present: a back buffer's contents are undefined once it has been swapped.
    SaveScreenshots();
    window_->Present();
    BetweenFrames();
    // Tested after the frame, so the one that asks to quit or reaches the limit is still shown.
    if (context_.quit || LimitReached()) {
      return false;
    }
    lastWork_ = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                static_cast<double>(frequency_);
    context_.SetWorkSeconds(static_cast<float>(lastWork_));
    return true;
  }

  int Stop() override {
    Flush();
    // The RenderSystem stays in the world after this runner and its renderer are gone, so it must
    // not keep the pointer.
    render_->SetRenderer(nullptr);
    return ExitCode();
  }

 private:
  /// False when the window was closed.
  bool ReadEvents() {
    events_.clear();
    window_->PumpEvents(events_, input_->Events());
    bool running = true;
    for (const WindowEvent& e : events_) {
      switch (e.kind) {
        case WindowEventKind::Quit:
          // The break leaves only the switch, so events queued after the quit are still handled.
          running = false;
          break;
        case WindowEventKind::Resized:
          input_->SetScreenSize(e.size);
          render_->SetFramebufferSize(e.size);
          break;
        case WindowEventKind::Minimised:
          minimised_ = true;
          Flush();
          break;
        case WindowEventKind::Restored:
          minimised_ = false;
          break;
        case WindowEventKind::FocusLost:
          Flush();
          break;
        case WindowEventKind::FocusGained:
          break;
        case WindowEventKind::KeyDown:
          // Waits in the context until a frame runs, so a key read while paused reaches the
          // handler after the first frame on resuming.
          context_.PressKey(e.key);
          break;
        case WindowEventKind::Back:
          input_->QueueBack();
          break;
      }
    }
    return running;
  }

  void SaveScreenshots() {
    for (const std::string& path : context_.screenshots) {
      if (render_->Renderer() == nullptr) {
        continue;
      }
      std::string error;
      if (renderer_->SaveScreenshot(path, error)) {
        LogInfo("screenshot saved to " + path);
      } else {
        LogError("screenshot " + path + ": " + error);
      }
    }
    context_.screenshots.clear();
  }

  // Declared before the renderer so that it is destroyed after it: the renderer's destructor calls
  // OpenGL and needs the window's context.
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  InputSystem* input_ = nullptr;
  RenderSystem* render_ = nullptr;
  std::vector<WindowEvent> events_;
  Uint64 frequency_ = 1;
  Uint64 last_ = 0;
  bool minimised_ = false;
  bool resumed_ = false;
};

}  // namespace

std::unique_ptr<FrameRunner> FrameRunner::Start(World& world, const RunOptions& options,
                                                int& exitCode) {
  exitCode = 0;
  std::optional<Script> script;
  if (!LoadScript(options, script)) {
    exitCode = 2;
    return nullptr;
  }
  if (options.headless) {
    auto runner = std::make_unique<HeadlessRunner>(world, options, std::move(script));
    runner->Begin();
    return runner;
  }
  auto runner = std::make_unique<WindowedRunner>(world, options, std::move(script));
  if (!runner->Begin(exitCode)) {
    return nullptr;
  }
  return runner;
}

}  // namespace engine
