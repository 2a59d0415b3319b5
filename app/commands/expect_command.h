#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Store;
class ScriptCommandTable;
}  // namespace engine

namespace app {

/// A parsed `expect KEY OP VALUE` check of a stored value.
struct StoreExpectation {
  enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

  std::string key;
  Op op = Op::Equal;
  std::string value;

  /// Parses the three words; on failure returns false with a reason in `error`.
  static bool Parse(const std::vector<std::string>& args, StoreExpectation& out,
                    std::string& error);

  /// Whether the check holds for the store now. On false `message` says what the store holds
  /// ("expect PlayerGemData >= 1000: PlayerGemData is 999").
  ///
  /// The stored value is compared by its kind: an absent key reads as the kind the game keeps
  /// under it (0, 0.0 or ""), or, for a key the game does not know, as the kind VALUE reads
  /// as. Numbers compare as numbers (floats in 32 bits, so "== 0.1" works); a text compares as
  /// a 64-bit number when both sides are integers (the time record) and otherwise by bytes.
  bool Holds(const engine::Store& store, std::string& message) const;
};

/// Adds the `expect` command to a script command table. The step checks the current store and
/// calls ScriptContext::Fail with "FILE:LINE: <message>" when the check does not hold; the
/// caller ends the run with its failure code.
void RegisterExpectCommand(engine::ScriptCommandTable& commands);

}  // namespace app
