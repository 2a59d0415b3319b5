/*
 * Builds the game's texts from a format string and its arguments in one left-to-right pass.
 * FormatList copies literal text, lets ParsePlaceholder split each placeholder, has FormatOne
 * write the argument and Align pad it. Floating-point output rests on a decimal digit string:
 * SignificantDigits rounds the value to 7 or 15 digits, Fixed cuts and rounds that string at the
 * wanted decimal, and General calls Fixed and trims the zeros. No state is kept between calls.
 */
#include "game/core/format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/log.h"

namespace game {

namespace {

// Digits of an integer magnitude, without sign.
std::string MagnitudeDigits(int64_t value) {
  // Negating in unsigned arithmetic also covers the smallest int64_t, whose magnitude does not fit
  // a signed 64-bit value; -value would overflow there.
  const uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return std::to_string(magnitude);
}

// The significant digits of `value` rounded to `precision` digits and the power of ten of the
// first one: value ≈ d0.d1d2... × 10^exponent. `value` is finite and not negative.
void SignificantDigits(double value, int precision, std::string& digits, int& exponent) {
  char buffer[64];
  // The e form has one digit before the point, so precision - 1 decimals give precision digits in
  // total. With precision 7, 1234.5 prints as 1.234500e+03 and becomes digits 1234500 with
  // exponent 3.
  std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
  digits.clear();
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') {
      digits += *p;
    }
  }
  exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
}

// Adds one to a decimal digit string.
void Increment(std::string& digits) {
  // Carries from the last digit leftwards: 129 becomes 130. If every digit was a 9, the loop runs
  // out and a leading 1 is added, so 99 becomes 100 and the string grows by one.
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

bool AllZero(std::string_view digits) {
  for (char c : digits) {
    if (c != '0' && c != '.') {
      return false;
    }
  }
  return true;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  return value < 0 ? "-Infinity" : "Infinity";
}

// `value` with `decimals` decimals: first rounded to the type's significant digits (7 for
// floats, 15 for doubles) like the player reads it, then half away from zero.
std::string Fixed(double value, int precision, int decimals) {
  if (!std::isfinite(value)) {
    return NonFinite(value);
  }
  const bool negative = std::signbit(value);
  std::string sig;
  int exponent = 0;
  SignificantDigits(std::fabs(value), precision, sig, exponent);
  // For the double 2.675 with 2 decimals, the 15 digits start 2675 and the exponent is 0, so keep
  // is 3: 267 stays, the next digit 5 rounds up and the result is 2.68, although the binary value
  // lies slightly below 2.675.
  const int keep = exponent + decimals + 1;  // significant digits at or above 10^-decimals
  std::string kept;
  bool roundUp = false;
  // With keep at 0 the first significant digit sits just right of the last written decimal and
  // alone decides the rounding: 0.05 with 1 decimal gives 0.1. Below 0 the value is too small to
  // round up.
  if (keep <= 0) {
    roundUp = keep == 0 && sig[0] >= '5';
  } else {
    kept = sig.substr(0, std::min<size_t>(static_cast<size_t>(keep), sig.size()));
    // Places beyond the known digits become zeros: a float whose 7 digits are 1234568 with
    // exponent 8 needs 9 digits before the point and is written 123456800.
    kept.append(static_cast<size_t>(keep) - kept.size(), '0');
    roundUp = static_cast<size_t>(keep) < sig.size() && sig[static_cast<size_t>(keep)] >= '5';
  }
  if (kept.empty()) {
    kept.push_back('0');
  }
  if (roundUp) {
    Increment(kept);
  }
  // `kept` is the value times 10^decimals; split it into the integer and the decimal digits.
  const size_t d = static_cast<size_t>(decimals);
  std::string out;
  std::string fraction;
  if (kept.size() > d) {
    out.assign(kept, 0, kept.size() - d);
    fraction.assign(kept, kept.size() - d, d);
  } else {
    out.push_back('0');
    fraction.assign(d - kept.size(), '0');
    fraction.append(kept);
  }
  // Integer parts never start with zeros except a single one.
  const size_t firstNonZero = out.find_first_not_of('0');
  out.erase(0, firstNonZero == std::string::npos ? out.size() - 1 : firstNonZero);
  if (d > 0) {
    out.push_back('.');
    out.append(fraction);
  }
  // A negative value that rounded to nothing loses its sign: -0.001 with 2 decimals is written
  // 0.00.
  if (negative && !AllZero(out)) {
    out.insert(out.begin(), '-');
  }
  return out;
}

// The plain form: rounded to `precision` significant digits, no trailing zeros, no exponent.
std::string General(double value, int precision) {
  if (!std::isfinite(value)) {
    return NonFinite(value);
  }
  if (value == 0.0) {
    return "0";
  }
  std::string sig;
  int exponent = 0;
  SignificantDigits(std::fabs(value), precision, sig, exponent);
  // Asks for just the decimals the significant digits reach, so Fixed has nothing left to round a
  // second time. 1234.5 as a float has exponent 3, gets 3 decimals, comes back as 1234.500 and is
  // trimmed to 1234.5.
  const int decimals = std::max(0, precision - 1 - exponent);
  std::string out = Fixed(value, precision, decimals);
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') {
      out.pop_back();
    }
    if (out.back() == '.') {
      out.pop_back();
    }
  }
  return out;
}

