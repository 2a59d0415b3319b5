#include "engine/render/render_script_commands.h"

#include <memory>
#include <string>

#include "engine/input/script.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

class StatsStep : public ScriptStep {
 public:
  bool Run(ScriptContext& context) override {
    World* world = context.GetWorld();
    RenderSystem* render = world ? world->GetSystem<RenderSystem>() : nullptr;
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

}  // namespace

void RegisterRenderScriptCommands(ScriptCommandTable& commands) {
  commands.Register(
      "stats",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        if (!ExpectScriptArgs(args, 0, "stats", "stats", error)) {
          return nullptr;
        }
        return std::make_unique<StatsStep>();
      });
}

}  // namespace engine
