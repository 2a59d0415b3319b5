/*
 * Adds script commands that measure what is drawn and that find or drag world objects on the
 * screen. Each command has a factory, which checks its arguments and returns either a step or null
 * with the error filled, and a step class whose Run does the work. Run returns false to be called
 * again on a later frame and true once the step is done. Steps that span frames keep their
 * progress in their own fields. The world is fetched from the context on each use, and a missing
 * object or camera is reported through Fail.
 */
#include "engine/render/render_script_commands.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/input/script.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

class StatsStep : public ScriptStep {
 public:
  // Done in one call. The run loops advance the script before they step the world, so the figures
  // belong to the frame drawn before this one.
  bool Run(ScriptContext& context) override {
    World* world = context.GetWorld();
    RenderSystem* render = world ? world->GetSystem<RenderSystem>() : nullptr;
    // No render system and a render system without a renderer are both treated as headless: the
    // step logs that and succeeds, so the same script runs in either mode.
    if (!render || !render->Renderer()) {
      LogInfo(where + ": stats: nothing is drawn in a headless run");
      return true;
    }
    const DrawStats& s = render->LastStats();
    LogInfo(where + ": stats: " + std::to_string(s.drawCalls + s.overlayDrawCalls) +
            " draw calls (" + std::to_string(s.drawCalls) + " 3D, " +
            std::to_string(s.overlayDrawCalls) + " UI), " + std::to_string(s.instances) +
            " instances, " + std::to_string(s.triangles) + " triangles, " +
            std::to_string(s.cameras) + " cameras");
    return true;
  }
};

// Drags from where an object stands on the screen (seen by the main camera) to a pixel,
// over `seconds`: the finger goes down on the object's first frame and up on the last.
class DragObjectStep : public ScriptStep {
 public:
  DragObjectStep(std::string name, glm::vec2 to, float seconds)
      : name_(std::move(name)), to_(to), seconds_(seconds) {}
  // The start point is worked out once, on the first call, and the rest is left to the step from
  // MakeDragStep. If the object or camera moves during the drag, the path stays as it was.
  bool Run(ScriptContext& context) override {
    if (!drag_) {
      World* world = context.GetWorld();
      Entity* object = world ? world->FindByName(name_) : nullptr;
      Camera* camera = world ? Camera::Primary(*world) : nullptr;
      if (!object || !camera) {
        // Fail marks the run as failed, and returning true ends the step so the search is not
        // repeated.
        context.Fail(
            where + ": dragobject: " +
            (object ? std::string("no main camera") : "no active object named '" + name_ + "'"));
        return true;
      }
      const glm::vec3 point = camera->WorldToScreenPoint(object->GetTransform().Position());
      const glm::vec2 from(point.x, point.y);
      LogInfo(where + ": dragobject " + name_ + " from " + NumberText(from.x) + " " +
              NumberText(from.y));
      drag_ = MakeDragStep(from, to_, seconds_);
    }
    // The inner step decides when the drag is over; its result is passed on unchanged.
    return drag_->Run(context);
  }
  bool EndsFrame() const override { return true; }

 private:
  std::string name_;
  glm::vec2 to_;
  float seconds_;
  std::unique_ptr<ScriptStep> drag_;
};

