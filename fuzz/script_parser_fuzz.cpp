// Feeds arbitrary bytes to the input-script parser as a whole script file, with every
// command the program registers that needs no window, then plays a parsed script for a few
// frames against a stand-in context. Any outcome is fine except a crash or a sanitizer report,
// an error message longer than a few hundred bytes, or a step that asks for a run beyond a day.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input/script.h"
#include "engine/platform/log.h"

namespace {

struct Context : engine::ScriptContext {
  float FrameSeconds() const override { return 1.0f / 60.0f; }
  void QueuePointer(const engine::PointerEvent&) override { ++pointerEvents; }
  void RequestScreenshot(const std::string&) override {}
  void RequestQuit() override { quit = true; }
  void Fail(const std::string&) override { quit = true; }
  int pointerEvents = 0;
  bool quit = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  static const engine::ScriptCommandTable commands;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<engine::Script> script = engine::Script::Parse(text, "fuzz.txt", commands, error);
  if (!script) {
    // "fuzz.txt:LINE: " plus a reason that echoes at most a shortened word or two.
    if (error.empty() || error.size() > 400) {
      std::abort();
    }
    return 0;
  }
  Context context;
  for (int frame = 0; frame < 200 && !script->Finished() && !context.quit; ++frame) {
    script->Advance(context);
  }
  return 0;
}
