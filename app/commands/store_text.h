#pragma once

// Strict parsing and printing of store values typed on the command line or in scripts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/store_value.h"

namespace app {

/// The whole text as a 32-bit integer: optional '-', digits, nothing else.
std::optional<int32_t> ParseStoreInt(std::string_view text);
/// The whole text as a finite 32-bit float in plain or exponent form.
std::optional<float> ParseStoreFloat(std::string_view text);
/// "int", "float", "text".
std::optional<engine::StoreKind> ParseStoreKind(std::string_view text);
/// Letters, digits and '_', 1 to 128 characters.
bool IsValidStoreKey(std::string_view key);
/// The shortest text that reads back as the same float.
std::string FloatText(float value);

}  // namespace app
