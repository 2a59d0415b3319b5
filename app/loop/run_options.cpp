/*
 * Walks the words once, writing each recognised option straight into the caller's RunOptions and
 * passing the others on. The first bad value stops the walk with a message in `error`, and what
 * earlier words set stays set. An option given twice keeps its last value.
 */
#include "app/loop/run_options.h"

#include "engine/input/script.h"

namespace app {
namespace {

// The scripts' strict number parsers; an option's own message names its range instead.
bool ParseFloatArg(const std::string& text, float& out) {
  std::string ignored;
  return engine::ParseScriptFloat(text, out, ignored);
}

bool ParseIntArg(const std::string& text, int& out) {
  std::string ignored;
  return engine::ParseScriptInt(text, out, ignored);
}

}  // namespace

// Kept whole: one case per option, read in order as the help lists them.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
bool ParseRunOptions(const std::vector<std::string>& args, engine::RunOptions& options,
                     std::vector<std::string>& rest, std::string& error) {
  using engine::QuoteScriptWord;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // Moving i here makes the loop skip the value: with "--frames 10" at 0 and 1, the next word
      // read is 2. The value is taken whatever it looks like, so "--script --headless" names a
      // file.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      options.headless = true;
    } else if (a == "--window") {
      if (!value(v)) {
        return false;
      }
      std::size_t x = v.find('x');
      int w = 0, h = 0;
      // The npos test must come first, since x + 1 would wrap to 0 without an 'x'. "540x960"
      // splits at 3 into 540 and 960.
      if (x == std::string::npos || !ParseIntArg(v.substr(0, x), w) ||
          !ParseIntArg(v.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384) {
        error = "--window needs WIDTHxHEIGHT in pixels (16 to 16384), got " + QuoteScriptWord(v);
        return false;
      }
      options.windowSize = {w, h};
    } else if (a == "--time-scale") {
      float s = 0;
      if (!value(v)) {
        return false;
      }
      // Below 0.01 a run of any length would crawl for ever.
      if (!ParseFloatArg(v, s) || s < 0.01f || s > 100.0f) {
        error = "--time-scale needs a number from 0.01 to 100, got " + QuoteScriptWord(v);
        return false;
      }
      options.timeScale = s;
    } else if (a == "--frames") {
      int n = 0;
      if (!value(v)) {
        return false;
      }
      // Zero passes and is stored like any other count.
      if (!ParseIntArg(v, n) || n < 0) {
        error = "--frames needs a whole number of zero or more, got " + QuoteScriptWord(v);
        return false;
      }
      options.frames = n;
    } else if (a == "--seconds") {
      float s = 0;
      if (!value(v)) {
        return false;
      }
      // The message spells out 86400, so it has to change together with MAX_SCRIPT_SECONDS.
      if (!ParseFloatArg(v, s) || s < 0.0f || s > engine::MAX_SCRIPT_SECONDS) {
        error = "--seconds needs a number from 0 to 86400, got " + QuoteScriptWord(v);
        return false;
      }
      options.seconds = s;
    } else if (a == "--script") {
      if (!value(v)) {
        return false;
      }
      options.scriptPath = v;
    } else {
      // Not an error yet: GameSession::Start takes --watch out of these words and refuses what
      // remains.
      rest.push_back(a);
    }
  }
  return true;
}

}  // namespace app
