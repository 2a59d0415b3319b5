/*
 * Turns typed words into store values and kinds for the commands that read or change the store.
 * The number parsers delegate to the script parsers, so the command line and scripts accept the
 * same spellings. Failure is an empty optional; the parser's own error text is dropped and callers
 * word their own message.
 */
#include "app/commands/store_text.h"

#include "engine/input/script.h"
#include "engine/store/store.h"

namespace app {

std::optional<int32_t> ParseStoreInt(std::string_view text) {
  int value = 0;
  std::string error;
  if (!engine::ParseScriptInt(std::string(text), value, error)) {
    return std::nullopt;
  }
  return value;
}

std::optional<float> ParseStoreFloat(std::string_view text) {
  float value = 0.0f;
  std::string error;
  if (!engine::ParseScriptFloat(std::string(text), value, error)) {
    return std::nullopt;
  }
  return value;
}

std::optional<engine::StoreKind> ParseStoreKind(std::string_view text) {
  if (text == "int") {
    return engine::StoreKind::Int;
  }
  if (text == "float") {
    return engine::StoreKind::Float;
  }
  if (text == "text") {
    return engine::StoreKind::Text;
  }
  return std::nullopt;
}

engine::StoreKind StoreKindOf(game::KeyKind kind) {
  switch (kind) {
    case game::KeyKind::Int:
      return engine::StoreKind::Int;
    case game::KeyKind::Float:
      return engine::StoreKind::Float;
    case game::KeyKind::Text:
      return engine::StoreKind::Text;
  }
  return engine::StoreKind::Text;
}

// Looks the key up first, then scans the entry list, as the kind is taken from the entry. The cost
// grows with the size of the store.
std::optional<engine::StoreKind> StoredKind(const engine::Store& store, std::string_view key) {
  if (!store.HasKey(key)) {
    return std::nullopt;
  }
  for (const engine::StoreEntry& entry : store.Keys()) {
    if (entry.key == key) {
      return entry.Kind();
    }
  }
  return std::nullopt;
}

bool IsValidStoreKey(std::string_view key) {
  if (key.empty() || key.size() > 128) {
    return false;
  }
  for (char c : key) {
    // Plain ASCII ranges do not depend on the locale, and each byte of a character such as "é" is
    // refused.
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) {
      return false;
    }
  }
  return true;
}

}  // namespace app
