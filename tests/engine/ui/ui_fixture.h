#pragma once

#include <gtest/gtest.h>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine::testing {

/// A world with a UI system on a 1080 × 1920 screen and one screen canvas.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    ui = world.AddSystem<UiSystem>();
    ui->SetScreen({1080, 1920});
    canvas = world.CreateEntity("Canvas");
    canvas->AddComponent<UiRect>();
    canvas->AddComponent<Canvas>();
  }

  /// An element with an image (a raycast target) at canvas rectangle (x, y, w, h) of its
  /// parent, anchored at the parent's lower left corner.
  Entity* Element(const std::string& name, float x, float y, float w, float h,
                  Entity* parent = nullptr) {
    Entity* e = world.CreateEntity(name, parent ? parent : canvas);
    auto* rect = e->AddComponent<UiRect>();
    rect->SetLayout(RectLayout::FromOffsets({0, 0}, {0, 0}, {x, y}, {x + w, y + h}));
    e->AddComponent<Image>();
    return e;
  }

  /// One frame of the pointer pressing and/or releasing at a point.
  void Pointer(glm::vec2 at, bool down, bool held, bool up) {
    ui->ProcessPointer(world, {at, down, held, up});
  }
  void Tap(glm::vec2 at) { Pointer(at, true, false, true); }

  World world;
  UiSystem* ui = nullptr;
  Entity* canvas = nullptr;
};

}  // namespace engine::testing
