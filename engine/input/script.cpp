/*
 * Turns a text script into a list of steps and plays it back across frames. Parse looks up the
 * first word of each line in the command table, whose factory checks the arguments and builds a
 * step, so a malformed line is reported before anything runs. Advance then runs steps in order: a
 * step that returns false is run again at the next call, and one that ends its frame holds back
 * its successor until then. Steps act on the engine through the ScriptContext they are handed.
 */
#include "engine/input/script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/input/input_system.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

// A step that queues pointer events and ends the frame, so each is seen on its own frame.
class PointerStep : public ScriptStep {
 public:
  explicit PointerStep(std::vector<PointerEvent> events) : events_(std::move(events)) {}
  bool Run(ScriptContext& context) override {
    for (const PointerEvent& e : events_) {
      context.QueuePointer(e);
    }
    return true;
  }
  bool EndsFrame() const override { return true; }

 private:
  std::vector<PointerEvent> events_;
};

// Counts frame time down and finishes within the frame that uses up the last of it.
class WaitStep : public ScriptStep {
 public:
  explicit WaitStep(float seconds) : remaining_(seconds) {}
  bool Run(ScriptContext& context) override {
    // The frame the command starts in counts, so "wait 1" spans 60 frames at 60 per second
    // and the next command runs in the frame after them.
    if (remaining_ <= EPSILON) {
      // "wait 0" is done at its first run, yet still ends the frame.
      return true;
    }
    remaining_ -= context.FrameSeconds();
    return remaining_ <= EPSILON;
  }
  bool EndsFrame() const override { return true; }

 private:
  // Absorbs float rounding: sixty subtractions of 1/60 may leave a tiny positive rest, which would
  // otherwise cost a 61st frame.
  static constexpr float EPSILON = 1e-4f;
  float remaining_;
};

// Each run uses up one frame: "frames 3" returns false, false, true. "frames 0" and "frames 1"
// both take one frame, since the step ends its frame either way.
class FramesStep : public ScriptStep {
 public:
  explicit FramesStep(int frames) : remaining_(frames) {}
  bool Run(ScriptContext&) override {
    if (remaining_ <= 0) {
      return true;
    }
    --remaining_;
    return remaining_ == 0;
  }
  bool EndsFrame() const override { return true; }

 private:
  int remaining_;
};

// Presses at the start point, moves in a straight line by elapsed time, and releases at the end
// point. With 0.05 s frames, a drag of 0.1 s presses in the first frame, is halfway in the second
// and releases in the third.
class DragStep : public ScriptStep {
 public:
  DragStep(glm::vec2 from, glm::vec2 to, float seconds) : from_(from), to_(to), seconds_(seconds) {}
  bool Run(ScriptContext& context) override {
    if (!started_) {
      started_ = true;
      // The move comes first so that the press happens with the pointer already there. No source
      // is given, so scripted events count as the mouse, and Pointer ignores them while a finger
      // holds it.
      context.QueuePointer({PointerEventKind::Move, from_});
      context.QueuePointer({PointerEventKind::Down, from_});
      return false;
    }
    elapsed_ += context.FrameSeconds();
    // Tested before the division below, so a drag of zero seconds releases in its second frame and
    // never divides by zero. The small margin keeps rounding from adding a frame.
    if (elapsed_ + 1e-6f >= seconds_) {
      // Uses the end point itself, not the interpolation, so a long last frame cannot overshoot.
      context.QueuePointer({PointerEventKind::Move, to_});
      context.QueuePointer({PointerEventKind::Up, to_});
      return true;
    }
    float t = elapsed_ / seconds_;
    context.QueuePointer({PointerEventKind::Move, from_ + (to_ - from_) * t});
    return false;
  }
  bool EndsFrame() const override { return true; }

 private:
  glm::vec2 from_, to_;
  float seconds_;
  float elapsed_ = 0.0f;
  bool started_ = false;
};

