#pragma once

#include "engine/core/scene/system.h"
#include "engine/core/scene/world.h"
#include "engine/store/store.h"

namespace app {

/// Lets the store commit its changes a few times a second, on real (unscaled) time.
class StoreTickSystem : public engine::System {
 public:
  explicit StoreTickSystem(engine::Store& store) : store_(store) {}
  void OnEndFrame(engine::World& world) override { store_.Tick(world.Time().RealTime()); }

 private:
  engine::Store& store_;
};

}  // namespace app
