#include "engine/input/pointer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

#define EXPECT_FRAME(p, d, h, u)          \
  do {                                    \
    EXPECT_EQ((p).IsDown(), d) << "down"; \
    EXPECT_EQ((p).IsHeld(), h) << "held"; \
    EXPECT_EQ((p).IsUp(), u) << "up";     \
  } while (0)

TEST(Pointer, PressHoldReleaseOverFrames) {
  Pointer p;
  p.Queue({PointerEventKind::Down, {10, 20}});
  p.BeginFrame();
  EXPECT_FRAME(p, true, true, false);
  EXPECT_EQ(p.Position(), glm::vec2(10, 20));
  p.Queue({PointerEventKind::Move, {30, 40}});
  p.BeginFrame();
  EXPECT_FRAME(p, false, true, false);
  EXPECT_EQ(p.Position(), glm::vec2(30, 40));
  p.Queue({PointerEventKind::Up, {31, 41}});
  p.BeginFrame();
  EXPECT_FRAME(p, false, false, true);
  p.BeginFrame();
  EXPECT_FRAME(p, false, false, false);
  EXPECT_EQ(p.Position(), glm::vec2(31, 41));
}

TEST(Pointer, DownAndUpInOneFrameBothReport) {
  Pointer p;
  p.Queue({PointerEventKind::Down, {5, 5}});
  p.Queue({PointerEventKind::Up, {6, 6}});
  p.BeginFrame();
  EXPECT_FRAME(p, true, false, true);
  p.BeginFrame();
  EXPECT_FRAME(p, false, false, false);

  // Up then a new down in one frame: the release is seen first, the new press a frame later.
  p.Queue({PointerEventKind::Down, {1, 1}});
  p.BeginFrame();
  p.Queue({PointerEventKind::Up, {1, 1}});
  p.Queue({PointerEventKind::Down, {2, 2}});
  p.BeginFrame();
  EXPECT_FRAME(p, false, false, true);
  EXPECT_EQ(p.Position(), glm::vec2(1, 1));
  p.BeginFrame();
  EXPECT_FRAME(p, true, true, false);
  EXPECT_EQ(p.Position(), glm::vec2(2, 2));
}

TEST(Pointer, TwoTapsInOneLongFrameAreTwoTaps) {
  Pointer p;
  p.Queue({PointerEventKind::Move, {3, 3}});
  p.Queue({PointerEventKind::Down, {5, 5}});
  p.Queue({PointerEventKind::Up, {5, 5}});
  p.Queue({PointerEventKind::Move, {7, 7}});
  p.Queue({PointerEventKind::Down, {9, 9}});
  p.Queue({PointerEventKind::Up, {9, 9}});
  p.BeginFrame();
  EXPECT_FRAME(p, true, false, true);
  EXPECT_EQ(p.Position(), glm::vec2(5, 5));     // the move after the first tap waits
  p.Queue({PointerEventKind::Move, {11, 11}});  // arrives behind the kept tap
  p.BeginFrame();
  EXPECT_FRAME(p, true, false, true);
  EXPECT_EQ(p.Position(), glm::vec2(9, 9));
  p.BeginFrame();
  EXPECT_FRAME(p, false, false, false);
  EXPECT_EQ(p.Position(), glm::vec2(11, 11));
}

// A whole drag within one long frame: the press is seen where it went down, the moves and the
// release on the next frame. Only a move that goes somewhere holds the rest back.
TEST(Pointer, MovesAfterAPressInOneFrameWaitForTheNext) {
  Pointer p;
  p.Queue({PointerEventKind::Down, {10, 10}});
  p.Queue({PointerEventKind::Move, {20, 30}});
  p.Queue({PointerEventKind::Move, {40, 60}});
  p.Queue({PointerEventKind::Up, {40, 60}});
  p.BeginFrame();
  EXPECT_FRAME(p, true, true, false);
  EXPECT_EQ(p.Position(), glm::vec2(10, 10));
  p.BeginFrame();
  EXPECT_FRAME(p, false, false, true);
  EXPECT_EQ(p.Position(), glm::vec2(40, 60));

  // A move onto the press point or by another finger keeps a quick tap within its frame.
  p.Queue({PointerEventKind::Down, {5, 5}});
  p.Queue({PointerEventKind::Move, {5, 5}});
  p.Queue({PointerEventKind::Move, {90, 90}, 4});
  p.Queue({PointerEventKind::Up, {5, 5}});
  p.BeginFrame();
  EXPECT_FRAME(p, true, false, true);
  p.BeginFrame();
  EXPECT_FRAME(p, false, false, false);
}

TEST(Pointer, DragLeavingTheWindowEndsWithAnUp) {
  Pointer p;
  p.Queue({PointerEventKind::Down, {100, 100}});
  p.BeginFrame();
  // The mouse is captured while held: positions beyond the edges still arrive, then the up.
  p.Queue({PointerEventKind::Move, {-40, 1200}});
  p.BeginFrame();
  EXPECT_FRAME(p, false, true, false);
  EXPECT_EQ(p.Position(), glm::vec2(-40, 1200));
  p.Queue({PointerEventKind::Up, {-40, 1200}});
  p.BeginFrame();
  EXPECT_FRAME(p, false, false, true);

  // When the release is never seen (focus went to another window), the press is cancelled.
  p.Queue({PointerEventKind::Down, {50, 50}});
  p.BeginFrame();
  p.CancelHeld();
  p.BeginFrame();
  EXPECT_FRAME(p, false, false, true);
  EXPECT_EQ(p.Position(), glm::vec2(50, 50));
  p.CancelHeld();  // nothing held: no second up
  p.BeginFrame();
  EXPECT_FRAME(p, false, false, false);
}

TEST(Pointer, FirstTouchOwnsThePointer) {
  Pointer p;
  p.Queue({PointerEventKind::Down, {10, 10}, 7});
  p.Queue({PointerEventKind::Down, {90, 90}, 8});
  p.Queue({PointerEventKind::Move, {95, 95}, 8});
  p.BeginFrame();
  EXPECT_FRAME(p, true, true, false);
  EXPECT_EQ(p.Position(), glm::vec2(10, 10));
  p.Queue({PointerEventKind::Up, {95, 95}, 8});  // the second finger lifts: ignored
  p.Queue({PointerEventKind::Down, {0, 0}, POINTER_SOURCE_MOUSE});
  p.BeginFrame();
  EXPECT_FRAME(p, false, true, false);
  p.Queue({PointerEventKind::Up, {12, 12}, 7});
  p.BeginFrame();
  EXPECT_FRAME(p, false, false, true);
  EXPECT_EQ(p.Position(), glm::vec2(12, 12));
}

}  // namespace
}  // namespace engine
