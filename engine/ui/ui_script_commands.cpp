#include "engine/ui/ui_script_commands.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/scene/world.h"
#include "engine/input/input_system.h"
#include "engine/input/script.h"
#include "engine/platform/log.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/visual.h"

namespace engine {
namespace {

// Every entity, active or not, whose name is the last part of `path` and whose parents carry
// the earlier parts in order ("A/B" is a B directly under an A).
std::vector<Entity*> FindAllByPath(const World& world, const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Splits at each slash, and the text after the last one is added below. A plain name gives one
  // part, so parts is never empty and parts.back() is valid.
  for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
    parts.push_back(path.substr(start, slash - start));
  }
  parts.push_back(path.substr(start));
  std::vector<Entity*> found;
  for (Entity* e : world.FindAllByName(parts.back())) {
    const Entity* p = e->GetTransform().Parent();
    bool matches = true;
    // Compares parents from the nearest outwards: for "A/B/C" the entity is already a C, so i runs
    // 1 (B) then 0 (A). Running out of parents is a mismatch. The path need not start at a root,
    // so extra ancestors above A do not matter.
    for (std::size_t i = parts.size() - 1; i-- > 0;) {
      if (!p || p->Name() != parts[i]) {
        matches = false;
        break;
      }
      p = p->GetTransform().Parent();
    }
    if (matches) {
      found.push_back(e);
    }
  }
  return found;
}

// Where a press on the one control named (or at the path) lands, as a finger's would; false
// with the reason in `error` when there is no such control on screen.
bool AimAtControl(ScriptContext& context, const std::string& target, glm::vec2& at,
                  std::string& error) {
  World* world = context.GetWorld();
  UiSystem* ui = world ? world->GetSystem<UiSystem>() : nullptr;
  if (!ui) {
    error = "this run has no UI";
    return false;
  }
  const std::vector<Entity*> found = FindAllByPath(*world, target);
  if (found.empty()) {
    error = "no object of that name";
    return false;
  }
  if (found.size() > 1) {
    error = std::to_string(found.size()) + " objects named " + target +
            " (name it by its path, such as Parent/" + found.front()->Name() + ")";
    return false;
  }
  // The step runs before this frame's input: read the screen as the frame will see it.
  ui->RefreshScreen(*world);
  std::string why;
  if (!ui->AimAt(*found.front(), at, why)) {
    error = target + " " + why;
    return false;
  }
  return true;
}

// Joins the words of a name that holds spaces.
std::string JoinWords(const std::vector<std::string>& args) {
  std::string name = args.empty() ? std::string() : args[0];
  for (std::size_t i = 1; i < args.size(); ++i) {
    name += " " + args[i];
  }
  return name;
}

// Press on the frame the step starts, release on the next: the control sees a real tap.
class ClickStep : public ScriptStep {
 public:
  explicit ClickStep(std::string target) : target_(std::move(target)) {}

  bool Run(ScriptContext& context) override {
    if (pressed_) {
      context.QueuePointer({PointerEventKind::Up, at_});
      return true;
    }
    std::string error;
    if (!AimAtControl(context, target_, at_, error)) {
      context.Fail(where + ": click " + QuoteScriptWord(target_) + ": " + error);
      return true;
    }
    WarnWhenCovered(context);
    context.QueuePointer({PointerEventKind::Move, at_});
    context.QueuePointer({PointerEventKind::Down, at_});
    pressed_ = true;
    return false;
  }
  bool EndsFrame() const override { return true; }

 private:
  // Not an error: the press goes where a finger's would, which a script may mean to show.
  void WarnWhenCovered(ScriptContext& context) const {
    World& world = *context.GetWorld();
    const std::vector<Entity*> found = FindAllByPath(world, target_);
    Entity* top = world.GetSystem<UiSystem>()->TopmostAt(world, at_);
    bool reaches = false;
    for (Entity* e = top; e && !reaches; e = e->GetTransform().Parent()) {
      reaches = e == found.front();
    }
    if (!reaches) {
      LogWarning(where + ": click " + QuoteScriptWord(target_) + ": " +
                 (top ? "\"" + top->Name() + "\" covers its centre and takes the press"
                      : std::string("nothing at its centre takes the pointer")));
    }
  }

