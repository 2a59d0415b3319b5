/*
 * Splits the shared options off the command line in one left-to-right pass, leaving the other
 * words in their original order for later parsing; `args` is replaced only once the whole pass has
 * succeeded.
 */
#include "app/cli_args.h"

#include <charconv>

namespace app {

bool TakeCommonOptions(std::vector<std::string>& args, CommonOptions& options, std::string& error) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue = arg == "--save" || arg == "--data" || arg == "--seed" || arg == "--log";
    if (!takesValue) {
      rest.push_back(arg);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value";
      return false;
    }
    // The next word is taken as the value whatever it looks like, and a repeated option overwrites
    // the earlier one.
    const std::string& value = args[++i];
    if (arg == "--save") {
      options.savePath = value;
    } else if (arg == "--data") {
      options.dataDir = value;
    } else if (arg == "--log") {
      options.logFile = value;
    } else {
      unsigned long long seed = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      // from_chars stops at the first character it cannot use, so "12x" yields 12 with `end` at
      // the x; only the end test rejects it.
      if (ec != std::errc() || end != value.data() + value.size()) {
        error = "--seed needs a whole non-negative number, not '" + value + "'";
        return false;
      }
      options.seed = seed;
    }
  }
  args = std::move(rest);
  return true;
}

}  // namespace app
