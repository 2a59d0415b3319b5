/*
 * Prints the store as JSON and writes single values into it from the command line. A write passes
 * its checks in a fixed order: the key's form, the kind's name, the kind against the key, then the
 * value. The store is touched only after all of them, so each refusal can truthfully say that
 * nothing was changed. The flush comes last and has its own failure code.
 */
#include "app/commands/prefs_command.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "app/commands/store_text.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/time_record.h"

namespace app {

namespace {

// Besides the dump, the refusals quote typed words through this, so control characters and quotes
// arrive escaped in the message.
std::string JsonText(std::string_view text) {
  // Stored texts are outside input: bytes that are not UTF-8 are replaced, never thrown on.
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonValue(const engine::StoreValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) {
    return std::to_string(*i);
  }
  // JSON has no way to write NaN or infinity, so a stored float of that sort is shown as null.
  if (const auto* f = std::get_if<float>(&value)) {
    return std::isfinite(*f) ? engine::NumberText(*f) : std::string("null");
  }
  return JsonText(std::get<std::string>(value));
}

// Call this only before the store is written to, since the message promises that nothing was
// changed.
CommandResult Refuse(const std::string& message) {
  return CommandResult{2, "", "prefs set: " + message + "; nothing was changed\n"};
}

}  // namespace

CommandResult PrefsDump(const engine::Store& store) {
  std::string out = "{";
  bool first = true;
  for (const engine::StoreEntry& entry : store.Keys()) {
    // The separator goes before each entry, so there is no trailing comma. An empty store comes
    // out as "{}".
    out += first ? "\n  " : ",\n  ";
    first = false;
    out += JsonText(entry.key);
    out += ": {\"kind\": \"";
    out += engine::StoreKindName(entry.Kind());
    out += "\", \"value\": ";
    out += JsonValue(entry.value);
    out += "}";
  }
  out += first ? "}\n" : "\n}\n";
  return CommandResult{0, out, ""};
}

CommandResult PrefsSet(engine::Store& store, std::string_view key, std::string_view kindText,
                       std::string_view value) {
  if (!IsValidStoreKey(key)) {
    return Refuse(JsonText(key) + " is not a key (1 to 128 letters, digits or '_')");
  }
  const std::optional<engine::StoreKind> kind = ParseStoreKind(kindText);
  if (!kind) {
    return Refuse(JsonText(kindText) + " is not a kind (int, float or text)");
  }
  const std::string keyText(key);
  const char* kindName = engine::StoreKindName(*kind);

  // For a key the game knows, its own table decides, even if the store holds another kind. The
  // stored kind counts just for unknown keys, and an unknown key not yet stored accepts any of the
  // three.
  if (const game::Constant::Entry* entry = game::Constant::Find(key)) {
    const engine::StoreKind expected = StoreKindOf(entry->kind);
    if (expected != *kind) {
      return Refuse(keyText + " holds " + engine::StoreKindName(expected) + ", not " + kindName);
    }
  } else if (const std::optional<engine::StoreKind> stored = StoredKind(store, key);
             stored && *stored != *kind) {
    return Refuse(keyText + " holds " + engine::StoreKindName(*stored) + ", not " + kindName);
  }

  std::string shown;
  switch (*kind) {
    case engine::StoreKind::Int: {
      const std::optional<int32_t> parsed = ParseStoreInt(value);
      if (!parsed) {
        return Refuse(JsonText(value) + " is not a 32-bit integer");
      }
      store.SetInt(key, *parsed);
      // The parsed number is echoed rather than the typed text, so the user sees what was really
      // stored.
      shown = std::to_string(*parsed);
      break;
    }
    case engine::StoreKind::Float: {
      const std::optional<float> parsed = ParseStoreFloat(value);
      if (!parsed) {
        return Refuse(JsonText(value) + " is not a finite number");
      }
      store.SetFloat(key, *parsed);
      shown = engine::NumberText(*parsed);
      break;
    }
    case engine::StoreKind::Text:
      // The time record is kept as text but has to read as an integer, so it gets a check that
      // other text keys do not need.
      if (key == game::Constant::TimeRecordData && !game::ParseTimeRecord(value)) {
        return Refuse(JsonText(value) + " is not a 64-bit integer record");
      }
      // The size is in bytes, not characters, and a text of exactly the limit is accepted.
      if (value.size() > engine::MAX_STORED_TEXT_BYTES) {
        return Refuse("a text of " + std::to_string(value.size()) + " bytes is longer than a " +
                      "stored text may be (" + std::to_string(engine::MAX_STORED_TEXT_BYTES) +
                      " bytes)");
      }
      store.SetString(key, value);
      shown = JsonText(value);
      break;
  }
  // The value has already been handed to the store here, so this failure is exit code 1 and does
  // not claim that nothing was changed.
  if (!store.Flush()) {
    return CommandResult{1, "", "prefs set: the store file refused the write (see the log)\n"};
  }
  return CommandResult{0, keyText + " = " + shown + " (" + kindName + ")\n", ""};
}

}  // namespace app
