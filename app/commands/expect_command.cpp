/*
 * Implements the script command `expect KEY OP VALUE`. RegisterExpectCommand installs a factory
 * that parses the three words into a StoreExpectation and wraps it in an ExpectStep. When the step
 * runs, Holds picks a kind to read the key as, compares the stored value with VALUE in that kind
 * and words the failure. VALUE stays text until then, because the kind can depend on what the
 * store holds at that moment.
 */
#include "app/commands/expect_command.h"

#include <memory>
#include <optional>

#include "app/commands/store_text.h"
#include "engine/input/script.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/time_record.h"

namespace app {

namespace {

using Op = StoreExpectation::Op;

std::optional<Op> ParseOp(std::string_view text) {
  if (text == "==") {
    return Op::Equal;
  }
  if (text == "!=") {
    return Op::NotEqual;
  }
  if (text == "<") {
    return Op::Less;
  }
  if (text == "<=") {
    return Op::LessEqual;
  }
  if (text == ">") {
    return Op::Greater;
  }
  if (text == ">=") {
    return Op::GreaterEqual;
  }
  return std::nullopt;
}

// Both sides share one type T, which the callers name explicitly to decide how the operands are
// widened before comparing.
template <class T>
bool Compare(const T& a, Op op, const T& b) {
  switch (op) {
    case Op::Equal:
      return a == b;
    case Op::NotEqual:
      return a != b;
    case Op::Less:
      return a < b;
    case Op::LessEqual:
      return a <= b;
    case Op::Greater:
      return a > b;
    case Op::GreaterEqual:
      return a >= b;
  }
  // Reached only by a value outside the enum; inside the switch each operator returns.
  return false;
}

const char* OpText(Op op) {
  switch (op) {
    case Op::Equal:
      return "==";
    case Op::NotEqual:
      return "!=";
    case Op::Less:
      return "<";
    case Op::LessEqual:
      return "<=";
    case Op::Greater:
      return ">";
    case Op::GreaterEqual:
      return ">=";
  }
  return "?";
}

// The kind to read `key` as: what it holds, what the game keeps there, or what VALUE reads as.
engine::StoreKind KindToRead(const engine::Store& store, const std::string& key,
                             const std::string& value) {
  // The order is a rule: what is stored wins over the game's table, and the table wins over the
  // look of VALUE. Changing it could read an existing key as a kind it does not hold.
  if (const std::optional<engine::StoreKind> stored = StoredKind(store, key)) {
    return *stored;
  }
  if (const game::Constant::Entry* entry = game::Constant::Find(key)) {
    return StoreKindOf(entry->kind);
  }
  // Tried before the float, since a whole number such as 5 could be read as either.
  if (ParseStoreInt(value)) {
    return engine::StoreKind::Int;
  }
  if (ParseStoreFloat(value)) {
    return engine::StoreKind::Float;
  }
  return engine::StoreKind::Text;
}

class ExpectStep : public engine::ScriptStep {
 public:
  explicit ExpectStep(StoreExpectation expectation) : expectation_(std::move(expectation)) {}

  // Returns true whether or not the check held; a failure travels only through context.Fail. The
  // current store is fetched here, when the step runs, not when the script line is parsed.
  bool Run(engine::ScriptContext& context) override {
    std::string message;
    if (!expectation_.Holds(engine::Store::Current(), message)) {
      context.Fail(where + ": " + message);
    }
    return true;
  }

 private:
  StoreExpectation expectation_;
};

}  // namespace

// Checks the word count, key, operator and value in that order, and writes to `out` only after all
// of them pass, so a refused line leaves it unchanged.
bool StoreExpectation::Parse(const std::vector<std::string>& args, StoreExpectation& out,
                             std::string& error) {
  if (args.size() != 3) {
    error = "expect needs KEY OP VALUE (OP one of == != < <= > >=)";
    return false;
  }
  if (!IsValidStoreKey(args[0])) {
    error =
        "expect: " + engine::QuoteScriptWord(args[0]) + " is not a key (letters, digits or '_')";
    return false;
  }
  const std::optional<Op> op = ParseOp(args[1]);
  if (!op) {
    error = "expect: " + engine::QuoteScriptWord(args[1]) + " is not one of == != < <= > >=";
    return false;
  }
  // For keys in the game's table a value that is no number is refused before the step exists. The
  // float parser serves integer keys too, so "2.5" is allowed against an integer; Holds handles
  // that case.
  if (const game::Constant::Entry* entry = game::Constant::Find(args[0]);
      entry && entry->kind != game::KeyKind::Text && !ParseStoreFloat(args[2])) {
    error = "expect: " + args[0] + " holds a number and " + engine::QuoteScriptWord(args[2]) +
            " is not one";
    return false;
  }
  out.key = args[0];
  out.op = *op;
  out.value = args[2];
  return true;
}

bool StoreExpectation::Holds(const engine::Store& store, std::string& message) const {
  const std::string head = "expect " + key + " " + OpText(op) + " " + value + ": ";
  bool holds = false;
  std::string shown;
  switch (KindToRead(store, key, value)) {
    case engine::StoreKind::Int: {
      const int32_t stored = store.GetInt(key);
      shown = std::to_string(stored);
      if (const std::optional<int32_t> wanted = ParseStoreInt(value)) {
        holds = Compare<int64_t>(stored, op, *wanted);
      } else if (const std::optional<float> wantedFloat = ParseStoreFloat(value)) {
        // A fractional VALUE is compared in double: stored 3 with "> 2.5" holds. Double keeps each
        // 32-bit integer exact, while float would round 16777217 to 16777216.
        holds = Compare<double>(stored, op, *wantedFloat);
      } else {
        // Still possible after Parse, which tests VALUE only for keys the game's table lists as
        // numbers; another key may hold an integer in the store.
        message = head + key + " holds an integer and " + engine::QuoteScriptWord(value) +
                  " is not a number";
        return false;
      }
      break;
    }
    case engine::StoreKind::Float: {
      const float stored = store.GetFloat(key);
      shown = engine::NumberText(stored);
      const std::optional<float> wanted = ParseStoreFloat(value);
      if (!wanted) {
        message = head + key + " holds a float and " + engine::QuoteScriptWord(value) +
                  " is not a number";
        return false;
      }
      holds = Compare<float>(stored, op, *wanted);
      break;
    }
    case engine::StoreKind::Text: {
      const std::string stored = store.GetString(key);
      shown = "\"" + stored + "\"";
      const std::optional<int64_t> a = game::ParseTimeRecord(stored);
      const std::optional<int64_t> b = game::ParseTimeRecord(value);
      // Both sides must parse for a numeric comparison. As numbers 9 < 10 holds, but as bytes "9"
      // < "10" does not, because '9' sorts after '1'.
      holds = (a && b) ? Compare<int64_t>(*a, op, *b) : Compare<std::string>(stored, op, value);
      break;
    }
  }
  if (!holds) {
    // Naming absence separately keeps a missing key, which reads as a default, apart from a key
    // that really stores that default.
    message = head + key + (store.HasKey(key) ? " is " : " is absent, reading ") + shown;
  }
  return holds;
}

void RegisterExpectCommand(engine::ScriptCommandTable& commands) {
  commands.Register("expect",
                    [](const std::vector<std::string>& args,
                       std::string& error) -> std::unique_ptr<engine::ScriptStep> {
                      StoreExpectation expectation;
                      if (!StoreExpectation::Parse(args, expectation, error)) {
                        return nullptr;
                      }
                      return std::make_unique<ExpectStep>(std::move(expectation));
                    });
}

}  // namespace app