// A tap presses on one frame and releases on the next, as a finger does.
class TapStep : public ScriptStep {
 public:
  explicit TapStep(glm::vec2 at) : at_(at) {}
  bool Run(ScriptContext& context) override {
    if (!pressed_) {
      pressed_ = true;
      context.QueuePointer({PointerEventKind::Move, at_});
      context.QueuePointer({PointerEventKind::Down, at_});
      return false;
    }
    context.QueuePointer({PointerEventKind::Up, at_});
    return true;
  }
  bool EndsFrame() const override { return true; }

 private:
  glm::vec2 at_;
  bool pressed_ = false;
};

// The back key (Escape, a phone's back button), seen in the coming frame.
class BackStep : public ScriptStep {
 public:
  bool Run(ScriptContext& context) override {
    // Without a world there is no input system to tell, and the step passes with no effect.
    if (World* world = context.GetWorld()) {
      GetInput(*world).QueueBack();
    }
    return true;
  }
  bool EndsFrame() const override { return true; }
};

// A key typed once, seen at the end of this frame.
class KeyStep : public ScriptStep {
 public:
  explicit KeyStep(std::string name) : name_(std::move(name)) {}
  bool Run(ScriptContext& context) override {
    // The name is handed on as written; the factory checks only that there is exactly one word.
    context.PressKey(name_);
    return true;
  }
  bool EndsFrame() const override { return true; }

 private:
  std::string name_;
};

// Wraps a one-shot action that needs no state between frames.
class CallStep : public ScriptStep {
 public:
  explicit CallStep(std::function<void(ScriptContext&)> call) : call_(std::move(call)) {}
  bool Run(ScriptContext& context) override {
    call_(context);
    return true;
  }

 private:
  std::function<void(ScriptContext&)> call_;
};

// Passes everything through to the run's context but keeps a check's failure to itself.
class CheckContext : public ScriptContext {
 public:
  explicit CheckContext(ScriptContext& outer) : outer_(outer) {}
  float FrameSeconds() const override { return outer_.FrameSeconds(); }
  void QueuePointer(const PointerEvent& e) override { outer_.QueuePointer(e); }
  void RequestScreenshot(const std::string& path) override { outer_.RequestScreenshot(path); }
  void RequestQuit() override { outer_.RequestQuit(); }
  World* GetWorld() override { return outer_.GetWorld(); }
  void Fail(const std::string& message) override {
    // Only the first failure of an attempt is kept; later ones often just follow from it.
    if (failure.empty()) {
      failure = message;
    }
  }
  float WorkSeconds() const override { return outer_.WorkSeconds(); }
  void PressKey(const std::string& name) override { outer_.PressKey(name); }

  // Empty means that the check held; WaitUntilStep reads its result from here.
  std::string failure;

 private:
  ScriptContext& outer_;
};

// Runs a check every frame until it holds; the run fails with the check's last message when
// `limit` seconds (counted as `wait` counts them) pass first.
class WaitUntilStep : public ScriptStep {
 public:
  WaitUntilStep(float limit, std::unique_ptr<ScriptStep> check)
      : limit_(limit), check_(std::move(check)) {}
  bool Run(ScriptContext& context) override {
    // Parse sets the position on the outer step only, so it is passed on for the check's own
    // messages.
    check_->where = where;
    // A fresh context for each attempt, so a failure from an earlier frame does not linger.
    CheckContext checking(context);
    // The same step object runs again every frame, so a check must not use itself up. Its return
    // value is not consulted.
    check_->Run(checking);
    if (checking.failure.empty()) {
      return true;
    }
    // The first attempt costs no time. With a limit of 1 s at 60 frames per second the check gets
    // 61 attempts, the last in the frame where a command after "wait 1" would run. A limit of 0
    // allows a single attempt.
    if (started_) {
      waited_ += context.FrameSeconds();
    }
    started_ = true;
    if (waited_ + 1e-4f >= limit_) {
      context.Fail(checking.failure + " (still so after waiting " + NumberText(limit_) + " s)");
      // The step is over even though it failed; what a failure does to the run is up to the
      // context.
      return true;
    }
    return false;
  }
  bool EndsFrame() const override { return true; }

 private:
  float limit_;
  std::unique_ptr<ScriptStep> check_;
  float waited_ = 0.0f;
  bool started_ = false;
};

