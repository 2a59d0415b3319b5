#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/ui/screen_anchor.h"
#include "ui_fixture.h"

namespace {

using engine::testing::UiFixture;

class ScreenAnchorTest : public UiFixture {
 protected:
  ScreenAnchorTest() {
    engine::GetInput(world).SetScreenSize({1080, 1920});  // the screen the UI fixture draws on
    engine::Entity* eye = world.CreateEntity("Camera");
    eye->GetTransform().SetPosition({0, 0, -10});  // looking along +z at the origin
    camera = eye->AddComponent<engine::Camera>();
    marker = Element("Marker", 0, 0, 40, 40);
    anchor = marker->AddComponent<engine::ScreenAnchor>();
  }

  engine::Entity* Thing(const char* name, glm::vec3 at) {
    engine::Entity* e = world.CreateEntity(name);
    e->GetTransform().SetPosition(at);
    return e;
  }
  glm::vec2 MarkerCentre() const {
    return marker->GetComponent<engine::UiRect>()->ScreenRect().Center();
  }
  glm::vec2 SeenAt(glm::vec3 at) const {
    const glm::vec3 p = camera->WorldToScreenPoint(at);
    return {p.x, p.y};
  }

  engine::Camera* camera = nullptr;
  engine::Entity* marker = nullptr;
  engine::ScreenAnchor* anchor = nullptr;
};

void ExpectNear(glm::vec2 a, glm::vec2 b) {
  EXPECT_NEAR(a.x, b.x, 0.01f);
  EXPECT_NEAR(a.y, b.y, 0.01f);
}

TEST_F(ScreenAnchorTest, TheElementSitsWhereTheCameraSeesItsTargetAndFollowsIt) {
  engine::Entity* crate = Thing("Crate", {0, 0, 0});
  anchor->target = crate;
  anchor->Follow();
  ExpectNear(MarkerCentre(), {540, 960});

  crate->GetTransform().SetPosition({2, -1, 3});
  anchor->worldOffset = {0, 0.5f, 0};
  anchor->Follow();
  ExpectNear(MarkerCentre(), SeenAt({2, -0.5f, 3}));
  EXPECT_NE(MarkerCentre(), glm::vec2(540, 960));

  // Behind the camera there is nothing to point at: the element keeps its place.
  const glm::vec2 before = MarkerCentre();
  crate->GetTransform().SetPosition({0, 0, -20});
  anchor->Follow();
  ExpectNear(MarkerCentre(), before);
}

TEST_F(ScreenAnchorTest, OverAStillPointItStaysPutUntilMovedAndKeepsWhatItFollows) {
  anchor->targetTag = "Enemy";
  engine::Entity* first = Thing("First", {1, 1, 0});
  first->SetTag("Enemy");
  anchor->Follow();
  ExpectNear(MarkerCentre(), SeenAt({1, 1, 0}));
  // Moved by other code while the point stands still: put back all the same.
  marker->GetComponent<engine::UiRect>()->anchoredPosition += glm::vec2(100, 0);
  anchor->Follow();
  ExpectNear(MarkerCentre(), SeenAt({1, 1, 0}));

  // An older object of the tag that comes back does not take the marker over...
  first->SetActive(false);
  engine::Entity* second = Thing("Second", {-1, 0, 0});
  second->SetTag("Enemy");
  anchor->Follow();
  ExpectNear(MarkerCentre(), SeenAt({-1, 0, 0}));
  first->SetActive(true);
  anchor->Follow();
  ExpectNear(MarkerCentre(), SeenAt({-1, 0, 0}));
  // ...until the one followed stops being active.
  second->SetActive(false);
  anchor->Follow();
  ExpectNear(MarkerCentre(), SeenAt({1, 1, 0}));
}

TEST_F(ScreenAnchorTest, WithoutATargetItFollowsTheFirstActiveObjectOfItsTag) {
  anchor->targetTag = "Creator";
  anchor->Follow();  // nothing tagged yet: stays put
  ExpectNear(MarkerCentre(), {20, 20});

  engine::Entity* hidden = Thing("Hidden", {3, 3, 0});
  hidden->SetTag("Creator");
  hidden->SetActive(false);
  engine::Entity* shown = Thing("Shown", {-2, 1, 0});
  shown->SetTag("Creator");
  anchor->Follow();
  ExpectNear(MarkerCentre(), SeenAt({-2, 1, 0}));

  // Kept inside a frame: the nearest point of it to where the object is seen.
  engine::Entity* frame = Element("Frame", 600, 1000, 200, 200);
  anchor->bounds = frame;
  anchor->Follow();
  ExpectNear(MarkerCentre(), {600, SeenAt({-2, 1, 0}).y});
}

}  // namespace