  std::string target_;
  glm::vec2 at_{0.0f};
  bool pressed_ = false;
};

// Logs where a click on a control would land, for a driver outside the program (a browser
// test) that taps there itself: "locate NAME at X Y on W H", in pixels from the bottom left
// of a screen of W by H pixels.
class LocateStep : public ScriptStep {
 public:
  explicit LocateStep(std::string target) : target_(std::move(target)) {}

  bool Run(ScriptContext& context) override {
    glm::vec2 at{0.0f};
    std::string error;
    if (!AimAtControl(context, target_, at, error)) {
      context.Fail(where + ": locate " + QuoteScriptWord(target_) + ": " + error);
      return true;
    }
    const glm::vec2 screen = context.GetWorld()->GetSystem<UiSystem>()->ScreenSize();
    LogInfo("locate " + target_ + " at " + NumberText(at.x) + " " + NumberText(at.y) + " on " +
            NumberText(screen.x) + " " + NumberText(screen.y));
    return true;
  }

 private:
  std::string target_;
};

// Checks the text of a label, named like a click target; fails the run when it differs.
class ExpectTextStep : public ScriptStep {
 public:
  ExpectTextStep(std::string target, std::string expected)
      : target_(std::move(target)), expected_(std::move(expected)) {}

  // Needs exactly one match; a missing world counts as no match and fails the same way. The
  // comparison is exact, including case and any markup held in the text.
  bool Run(ScriptContext& context) override {
    World* world = context.GetWorld();
    const std::vector<Entity*> found =
        world ? FindAllByPath(*world, target_) : std::vector<Entity*>{};
    if (found.size() != 1) {
      context.Fail(where + ": expect-text " + target_ + ": " + std::to_string(found.size()) +
                   " objects of that name");
      return true;
    }
    const Text* label = found.front()->GetComponent<Text>();
    if (!label) {
      context.Fail(where + ": expect-text " + target_ + ": it has no text");
    } else if (label->text != expected_) {
      context.Fail(where + ": expect-text " + target_ + " \"" + expected_ + "\": it reads \"" +
                   label->text + "\"");
    }
    return true;
  }

 private:
  std::string target_;
  std::string expected_;
};

// Fails the run unless the one object named (or at the path) is shown or hidden as expected.
class ShownStep : public ScriptStep {
 public:
  ShownStep(std::string target, bool shown) : target_(std::move(target)), shown_(shown) {}

  bool Run(ScriptContext& context) override {
    World* world = context.GetWorld();
    const std::vector<Entity*> found =
        world ? FindAllByPath(*world, target_) : std::vector<Entity*>{};
    if (found.size() != 1) {
      context.Fail(where + ": shown " + target_ + ": " +
                   (found.empty() ? std::string("no object of that name")
                                  : std::to_string(found.size()) + " objects of that name"));
    } else if (found.front()->IsActive() != shown_) {
      // This branch runs only when the state differs from the expected one, so the actual state is
      // the opposite of shown_.
      context.Fail(where + ": shown " + target_ + ": it is " + (shown_ ? "hidden" : "shown"));
    }
    return true;
  }

 private:
  std::string target_;
  bool shown_;
};

// Fails the run unless the first object is shown and its pivot (the tip of a pointer
// picture) lies inside the second's rectangle on screen, both named like click targets.
/// The first shown picture of `e` or its children that lies over `area` (screen pixels).
const Entity* CoveringPicture(const Entity& e, const Rect& area) {
  for (const Visual* picture : e.GetComponentsInSubtree<Visual>()) {
    const Entity& holder = picture->GetEntity();
    const auto* rect = holder.GetComponent<UiRect>();
    if (holder.IsActive() && rect && rect->ScreenRect().Overlaps(area)) {
      return &holder;
    }
  }
  return nullptr;
}

/// "clear-of NAME_OR_PATH OTHER": fails when a shown picture of the first object (or of its
/// children) lies over the second's rectangle.
class ClearOfStep : public ScriptStep {
 public:
  ClearOfStep(std::string over, std::string under)
      : over_(std::move(over)), under_(std::move(under)) {}