// Reads two words without a bounds check, so callers must have checked the argument count first.
bool ParsePoint(const std::vector<std::string>& args, std::size_t first, glm::vec2& out,
                std::string& error) {
  return ParseScriptFloat(args[first], out.x, error) &&
         ParseScriptFloat(args[first + 1], out.y, error);
}

// Builds the factory shared by press, move and release. The name and kind are captured by value
// because the factory outlives this call.
ScriptCommandFactory PointerCommand(const std::string& name, PointerEventKind kind) {
  return [name, kind](const std::vector<std::string>& args,
                      std::string& error) -> std::unique_ptr<ScriptStep> {
    glm::vec2 at;
    if (!ExpectScriptArgs(args, 2, name, "X Y", error) || !ParsePoint(args, 0, at, error)) {
      return nullptr;
    }
    // The pointer is moved before it is pressed or released: a move to another place queued after
    // the press would be held over to the next frame.
    std::vector<PointerEvent> events{{PointerEventKind::Move, at}};
    if (kind != PointerEventKind::Move) {
      events.push_back({kind, at});
    }
    return std::make_unique<PointerStep>(std::move(events));
  };
}

// The words of a line; a word that starts with '#' begins a comment to the end of the line.
std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
      ++i;
    }
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      ++i;
    }
    if (i > start) {
      // Only a leading '#' counts: "tap 10 20 # here" gives three words, while "a#b" stays one
      // word.
      if (line[start] == '#') {
        break;
      }
      words.emplace_back(line.substr(start, i - start));
    }
  }
  return words;
}

}  // namespace

// Quotes a word for an error message. Printable ASCII stays as it is; other bytes, backslashes and
// quotes become hex, so a tab shows as \x09. The limit counts bytes of the input, not characters
// of the result.
std::string QuoteScriptWord(std::string_view text) {
  constexpr std::size_t MAX_SHOWN = 40;
  std::string out = "'";
  for (std::size_t i = 0; i < text.size() && i < MAX_SHOWN; ++i) {
    // Unsigned, because a negative char would be widened to int and print as eight hex digits
    // instead of two.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '\'') {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    }
  }
  if (text.size() > MAX_SHOWN) {
    out += "...";
  }
  return out + "'";
}

// Accepts a word only if all of it is one finite number. On failure `out` may already have been
// written, so callers must not use it.
bool ParseScriptFloat(const std::string& text, float& out, std::string& error) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // "1.5x" parses but stops at the x, and from_chars also accepts "inf" and "nan", so all three
  // conditions are needed.
  if (ec != std::errc() || ptr != end || !std::isfinite(out)) {
    error = QuoteScriptWord(text) + " is not a number";
    return false;
  }
  return true;
}

bool ParseScriptInt(const std::string& text, int& out, std::string& error) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // "3.5" stops at the point and is refused; a value too large for int is reported through the
  // error code.
  if (ec != std::errc() || ptr != end) {
    error = QuoteScriptWord(text) + " is not a whole number";
    return false;
  }
  return true;
}

bool ParseScriptSeconds(const std::string& text, const std::string& name, float& out,
                        std::string& error) {
  if (!ParseScriptFloat(text, out, error)) {
    return false;
  }
  // NaN would slip through both comparisons, but ParseScriptFloat has already refused it. The
  // message spells the limit out, so it has to change together with the constant.
  if (out < 0.0f || out > MAX_SCRIPT_SECONDS) {
    error = name + " needs a time of zero or more seconds, at most 86400";
    return false;
  }
  return true;
}

// Lets code outside this file build a drag, as DragStep itself is local to it. The time is not
// range-checked here.
std::unique_ptr<ScriptStep> MakeDragStep(glm::vec2 from, glm::vec2 to, float seconds) {
  return std::make_unique<DragStep>(from, to, seconds);
}

// An empty usage stands for a command without arguments: "back" with a word after it gives "back
// needs no arguments".
bool ExpectScriptArgs(const std::vector<std::string>& args, std::size_t count,
                      const std::string& name, const std::string& usage, std::string& error) {
  if (args.size() == count) {
    return true;
  }
  error = name + " needs " + (usage.empty() ? "no arguments" : usage);
  return false;
}