// A float is held widened to double, so its kind has to limit the digits: 0.1f at 15 digits would
// show as 0.100000001490116, at 7 it shows as 0.1.
int PrecisionOf(const FormatArg& arg) {
  return arg.GetKind() == FormatArg::Kind::Float ? 7 : 15;
}

// Parses the digits after a specifier letter; -1 when there are none, -2 when they are not digits.
int SpecifierDigits(std::string_view rest) {
  if (rest.empty()) {
    return -1;
  }
  // More than two characters counts as malformed, which bounds the result to 0..99 and with it the
  // padding or decimals a format can ask for.
  if (rest.size() > 2) {
    return -2;
  }
  int n = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') {
      return -2;
    }
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string Plain(const FormatArg& arg) {
  switch (arg.GetKind()) {
    case FormatArg::Kind::Int:
      return std::to_string(arg.IntValue());
    case FormatArg::Kind::Float:
    case FormatArg::Kind::Double:
      return General(arg.FloatValue(), PrecisionOf(arg));
    case FormatArg::Kind::Text:
      return std::string(arg.TextValue());
  }
  return {};
}

// Kept whole: one case per format specifier.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
std::string FormatOne(const FormatArg& arg, std::string_view specifier, std::string_view format) {
  if (specifier.empty() || arg.GetKind() == FormatArg::Kind::Text) {
    return Plain(arg);
  }
  const char letter = specifier[0];
  const int digits = SpecifierDigits(specifier.substr(1));
  const bool isInt = arg.GetKind() == FormatArg::Kind::Int;
  if (digits != -2) {
    if ((letter == 'G' || letter == 'g') && digits == -1) {
      return Plain(arg);
    }
    if ((letter == 'D' || letter == 'd') && isInt) {
      std::string out = MagnitudeDigits(arg.IntValue());
      // Padding counts digits only and comes before the sign, so -5 with D3 gives -005.
      if (digits > 0 && out.size() < static_cast<size_t>(digits)) {
        out.insert(0, static_cast<size_t>(digits) - out.size(), '0');
      }
      if (arg.IntValue() < 0) {
        out.insert(out.begin(), '-');
      }
      return out;
    }
    if (letter == 'F' || letter == 'f') {
      const int decimals = digits == -1 ? 2 : digits;
      // Integers skip Fixed because it would keep just 15 significant digits; here the whole value
      // is written and the decimals are zeros.
      if (isInt) {
        std::string out = std::to_string(arg.IntValue());
        if (decimals > 0) {
          out.push_back('.');
          out.append(static_cast<size_t>(decimals), '0');
        }
        return out;
      }
      return Fixed(arg.FloatValue(), PrecisionOf(arg), decimals);
    }
  }
  engine::LogWarning("format \"" + std::string(format) + "\": specifier \"" +
                     std::string(specifier) +
                     "\" does not fit its argument; writing the plain form");
  return Plain(arg);
}

