#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/pointer.h"

namespace engine {

class World;

/// What a running script can reach. The main loop implements it; tests use a fake.
class ScriptContext {
 public:
  virtual ~ScriptContext() = default;
  /// Unscaled seconds that the current frame advances (1/60 headless).
  virtual float FrameSeconds() const = 0;
  /// Feeds the primary pointer; applied at the start of the coming frame's input.
  virtual void QueuePointer(const PointerEvent& event) = 0;
  /// Saves a picture of the window after this frame is drawn.
  virtual void RequestScreenshot(const std::string& path) = 0;
  /// Ends the run after this frame.
  virtual void RequestQuit() = 0;
  /// The world being played, for commands that look at objects or stored values.
  virtual World* GetWorld() { return nullptr; }
  /// Ends the run as failed with a message, for commands that check something.
  virtual void Fail(const std::string& message) = 0;
  /// Seconds the previous frame spent on its work, before it waited for its turn (the frame
  /// time itself where frames do not wait).
  virtual float WorkSeconds() const { return FrameSeconds(); }
  /// Presses a keyboard key by its name ("F3"), as if typed in the window.
  virtual void PressKey(const std::string& name) { (void)name; }
};

/// One parsed command of a script. Run is called once per frame until it returns true (done);
/// the next step then starts in the same frame unless this step ends the frame.
class ScriptStep {
 public:
  virtual ~ScriptStep() = default;
  virtual bool Run(ScriptContext& context) = 0;
  /// When true, the following step waits for the next frame after this one is done.
  virtual bool EndsFrame() const { return false; }
  /// "FILE:LINE" of the command, for messages.
  std::string where;
};

/// Turns the words after a command name into a step, or returns an error message (without
/// the file and line, which the parser adds).
using ScriptCommandFactory = std::function<std::unique_ptr<ScriptStep>(
    const std::vector<std::string>& args, std::string& error)>;

/// The commands a script may use. Starts with the pointer, timing, screenshot and quit
/// commands; later parts of the program add their own with Register.
class ScriptCommandTable {
 public:
  ScriptCommandTable();
  // `wait-until` looks its check command up in this table, so the table stays where it is.
  ScriptCommandTable(const ScriptCommandTable&) = delete;
  ScriptCommandTable& operator=(const ScriptCommandTable&) = delete;
  void Register(const std::string& name, ScriptCommandFactory factory);
  const ScriptCommandFactory* Find(std::string_view name) const;

 private:
  std::map<std::string, ScriptCommandFactory, std::less<>> commands_;
};

/// The longest wait a script may ask for, in seconds (a day): a longer one could only hang.
inline constexpr float MAX_SCRIPT_SECONDS = 86400.0f;
/// The most frames one step may count: MAX_SCRIPT_SECONDS at 60 frames a second.
inline constexpr int MAX_SCRIPT_FRAMES = 5184000;
/// A script file larger than this is refused rather than read into memory.
inline constexpr std::size_t MAX_SCRIPT_BYTES = std::size_t{4} * 1024 * 1024;

/// `text` as a message may echo it: in single quotes, bytes outside printable ASCII as \xNN,
/// and cut after 40 bytes with "..." so a huge or binary word cannot flood the log.
std::string QuoteScriptWord(std::string_view text);

/// Helpers for command factories: strict number parsing with a message on failure.
bool ParseScriptFloat(const std::string& text, float& out, std::string& error);
bool ParseScriptInt(const std::string& text, int& out, std::string& error);
/// A time in seconds that command `name` waits or moves for: a number from 0 to
/// MAX_SCRIPT_SECONDS.
bool ParseScriptSeconds(const std::string& text, const std::string& name, float& out,
                        std::string& error);
/// A drag of the primary pointer: down at `from` on its first frame, then a straight move that
/// lifts at `to` once `seconds` have passed (the `drag` command's step).
std::unique_ptr<ScriptStep> MakeDragStep(glm::vec2 from, glm::vec2 to, float seconds);
/// Checks the argument count; on a mismatch fills error with "NAME needs USAGE".
bool ExpectScriptArgs(const std::vector<std::string>& args, std::size_t count,
                      const std::string& name, const std::string& usage, std::string& error);

/// A parsed script, played one frame at a time.
class Script {
 public:
  /// Parses text; `file` names it in messages ("FILE:LINE: reason"). On failure returns
  /// nothing and fills error.
  static std::optional<Script> Parse(std::string_view text, const std::string& file,
                                     const ScriptCommandTable& commands, std::string& error);
  /// Reads a regular file of at most MAX_SCRIPT_BYTES; a folder, a device or a larger file is
  /// refused with a message.
  static std::optional<Script> Load(const std::string& path, const ScriptCommandTable& commands,
                                    std::string& error);

  /// Runs the steps of one frame; call once per frame before the world steps.
  void Advance(ScriptContext& context);
  bool Finished() const { return next_ >= steps_.size(); }
  std::size_t StepCount() const { return steps_.size(); }

 private:
  std::vector<std::unique_ptr<ScriptStep>> steps_;
  std::size_t next_ = 0;
};

}  // namespace engine