// Kept whole: the table of script commands: one short entry per command.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
ScriptCommandTable::ScriptCommandTable() {
  Register(
      "wait",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        float seconds;
        // The count is checked first, since args[0] exists only if it holds. The other factories
        // rely on the same order of tests.
        if (!ExpectScriptArgs(args, 1, "wait", "SECONDS", error) ||
            !ParseScriptSeconds(args[0], "wait", seconds, error)) {
          return nullptr;
        }
        return std::make_unique<WaitStep>(seconds);
      });
  Register(
      "frames",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        int frames;
        if (!ExpectScriptArgs(args, 1, "frames", "N", error) ||
            !ParseScriptInt(args[0], frames, error)) {
          return nullptr;
        }
        // A negative count parses as a whole number, so it has to be refused here.
        if (frames < 0 || frames > MAX_SCRIPT_FRAMES) {
          error = "frames needs a count from 0 to " + std::to_string(MAX_SCRIPT_FRAMES);
          return nullptr;
        }
        return std::make_unique<FramesStep>(frames);
      });
  Register(
      "tap",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        glm::vec2 at;
        if (!ExpectScriptArgs(args, 2, "tap", "X Y", error) || !ParsePoint(args, 0, at, error)) {
          return nullptr;
        }
        return std::make_unique<TapStep>(at);
      });
  Register(
      "back",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        if (!ExpectScriptArgs(args, 0, "back", "", error)) {
          return nullptr;
        }
        return std::make_unique<BackStep>();
      });
  Register(
      "key",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        if (!ExpectScriptArgs(args, 1, "key", "NAME", error)) {
          return nullptr;
        }
        return std::make_unique<KeyStep>(args[0]);
      });
  Register("press", PointerCommand("press", PointerEventKind::Down));
  Register("move", PointerCommand("move", PointerEventKind::Move));
  Register("release", PointerCommand("release", PointerEventKind::Up));
  Register(
      "drag",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        glm::vec2 from, to;
        float seconds;
        if (!ExpectScriptArgs(args, 5, "drag", "X1 Y1 X2 Y2 SECONDS", error) ||
            !ParsePoint(args, 0, from, error) || !ParsePoint(args, 2, to, error) ||
            !ParseScriptSeconds(args[4], "drag", seconds, error)) {
          return nullptr;
        }
        return std::make_unique<DragStep>(from, to, seconds);
      });
  // The check is any command that only looks (expect, expect-text, shown, pointing): one that
  // waits, presses or ends its frame would be run again every frame.
  Register("wait-until",
           [this](const std::vector<std::string>& args,
                  std::string& error) -> std::unique_ptr<ScriptStep> {
             constexpr const char* USAGE = "wait-until needs SECONDS and a check command";
             float limit;
             if (args.size() < 2) {
               error = USAGE;
               return nullptr;
             }
             if (!ParseScriptSeconds(args[0], "wait-until", limit, error)) {
               return nullptr;
             }
             // Looked up while a script is parsed, not while the table is built, so commands
             // registered later work as checks too. The factory keeps a pointer to this table,
             // which must therefore stay at its address for as long as the factory is used.
             const ScriptCommandFactory* factory = Find(args[1]);
             // Refuses a nested wait-until by name, before its own arguments are parsed.
             if (factory == nullptr || args[1] == "wait-until") {
               error = "wait-until: " + QuoteScriptWord(args[1]) + " is not a check command";
               return nullptr;
             }
             // The words after the check's name are its arguments: "wait-until 5 shown x" hands
             // just "x" to the factory of "shown".
             std::unique_ptr<ScriptStep> check =
                 (*factory)(std::vector<std::string>(args.begin() + 2, args.end()), error);
             if (check == nullptr) {
               return nullptr;
             }
             // Whether a command ends its frame is known only from the built step, so the test
             // comes after the factory has run.
             if (check->EndsFrame()) {
               error = "wait-until: " + QuoteScriptWord(args[1]) + " is not a check command";
               return nullptr;
             }
             return std::make_unique<WaitUntilStep>(limit, std::move(check));
           });
  Register(
      "screenshot",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        if (!ExpectScriptArgs(args, 1, "screenshot", "FILE", error)) {
          return nullptr;
        }
        const std::string& path = args[0];
        // The step runs long after the arguments are gone, so it keeps its own copy of the path.
        return std::make_unique<CallStep>(
            [path](ScriptContext& context) { context.RequestScreenshot(path); });
      });
  Register(
      "quit",
      [](const std::vector<std::string>& args, std::string& error) -> std::unique_ptr<ScriptStep> {
        if (!ExpectScriptArgs(args, 0, "quit", "", error)) {
          return nullptr;
        }
        return std::make_unique<CallStep>([](ScriptContext& context) { context.RequestQuit(); });
      });
}

