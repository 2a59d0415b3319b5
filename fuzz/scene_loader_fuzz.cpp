// Feeds arbitrary bytes to the scene-data loader: as a project file, a template file or a
// scene file (chosen by the first byte). Any outcome is fine except a crash, a sanitizer
// report, a half-built world, or data that was let through and then made more objects than
// the budget allows.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/object/component.h"
#include "engine/core/object/entity.h"
#include "engine/core/object/fields.h"
#include "engine/core/scene/made_count.h"
#include "engine/core/scene/project_config.h"
#include "engine/core/scene/scene_loader.h"
#include "engine/core/scene/world.h"
#include "engine/platform/log.h"

namespace {

enum class Kind { Small, Large };
SCRAPLINE_ENUM(Kind, "Small", "Large")

class Probe : public engine::Component {
  SCRAPLINE_COMPONENT(Probe)
 public:
  std::int32_t i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  Kind k = Kind::Small;
  glm::vec2 v2{0};
  glm::vec3 v3{0};
  glm::vec4 v4{0};
  glm::quat q{1, 0, 0, 0};
  engine::Color c;
  engine::Curve curve;
  engine::TemplateRef t;
  engine::Ref<engine::Entity> e;
  engine::Ref<Probe> p;
  engine::LayerSet m = 0;
  std::vector<float> fs;
  std::vector<engine::Ref<engine::Entity>> es;
  std::vector<engine::Ref<Probe>> ps;
  std::vector<std::vector<std::int32_t>> grid;
  // Pools filled at creation, as the game's managers fill theirs.
  engine::TemplateRef pool;
  std::vector<engine::TemplateRef> pools;
  engine::Ref<engine::Entity> copy;
  static constexpr int COPIES = 40;

  void DeclareFields(engine::FieldList& l) override {
    l.Field("i", i);
    l.Field("f", f);
    l.Field("b", b);
    l.Field("s", s);
    l.Field("k", k);
    l.Field("v2", v2);
    l.Field("v3", v3);
    l.Field("v4", v4);
    l.Field("q", q);
    l.Field("c", c);
    l.Field("curve", curve);
    l.Field("t", t);
    l.Field("e", e);
    l.Field("p", p);
    l.Field("m", m);
    l.Field("fs", fs);
    l.Field("es", es);
    l.Field("ps", ps);
    l.Field("grid", grid);
    l.Field("pool", pool).Copies(COPIES);
    l.Field("pools", pools).Copies(COPIES);
    l.Field("copy", copy).Copies(COPIES);
  }

 protected:
  void OnCreate() override {
    // Touch what the loader set, so a dangling reference would show under the sanitizers.
    if (engine::Entity* target = e.Get()) {
      s += target->Name();
    }
    if (Probe* other = p.Get()) {
      f += other->f;
    }
    for (const auto& r : es) {
      if (r) {
        s += r->Name();
      }
    }
    if (t) {
      s += t.Get()->Name();
    }
    if (!curve.Empty()) {
      f += curve.Evaluate(0.5f);
    }
    auto fill = [this](const engine::Entity* from) {
      for (int n = 0; from && n < COPIES; ++n) {
        GetWorld().Instantiate(*from, &GetEntity());
      }
    };
    fill(pool.Get());
    for (const engine::TemplateRef& each : pools) {
      fill(each.Get());
    }
    fill(copy.Get());
  }
};

// Fixed project settings that the template and scene cases load against. The collision entry names
// only layers listed above it, and the text must load without errors or every non-empty input
// aborts.
const char* PROJECT = R"({
  "layers": {"Default": 0, "Ground": 8, "Enemy": 10},
  "tags": ["NoTag", "Player"],
  "collisions": {"Enemy": ["Ground"]}
})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  if (size == 0) {
    return 0;
  }
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  engine::ProjectConfig project;
  if (!project.LoadText(PROJECT, "project.json").Ok()) {
    std::abort();
  }

  engine::World world;
  switch (data[0] % 3) {
    case 0: {
      engine::ProjectConfig other;
      const engine::DataReport report = other.LoadText(text, "fuzz.json");
      if (report.Ok()) {
        (void)other.CollisionPairs();
      }
      break;
    }
    case 1: {
      world.CreateTemplate("Known");
      const engine::DataReport report =
          engine::LoadTemplates(world, project, {{"templates/Fuzz.json", text}});
      const bool built = world.FindTemplate("Fuzz") != nullptr;
      if (report.Ok() != built) {
        std::abort();  // all or nothing
      }
      if (built) {
        world.Instantiate(*world.FindTemplate("Fuzz"));
        if (static_cast<double>(world.EntityCount()) > engine::data::MAX_MADE_OBJECTS) {
          std::abort();  // let through, then made more than the budget
        }
      }
      break;
    }
    default: {
      world.CreateTemplate("Known");
      const engine::DataReport report =
          engine::BuildScene(world, project, {"scenes/Fuzz.json", text});
      if (!report.Ok() && world.EntityCount() != 0) {
        std::abort();  // nothing half-built
      }
      if (report.Ok() &&
          static_cast<double>(world.EntityCount()) > engine::data::MAX_MADE_OBJECTS) {
        std::abort();  // let through, then made more than the budget
      }
      if (report.Ok()) {
        world.Step(1.0f / 60.0f);
      }
      break;
    }
  }
  return 0;
}
