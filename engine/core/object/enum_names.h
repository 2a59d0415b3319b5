#pragma once

#include <span>
#include <string_view>

/// Declares the names of an enum's values (0, 1, 2, ...) for scene data. Use at namespace
/// scope beside the enum; for an enum nested in a class use SCRAPLINE_NESTED_ENUM inside it.
#define SCRAPLINE_ENUM(E, ...)                                 \
  inline std::span<const std::string_view> EnumNames(E) {      \
    static constexpr std::string_view names[] = {__VA_ARGS__}; \
    return names;                                              \
  }
#define SCRAPLINE_NESTED_ENUM(E, ...)                          \
  friend std::span<const std::string_view> EnumNames(E) {      \
    static constexpr std::string_view names[] = {__VA_ARGS__}; \
    return names;                                              \
  }