  bool Run(ScriptContext& context) override {
    const std::string head = where + ": clear-of " + over_ + " " + under_ + ": ";
    World* world = context.GetWorld();
    const std::vector<Entity*> covers =
        world ? FindAllByPath(*world, over_) : std::vector<Entity*>{};
    const std::vector<Entity*> covered =
        world ? FindAllByPath(*world, under_) : std::vector<Entity*>{};
    const UiRect* area = covered.size() == 1 ? covered.front()->GetComponent<UiRect>() : nullptr;
    if (covers.size() != 1 || !area) {
      context.Fail(head + "each must be one object, the second with a rectangle");
    } else if (const Entity* cover = CoveringPicture(*covers.front(), area->ScreenRect())) {
      context.Fail(head + cover->Name() + " lies over it");
    }
    return true;
  }

 private:
  std::string over_;
  std::string under_;
};

class PointingStep : public ScriptStep {
 public:
  PointingStep(std::string pointer, std::string target)
      : pointer_(std::move(pointer)), target_(std::move(target)) {}

  bool Run(ScriptContext& context) override {
    const std::string head = where + ": pointing " + pointer_ + " " + target_ + ": ";
    World* world = context.GetWorld();
    UiRect* tip = world ? OneRect(*world, pointer_) : nullptr;
    UiRect* onto = world ? OneRect(*world, target_) : nullptr;
    if (!tip || !onto) {
      context.Fail(head + "each must be one object with a rectangle");
    } else if (!tip->GetEntity().IsActive()) {
      context.Fail(head + pointer_ + " is hidden");
    } else {
      const Rect tipArea = tip->ScreenRect();
      const glm::vec2 at = tipArea.Min() + tip->pivot * tipArea.Size();
      const Rect area = onto->ScreenRect();
      // The tip may touch the target's edge: a pointer that leaves the target in view points
      // at it from outside.
      const bool reaches = at.x >= area.x && at.x <= area.x + area.width && at.y >= area.y &&
                           at.y <= area.y + area.height;
      if (!reaches) {
        context.Fail(head + "it points at (" + NumberText(at.x) + ", " + NumberText(at.y) +
                     "), outside " + target_);
      } else if (const Entity* cover = CoveringPicture(tip->GetEntity(), area)) {
        context.Fail(head + "its picture " + cover->Name() + " covers " + target_);
      }
    }
    return true;
  }

 private:
  // Null stands for three cases alike: no match, several matches, or a single match without a
  // UiRect. The caller reports them with one message.
  static UiRect* OneRect(const World& world, const std::string& path) {
    const std::vector<Entity*> found = FindAllByPath(world, path);
    return found.size() == 1 ? found.front()->GetComponent<UiRect>() : nullptr;
  }

  std::string pointer_;
  std::string target_;
};

}  // namespace

void RegisterUiScriptCommands(ScriptCommandTable& commands) {
  commands.Register(
      "shown",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        if (args.size() != 2 || (args[1] != "yes" && args[1] != "no")) {
          error = "shown needs NAME_OR_PATH yes|no";
          return nullptr;
        }
        return std::make_unique<ShownStep>(args[0], args[1] == "yes");
      });
  commands.Register(
      "pointing",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        if (args.size() != 2) {
          error = "pointing needs POINTER TARGET (names or paths)";
          return nullptr;
        }
        return std::make_unique<PointingStep>(args[0], args[1]);
      });
  commands.Register(
      "clear-of",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        if (args.size() != 2) {
          error = "clear-of needs NAME_OR_PATH OTHER (names or paths)";
          return nullptr;
        }
        return std::make_unique<ClearOfStep>(args[0], args[1]);
      });
  commands.Register(
      "expect-text",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        if (args.size() < 2) {
          error = "expect-text needs NAME_OR_PATH TEXT";
          return nullptr;
        }
        std::string text = args[1];
        for (std::size_t i = 2; i < args.size(); ++i) {
          text += " " + args[i];
        }
        return std::make_unique<ExpectTextStep>(args[0], std::move(text));
      });
  commands.Register(
      "click",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        if (args.empty()) {
          error = "click needs NAME_OR_PATH";
          return nullptr;
        }
        return std::make_unique<ClickStep>(JoinWords(args));
      });
  commands.Register(
      "locate",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        if (args.empty()) {
          error = "locate needs NAME_OR_PATH";
          return nullptr;
        }
        return std::make_unique<LocateStep>(JoinWords(args));
      });
}

}  // namespace engine
