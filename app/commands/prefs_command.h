#pragma once

#include <string>
#include <string_view>

namespace engine {
class Store;
}

namespace app {

/// What a command-line tool prints and how the program should exit.
struct CommandResult {
  int exitCode = 0;    ///< 0 done, 2 refused input (nothing was changed), 1 the store failed
  std::string output;  ///< for standard output
  std::string error;   ///< for standard error
};

/// `prefs dump`: every stored key, sorted, as one JSON object
/// {"KEY": {"kind": "int"|"float"|"text", "value": ...}, ...}.
CommandResult PrefsDump(const engine::Store& store);

/// `prefs set KEY int|float|text VALUE`: writes one value and flushes. Refuses, changing
/// nothing, a key that is not made of letters, digits and '_', an unknown kind, a kind that
/// differs from the one the game keeps under that key, and a value that does not parse as the
/// kind (whole text, 32-bit range, finite floats; a time record must be a 64-bit integer).
CommandResult PrefsSet(engine::Store& store, std::string_view key, std::string_view kind,
                       std::string_view value);

}  // namespace app
