#include "app/devtools/dev_overlay.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene/world.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"

namespace app {
namespace {

// A long stored key or text is cut to a few dozen characters: laid out whole, a large one
// made every refresh take far longer than a frame.
TEST(DevOverlayTest, LongStoredTextsAreShownCut) {
  std::unique_ptr<engine::Store> store = engine::Store::InMemory();
  const std::string longText(engine::MAX_STORED_TEXT_BYTES, 'x');
  store->SetString("Note", longText);
  store->SetString(std::string(2000, 'k'), "short");
  store->SetString("Korean", std::string(60, 'a') + "가나다");
  engine::Store::SetCurrent(store.get());
  engine::World world;
  DevOverlay overlay;
  overlay.Toggle(world);
  overlay.BetweenFrames(world, 1.0);
  std::string shown;
  for (const engine::Text* text : world.FindComponents<engine::Text>()) {
    shown += text->GetText();
  }
  engine::Store::SetCurrent(nullptr);
  EXPECT_NE(shown.find("Note = \"" + std::string(40, 'x') + "... (4096 bytes)\""),
            std::string::npos);
  EXPECT_NE(shown.find(std::string(40, 'k') + "... (2000 bytes) = \"short\""), std::string::npos);
  EXPECT_LT(shown.size(), 4000u) << "nothing is shown whole";
}

}  // namespace
}  // namespace app
