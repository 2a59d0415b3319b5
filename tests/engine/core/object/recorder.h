#pragma once

#include <string>

#include "engine/core/object/component.h"
#include "support/world_fixture.h"

namespace testing_support {

/// Writes "<label>.<hook>" to a shared log for every hook it receives.
class Recorder : public engine::Component {
  SCRAPLINE_COMPONENT(Recorder)
 public:
  Recorder() = default;
  Recorder(EventLog* log, std::string label) : log(log), label(std::move(label)) {}
  EventLog* log = nullptr;
  std::string label;
  bool spawnOnFrame = false;  // makes another recorder during its first per-frame hook

 protected:
  void Write(const char* hook) {
    if (log) {
      log->Add(label + "." + hook);
    }
  }
  void OnCreate() override { Write("create"); }
  void OnActivate() override { Write("activate"); }
  void OnFirstRun() override { Write("firstRun"); }
  void OnFrame() override {
    Write("frame");
    if (spawnOnFrame) {
      spawnOnFrame = false;
      GetWorld().CreateEntity("spawned")->AddComponent<Recorder>(log, label + "+");
    }
  }
  void OnFixedStep() override { Write("fixed"); }
  void OnDeactivate() override { Write("deactivate"); }
  void OnDestroy() override { Write("destroy"); }
};

}  // namespace testing_support