void Align(std::string& text, int alignment) {
  const size_t width = static_cast<size_t>(std::abs(alignment));
  if (text.size() >= width) {
    return;
  }
  if (alignment > 0) {
    text.insert(0, width - text.size(), ' ');
  } else {
    text.append(width - text.size(), ' ');
  }
}

// Parses "index[,alignment][:specifier]"; false when it is not of that form.
// Kept whole: the placeholder's parts in order: index, alignment, specifier.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
bool ParsePlaceholder(std::string_view body, size_t& index, int& alignment,
                      std::string_view& specifier) {
  // Splits at the first colon before looking for a comma, so a comma in the specifier is not taken
  // for an alignment. 0,-8:F1 yields index 0, alignment -8 and specifier F1.
  const size_t colon = body.find(':');
  specifier = colon == std::string_view::npos ? std::string_view() : body.substr(colon + 1);
  std::string_view head = body.substr(0, colon);
  const size_t comma = head.find(',');
  std::string_view indexText = head.substr(0, comma);
  alignment = 0;
  if (comma != std::string_view::npos) {
    std::string_view alignText = head.substr(comma + 1);
    while (!alignText.empty() && alignText.front() == ' ') {
      alignText.remove_prefix(1);
    }
    bool negative = false;
    if (!alignText.empty() && alignText.front() == '-') {
      negative = true;
      alignText.remove_prefix(1);
    }
    if (alignText.empty() || alignText.size() > 4) {
      return false;
    }
    for (char c : alignText) {
      if (c < '0' || c > '9') {
        return false;
      }
      alignment = alignment * 10 + (c - '0');
    }
    if (negative) {
      alignment = -alignment;
    }
  }
  while (!indexText.empty() && indexText.back() == ' ') {
    indexText.remove_suffix(1);
  }
  // The limit of four digits keeps the arithmetic far from overflow, here as for the alignment.
  if (indexText.empty() || indexText.size() > 4) {
    return false;
  }
  index = 0;
  for (char c : indexText) {
    if (c < '0' || c > '9') {
      return false;
    }
    index = index * 10 + static_cast<size_t>(c - '0');
  }
  return true;
}

}  // namespace

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '}') {
      // "}}" is one brace; a lone one is kept as it stands.
      out += '}';
      i += (i + 1 < format.size() && format[i + 1] == '}') ? 2 : 1;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    const size_t close = format.find('}', i + 1);
    size_t index = 0;
    int alignment = 0;
    std::string_view specifier;
    // The order of the tests matters: the substring needs a found brace, and index holds a value
    // from the placeholder only once parsing succeeded.
    if (close == std::string_view::npos ||
        !ParsePlaceholder(format.substr(i + 1, close - i - 1), index, alignment, specifier) ||
        index >= args.size()) {
      const size_t end = close == std::string_view::npos ? format.size() : close + 1;
      engine::LogWarning("format \"" + std::string(format) + "\": placeholder \"" +
                         std::string(format.substr(i, end - i)) +
                         "\" is broken or has no argument");
      out += format.substr(i, end - i);
      i = end;
      continue;
    }
    std::string piece = FormatOne(args[index], specifier, format);
    Align(piece, alignment);
    out += piece;
    i = close + 1;
  }
  return out;
}

std::string FormatNumber(int64_t value) {
  return std::to_string(value);
}
// The 7 has to match what PrecisionOf gives a Float, or the result would differ from a {0}
// placeholder.
std::string FormatNumber(float value) {
  return General(value, 7);
}

}  // namespace game
