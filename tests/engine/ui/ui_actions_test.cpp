/*
 * Checks how a control's action string and event value are matched to a member function of a
 * receiver. Panel lists its operations with SCRAPLINE_UI_ACTIONS, and each one writes to a log, so
 * the tests see what ran and with which argument. OffersUiAction answers whether a call would
 * work, OnUiAction performs it, and both must agree in each case.
 */
#include "engine/ui/ui_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// A receiver with one action of each kind a control can run.
class Panel : public UiActionReceiver {
 public:
  void Open() { log.push_back("open"); }
  void VolumeChanged(float value) { log.push_back("volume " + std::to_string(value)); }
  void MuteChanged(bool on) { log.push_back(on ? "mute on" : "mute off"); }
  void Buy(std::string_view item) { log.push_back("buy " + std::string(item)); }
  // Public but left out of the list below, to show that being a member is not enough to be
  // callable by name.
  void NotAnAction() { log.push_back("not an action"); }

  SCRAPLINE_UI_ACTIONS(Panel, Open, VolumeChanged, MuteChanged, Buy)

  std::vector<std::string> log;
};

TEST(UiActions, RunTheOperationOfTheSameNameWithWhatTheControlPasses) {
  Panel panel;
  const struct {
    const char* action;
    UiActionValue value;
  } cases[] = {{"Open", {}},
               {"Open", true},  // an action without a parameter takes any event
               {"VolumeChanged", 0.5f},
               {"MuteChanged", true},
               {"Buy:pack_01", {}},
               {"Buy:", {}},      // an empty text is a text
               {"Buy:a:b", {}}};  // the first colon divides
  for (const auto& c : cases) {
    EXPECT_TRUE(panel.OffersUiAction(c.action, c.value)) << c.action;
    EXPECT_TRUE(panel.OnUiAction(c.action, c.value)) << c.action;
  }
  // Seven cases leave seven entries, so asking with OffersUiAction ran nothing.
  EXPECT_EQ(panel.log, (std::vector<std::string>{"open", "open", "volume 0.500000", "mute on",
                                                 "buy pack_01", "buy ", "buy a:b"}));
}

TEST(UiActions, RefuseUnlistedNamesAndValuesOfTheWrongKind) {
  Panel panel;
  const struct {
    const char* action;
    // Names are case-sensitive, values are not converted between bool and float, and a text after
    // the colon needs an action that takes one.
    UiActionValue value;
  } cases[] = {{"NotAnAction", {}},
               {"", {}},
               {"open", {}},
               {"VolumeChanged", {}},
               {"VolumeChanged", true},
               {"MuteChanged", 1.0f},
               {"Buy", {}},
               {"Open:now", {}}};
  for (const auto& c : cases) {
    EXPECT_FALSE(panel.OffersUiAction(c.action, c.value)) << c.action;
    EXPECT_FALSE(panel.OnUiAction(c.action, c.value)) << c.action;
  }
  EXPECT_TRUE(panel.log.empty());
}

}  // namespace
}  // namespace engine
