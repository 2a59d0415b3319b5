#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

namespace engine {

/// The kind of value a store key holds. The numbers are written to the store file.
enum class StoreKind : int { Int = 1, Float = 2, Text = 3 };

/// The longest text a store keeps, far beyond any value of the game (dates and numbers of
/// some twenty characters): longer texts are refused when written and skipped when read.
inline constexpr std::size_t MAX_STORED_TEXT_BYTES = 4096;

/// One stored value: a 32-bit integer, a 32-bit float or a text.
using StoreValue = std::variant<int32_t, float, std::string>;

inline StoreKind KindOf(const StoreValue& value) {
  return static_cast<StoreKind>(static_cast<int>(value.index()) + 1);
}

/// "int", "float" or "text".
const char* StoreKindName(StoreKind kind);

/// One key with its value, as listed by Store::Keys().
struct StoreEntry {
  std::string key;
  StoreValue value;

  StoreKind Kind() const { return KindOf(value); }
};

}  // namespace engine