// Notes the work time and the frame time of the next frames and logs their spread.
class FrameTimesStep : public ScriptStep {
 public:
  explicit FrameTimesStep(int frames) : frames_(frames) {}
  // The context's times describe the frame that has just ended. The first call would therefore
  // read a frame from before this step, so it only sets started_. A count of 3 takes four calls:
  // one to start and three that each add a reading.
  bool Run(ScriptContext& context) override {
    if (started_) {
      work_.push_back(context.WorkSeconds() * 1000.0f);
      frame_ += context.FrameSeconds() * 1000.0;
    }
    started_ = true;
    if (static_cast<int>(work_.size()) < frames_) {
      return false;
    }
    // Sorting is done on a copy; work_ keeps the readings in frame order.
    std::vector<float> sorted = work_;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (float ms : work_) {
      sum += ms;
    }
    // Picks the reading at fraction q of the sorted list. With 10 readings, 0.5 gives index 5 (the
    // sixth smallest) and 0.95 gives 9.5, cut to index 9. The min keeps the index inside the list,
    // which must not be empty; the command's lower limit of 1 frame sees to that.
    auto at = [&](double q) {
      return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))];
    };
    char line[200];
    std::snprintf(line, sizeof line,
                  "frame-times: %d frames, work mean %.2f ms, median %.2f ms, p95 %.2f ms; "
                  "frame mean %.2f ms",
                  frames_, sum / frames_, at(0.5), at(0.95), frame_ / frames_);
    LogInfo(where + ": " + line);
    return true;
  }
  bool EndsFrame() const override { return true; }

 private:
  int frames_;
  bool started_ = false;
  std::vector<float> work_;
  // Sum of the frame times in milliseconds; only their mean is logged, so the single values are
  // not kept.
  double frame_ = 0.0;
};

// Logs where an object stands on the screen, seen by the main camera, in the words the
// `locate` command uses for controls, for a driver outside the program that drags it itself.
class LocateObjectStep : public ScriptStep {
 public:
  explicit LocateObjectStep(std::string name) : name_(std::move(name)) {}
  bool Run(ScriptContext& context) override {
    World* world = context.GetWorld();
    Entity* object = world ? world->FindByName(name_) : nullptr;
    Camera* camera = world ? Camera::Primary(*world) : nullptr;
    if (!object || !camera) {
      context.Fail(
          where + ": locateobject: " +
          (object ? std::string("no main camera") : "no active object named '" + name_ + "'"));
      return true;
    }
    // Read in this one call, so the logged place is where the object stands before the coming
    // world step moves anything.
    const glm::vec3 point = camera->WorldToScreenPoint(object->GetTransform().Position());
    // The screen size is logged with the point so that the reader can scale it to its own
    // coordinates.
    const glm::vec2 screen(GetInput(*world).ScreenSize());
    LogInfo("locate " + name_ + " at " + NumberText(point.x) + " " + NumberText(point.y) + " on " +
            NumberText(screen.x) + " " + NumberText(screen.y));
    return true;
  }

 private:
  std::string name_;
};

}  // namespace

void RegisterRenderScriptCommands(ScriptCommandTable& commands) {
  commands.Register(
      "frame-times",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        int frames = 0;
        // The count check comes first in the condition, so args[0] is read only when it exists.
        if (!ExpectScriptArgs(args, 1, "frame-times", "FRAMES", error) ||
            !ParseScriptInt(args[0], frames, error)) {
          return nullptr;
        }
        // Zero is refused because the step divides by the count and indexes the sorted readings.
        if (frames < 1 || frames > MAX_SCRIPT_FRAMES) {
          error =
              "frame-times needs a count of frames from 1 to " + std::to_string(MAX_SCRIPT_FRAMES);
          return nullptr;
        }
        return std::make_unique<FrameTimesStep>(frames);
      });
  commands.Register(
      "stats",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        if (!ExpectScriptArgs(args, 0, "stats", "stats", error)) {
          return nullptr;
        }
        return std::make_unique<StatsStep>();
      });
  commands.Register(
      "dragobject",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        glm::vec2 to;
        // Has no value until ParseScriptSeconds succeeds; each failure returns before it is read.
        float seconds;
        if (!ExpectScriptArgs(args, 4, "dragobject", "NAME X Y SECONDS", error) ||
            !ParseScriptFloat(args[1], to.x, error) || !ParseScriptFloat(args[2], to.y, error) ||
            !ParseScriptSeconds(args[3], "dragobject", seconds, error)) {
          return nullptr;
        }
        return std::make_unique<DragObjectStep>(args[0], to, seconds);
      });
  commands.Register(
      "locateobject",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        if (!ExpectScriptArgs(args, 1, "locateobject", "NAME", error)) {
          return nullptr;
        }
        return std::make_unique<LocateObjectStep>(args[0]);
      });
}

}  // namespace engine
