#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace game {

/// One argument of `Format`: an integer, a float, a double or a text.
class FormatArg {
 public:
  enum class Kind { Int, Float, Double, Text };

  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
      : kind_(Kind::Int), int_(static_cast<int64_t>(value)) {}
  FormatArg(float value) : kind_(Kind::Float), double_(value) {}
  FormatArg(double value) : kind_(Kind::Double), double_(value) {}
  FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}
  FormatArg(const char* value) : kind_(Kind::Text), text_(value) {}
  FormatArg(const std::string& value) : kind_(Kind::Text), text_(value) {}

  Kind GetKind() const { return kind_; }
  int64_t IntValue() const { return int_; }
  double FloatValue() const { return double_; }
  std::string_view TextValue() const { return text_; }

 private:
  Kind kind_;
  int64_t int_ = 0;
  double double_ = 0.0;
  std::string_view text_;
};

/// Composite formatting, the one formatter of the game's texts. `format` holds literal text
/// and placeholders `{index[,alignment][:specifier]}`; "{{" and "}}" stand for single braces.
/// Specifiers: none or "G" (integers in decimal; floats rounded to 7 significant digits, doubles
/// to 15, written in plain decimal without trailing zeros), "Dn" (integers with at least n
/// digits, zero-padded after the sign), "Fn" (n decimals, rounded half away from zero; "F"
/// alone means 2). A negative alignment pads on the right, a positive one on the left.
/// A broken placeholder, a missing argument or an unknown specifier is logged and the placeholder
/// is written as it stands (or the argument in its plain form); it never fails.
/// The arguments are only read during the call.
std::string FormatList(std::string_view format, std::span<const FormatArg> args);

/// `FormatList` with the arguments listed: Format("STAGE {0}-{1}", chapter, step).
inline std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  return FormatList(format, std::span<const FormatArg>(args.begin(), args.size()));
}
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  return Format(format, {FormatArg(args)...});
}

/// A number in its plain form, as "{0}" would write it.
std::string FormatNumber(int64_t value);
std::string FormatNumber(float value);

}  // namespace game
