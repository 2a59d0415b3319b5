#pragma once

// Strict parsing and printing of store values typed on the command line or in scripts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/store_value.h"
#include "game/core/constant.h"

namespace engine {
class Store;
}

namespace app {

/// The whole text as a 32-bit integer, read as scripts read whole numbers.
std::optional<int32_t> ParseStoreInt(std::string_view text);
/// The whole text as a finite 32-bit float, read as scripts read numbers.
std::optional<float> ParseStoreFloat(std::string_view text);
/// "int", "float", "text".
std::optional<engine::StoreKind> ParseStoreKind(std::string_view text);
/// The store kind that holds a game key of this kind.
engine::StoreKind StoreKindOf(game::KeyKind kind);
/// The kind `key` holds in the store, or nothing when absent.
std::optional<engine::StoreKind> StoredKind(const engine::Store& store, std::string_view key);
/// Letters, digits and '_', 1 to 128 characters.
bool IsValidStoreKey(std::string_view key);

}  // namespace app