void ScriptCommandTable::Register(const std::string& name, ScriptCommandFactory factory) {
  // Registering a name again replaces the earlier command.
  commands_[name] = std::move(factory);
}

// Returns null for an unknown name. Searching by string_view relies on commands_ having a
// transparent comparison.
const ScriptCommandFactory* ScriptCommandTable::Find(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

// All or nothing: the first bad line sets `error` with file and line number, and the steps built
// so far are dropped.
std::optional<Script> Script::Parse(std::string_view text, const std::string& file,
                                    const ScriptCommandTable& commands, std::string& error) {
  Script script;
  int lineNumber = 0;
  std::size_t pos = 0;
  // Editors may start a UTF-8 file with a byte-order mark; it is no part of the first command.
  if (text.starts_with("\xEF\xBB\xBF")) {
    pos = 3;
  }
  // Moving past the end of the text stops the loop. "back" has size 4: the line ends at 4, pos
  // becomes 5, and the loop is done. A final newline merely adds one empty line, which is skipped.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Blank and comment lines count too, so positions match what an editor shows.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') {
      // Files with Windows line endings leave a carriage return, which would otherwise stick to
      // the last word.
      line.remove_suffix(1);
    }
    std::vector<std::string> words = SplitWords(line);
    if (words.empty()) {
      continue;
    }
    std::string where = file + ":" + std::to_string(lineNumber);
    const ScriptCommandFactory* factory = commands.Find(words[0]);
    if (factory == nullptr) {
      error = where + ": unknown command " + QuoteScriptWord(words[0]);
      return std::nullopt;
    }
    std::vector<std::string> args(words.begin() + 1, words.end());
    std::string reason;
    std::unique_ptr<ScriptStep> step = (*factory)(args, reason);
    if (step == nullptr) {
      // A factory may return null without giving a reason; the command's name is then reported as
      // malformed.
      error = where + ": " + (reason.empty() ? "malformed " + QuoteScriptWord(words[0]) : reason);
      return std::nullopt;
    }
    // Kept with the step so that a failure during the run can still name its line.
    step->where = where;
    script.steps_.push_back(std::move(step));
  }
  return script;
}

std::optional<Script> Script::Load(const std::string& path, const ScriptCommandTable& commands,
                                   std::string& error) {
  namespace fs = std::filesystem;
  // With an error code the filesystem calls report failure through it instead of throwing.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    error = path + ": cannot open the script";
    return std::nullopt;
  }
  // Directories and devices exist too, but have no meaningful size to check below.
  if (!fs::is_regular_file(status)) {
    error = path + ": the script is not a regular file";
    return std::nullopt;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > MAX_SCRIPT_BYTES) {
    error = path + ": the script is larger than 4 MB";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the script";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) {
    error = path + ": cannot read the script";
    return std::nullopt;
  }
  return Parse(text.str(), path, commands, error);
}

// Meant to be called once per frame. For "tap" followed by "quit", the first call presses, the
// second releases and ends the frame, and the third quits. After the last step it does nothing.
void Script::Advance(ScriptContext& context) {
  while (next_ < steps_.size()) {
    ScriptStep& step = *steps_[next_];
    if (!step.Run(context)) {
      return;
    }
    // Moves on before the frame can end, so a finished step is not run again at the next call.
    ++next_;
    if (step.EndsFrame()) {
      return;
    }
  }
}

}  // namespace engine
